#pragma once

#include "mesh/IMBaseMesh.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "scene/async/IMAsyncResource.h"

namespace Fennibar {

/// A mesh file ("MM.MDL") read in the background into the mesh cache.
class MAResMDL : public IMAsyncResource {
public:
    MAResMDL(const MString& name, IMAsyncResource* parent, IMAsyncResource* nextSibling)
        : IMAsyncResource(name, parent, nextSibling, kMDL) {}

    int GetFileIOType() const override { return kObjectFile; }
    bool GetResourceFromCache() override;
    bool LoadResource(MStream& stream, unsigned size) override;
    bool InsertCache() override;

    const MBaseMeshPtr& GetMesh() const { return mMesh; }

private:
    MBaseMeshPtr mMesh;
};

/// A skeleton file read in the background into the skeleton-template cache. Reading it does not mark it loaded:
/// only finding it in the cache does.
class MAResSKEL : public IMAsyncResource {
public:
    MAResSKEL(const MString& name, IMAsyncResource* parent, IMAsyncResource* nextSibling)
        : IMAsyncResource(name, parent, nextSibling, kSKEL) {}

    int GetFileIOType() const override { return kObjectFile; }
    bool GetResourceFromCache() override;
    /// Whether a skeleton template was read.
    bool LoadResource(MStream& stream, unsigned size) override;
    bool InsertCache() override;

    const MSkeletonTmplPtr& GetSkeleton() const { return mSkeleton; }

private:
    MSkeletonTmplPtr mSkeleton;
};

}  // namespace Fennibar
