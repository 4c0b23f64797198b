/*
 * Keeps the registry of live resources: each object enters itself on construction and leaves on
 * destruction, and the manager's operations go over the list and call back into the objects. One
 * mutex guards the list and stays held during those callbacks.
 */
#include "render/IMResource.h"

namespace Fennibar {

IMResource::IMResource() {
    MResourceManager& registry = *MResourceManager::GetInstance();
    const std::lock_guard lock(registry.mMutex);
    // The new node goes to the front, and its iterator stays valid while others come and go, so
    // the destructor can erase it without a search.
    mRegistration = registry.mResources.insert(registry.mResources.begin(), this);
}

IMResource::~IMResource() {
    MResourceManager& registry = *MResourceManager::GetInstance();
    const std::lock_guard lock(registry.mMutex);
    registry.mResources.erase(mRegistration);
}

MResourceManager* MResourceManager::GetInstance() {
    // Never destroyed: resources held by statics leave the list during exit.
    static auto* const instance = new MResourceManager;
    return instance;
}

void MResourceManager::ReleaseAllResource(bool onlyDynamic) {
    Walk(onlyDynamic, &IMResource::ReleaseRSIRes);
}

void MResourceManager::InitAllResource(bool onlyDynamic) {
    Walk(onlyDynamic, &IMResource::InitRSIRes);
}

void MResourceManager::DumpAllTextures(const MString& folder) {
    const std::lock_guard lock(mMutex);
    for (IMResource* resource : mResources) resource->SaveTo(folder);
}

std::vector<std::string> MResourceManager::GetAllResourceInfo() {
    const std::lock_guard lock(mMutex);
    std::vector<std::string> descriptions;
    for (const IMResource* resource : mResources) descriptions.emplace_back(resource->GetDesc().c_str());
    return descriptions;
}

void MResourceManager::Walk(bool onlyDynamic, void (IMResource::*operation)()) {
    const std::lock_guard lock(mMutex);
    for (IMResource* resource : mResources) {
        // The call through the member pointer is still virtual, so each object runs its own
        // override.
        if (!onlyDynamic || resource->IsDynamic()) (resource->*operation)();
    }
}

}  // namespace Fennibar
