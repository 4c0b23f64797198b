#pragma once

#include <unordered_map>
#include <vector>

#include "base/text/MString.h"
#include "framework/sprite/ISprite.h"
#include "scene/async/MAsyncResources.h"

namespace Fennibar {

class GSprite;
class IEventHandler;

/// Joins background loads of one file: the first request starts the read, later ones wait with it, and when the
/// file is in the caches each waiting request is served on the main thread, the latest first, one per creation
/// step. Also counts how many mesh parts are built from each mesh file. Main thread only.
class GResRefPool {
public:
    static GResRefPool& Instance();

    /// Counts one part built from the file.
    void IncResRef(const MString& file) { ++mMeshRefs[file]; }
    /// One part fewer; false when the file was not counted.
    bool TryDecResRef(const MString& file);
    bool IsResReferenced(const MString& file) const { return mMeshRefs.contains(file); }

    /// Adds the request; true when a load of the file was already waiting, so the caller only waits.
    bool TrySpriteLoadFunc(const MString& file, GSprite* sprite, const MString& name, IEventHandler* handler,
                           bool createAllActions, GSpriteLoadCallback callback, void* context);
    bool TryMeshLoadFunc(const MString& file, GMeshLoadCallback callback, int part, void* context);

    /// Serves the latest waiting request of the file with its sprite's Load; `complete` tells whether none waits any
    /// longer. Answers that Load's result; true when nothing waited.
    bool HandleSpriteLoaded(bool ok, const MString& file, bool& complete);
    /// The read failed: every waiting request hears false, the latest first, and the file waits no more.
    void HandleSpriteLoadFailed(const MString& file);
    /// Serves the latest waiting mesh request with `ok`; answers `ok`.
    bool HandleMeshLoaded(bool ok, const MString& file, bool& complete);

    /// Forgets every request of a sprite that is going away.
    void RemoveSprite(const GSprite* sprite);
    /// How many requests wait for the file.
    size_t GetWaitingSprites(const MString& file) const;

private:
    struct SLoadingSprite {
        GSpriteLoadCallback callback;
        GSprite* sprite;
        int uid;
        MString name;
        IEventHandler* handler;
        bool createAllActions;
        void* context;
    };
    struct SLoadingMesh {
        GMeshLoadCallback callback;
        int part;
        void* context;
    };

    std::unordered_map<MString, int> mMeshRefs;
    std::unordered_map<MString, std::vector<SLoadingMesh>> mLoadingMeshes;
    std::unordered_map<MString, std::vector<SLoadingSprite>> mLoadingSprites;
};

/// The root of a sprite's background load: once the tree is read, each creation step serves one waiting request.
class MASpriteNodeRes final : public MAResAMD {
public:
    explicit MASpriteNodeRes(const MString& file) : MAResAMD(file, nullptr, nullptr) {}
    bool CreateRenderObject() override;
    void OnLoadFailed() override { GResRefPool::Instance().HandleSpriteLoadFailed(GetName()); }
};

/// The root of a mesh part's background load.
class GMeshNodeRes final : public MAResAMD {
public:
    explicit GMeshNodeRes(const MString& file) : MAResAMD(file, nullptr, nullptr) {}
    bool CreateRenderObject() override;
    /// Every waiting request hears false.
    void OnLoadFailed() override;
};

}  // namespace Fennibar
