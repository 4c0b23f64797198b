/*
 * Fetches meshes and skeleton templates from their caches, or reads them from a stream and enters
 * them there under the resource's name.
 */
#include "mesh/async/MAsyncMeshResources.h"

namespace Fennibar {

// A miss leaves the mesh empty and clears the loaded flag.
bool MAResMDL::GetResourceFromCache() {
    mMesh = MMeshResManager::GetInstance()->GetData(GetName());
    SetLoaded(static_cast<bool>(mMesh));
    return IsLoaded();
}

bool MAResMDL::LoadResource(MStream& stream, unsigned size) {
    stream << mMesh;
    if (!mMesh) return false;
    CountLoaded(size, &SAppStats::mAsyncAssetBytes);
    SetLoaded(true);
    // The result is not checked, so the load counts as done even if the cache does not take the
    // mesh.
    InsertCache();
    return true;
}

bool MAResMDL::InsertCache() {
    return mMesh && MMeshResManager::GetInstance()->InsertData(GetName(), mMesh, true);
}

bool MAResSKEL::GetResourceFromCache() {
    mSkeleton = MSkeletonTmplResManager::GetInstance()->GetData(GetName());
    SetLoaded(static_cast<bool>(mSkeleton));
    return IsLoaded();
}

bool MAResSKEL::LoadResource(MStream& stream, unsigned size) {
    stream << mSkeleton;
    if (!mSkeleton) return false;
    CountLoaded(size, &SAppStats::mAsyncAssetBytes);
    InsertCache();
    return true;
}

bool MAResSKEL::InsertCache() {
    // An empty skeleton is never offered to the cache.
    return mSkeleton && MSkeletonTmplResManager::GetInstance()->InsertData(GetName(), mSkeleton, true);
}

}  // namespace Fennibar
