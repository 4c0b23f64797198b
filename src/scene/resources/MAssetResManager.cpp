#include "scene/resources/MAssetResManager.h"

#include "scene/asset/MAssetLoadScope.h"

namespace Fennibar {

MAssetResManager* MAssetResManager::GetInstance() {
    // Never destroyed: a loading thread may still be at work while the process exits.
    static auto* const instance = new MAssetResManager;
    return instance;
}

MAssetDataPtr MAssetResManager::LoadResFromFileSystem(const MString& name, void* userData) {
    const MAssetLoadScope scope(name);
    return MSafeResManager<IMAssetData, 10>::LoadResFromFileSystem(name, userData);
}

}  // namespace Fennibar
