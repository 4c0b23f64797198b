#pragma once

#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "base/text/MString.h"

namespace Fennibar {

/// An owner of GPU objects that keeps what it needs to make them again. It is listed in the MResourceManager for as
/// long as it lives. The registry is locked while it calls the operations below, so none of them may construct or
/// destroy another IMResource.
class IMResource {
public:
    IMResource();
    IMResource(const IMResource&) = delete;
    IMResource& operator=(const IMResource&) = delete;
    virtual ~IMResource();

    /// Creates the GPU objects from the kept description. Render thread only.
    virtual void InitRSIRes() = 0;
    /// Drops the GPU objects, if there are any, and keeps the description. Render thread only.
    virtual void ReleaseRSIRes() = 0;
    /// Whether the content is produced by rendering rather than loaded.
    virtual bool IsDynamic() const = 0;
    /// One line for diagnostics.
    virtual MString GetDesc() const = 0;
    /// Dumps the content into a native folder; only textures write anything.
    virtual void SaveTo(const MString& /*folder*/) {}

private:
    std::list<IMResource*>::iterator mRegistration;
};

/// The process-wide list of every IMResource, through which all GPU objects are dropped and rebuilt when the GL
/// context is lost. The walks go from the newest resource to the oldest; an exception ends a walk.
class MResourceManager {
public:
    static MResourceManager* GetInstance();

    void ReleaseAllResource(bool onlyDynamic);
    void InitAllResource(bool onlyDynamic);
    void DumpAllTextures(const MString& folder);
    /// The description of every resource.
    std::vector<std::string> GetAllResourceInfo();

private:
    friend class IMResource;

    MResourceManager() = default;
    void Walk(bool onlyDynamic, void (IMResource::*operation)());

    std::list<IMResource*> mResources;
    std::mutex mMutex;
};

}  // namespace Fennibar
