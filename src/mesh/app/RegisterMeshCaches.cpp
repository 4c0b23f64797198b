/*
 * Hands the application the hooks through which it trims, empties and lists the mesh-side caches.
 * The callbacks capture nothing and fetch their manager at each call.
 */
#include "mesh/app/RegisterMeshCaches.h"

#include "mesh/IMBaseMesh.h"
#include "mesh/nodes/MBoundBoxRender.h"
#include "mesh/skeleton/MSkeletonTmpl.h"
#include "scene/app/MGameApp.h"

namespace Fennibar {

void RegisterMeshCaches(MGameApp& app) {
    app.AddCacheHooks({"Mesh", [](bool clearPool) { MMeshResManager::GetInstance()->ClearUnuseRes(clearPool, 0); },
                       [] { MMeshResManager::GetInstance()->RemoveAll(); },
                       [](bool pool) {
                           // The flag picks which keys are listed, those of the pool or those of
                           // the cache.
                           MMeshResManager& meshes = *MMeshResManager::GetInstance();
                           return pool ? meshes.GetPoolKeys() : meshes.GetCacheKeys();
                       }});
    // The empty last entry means that skeleton templates offer no key listing.
    app.AddCacheHooks({"SkeletonTmpl",
                       [](bool clearPool) { MSkeletonTmplResManager::GetInstance()->ClearUnuseRes(clearPool, 0); },
                       [] { MSkeletonTmplResManager::GetInstance()->RemoveAll(); },
                       {}});
    // Its node was taken out with all the others; the next game builds its own.
    app.AddCacheHooks({"BoundBox", {}, [] { MBoundBoxRender::GetInstance()->Release(); }, {}});
}

}  // namespace Fennibar
