/*
 * Controllers move between callers and a map of lists keyed by file. Create takes from the front
 * of a list, Release appends to the back with a fresh life time, and Update counts that time down
 * and drops what has run out. A file has an entry only while its list holds a controller, and
 * Create relies on this when it reads the front unchecked.
 */
#include "fx/attack/MAttackEffectControllerFactory.h"

#include "fx/attack/MAttackEventDescData.h"

namespace Fennibar {

MAttackEffectControllerPtr MAttackEffectControllerFactory::CreateAttackEffectController(const MString& file) {
    if (const auto entry = mPool.find(file); entry != mPool.end()) {
        MAttackEffectControllerPtr controller = entry->second.front();
        entry->second.pop_front();
        if (entry->second.empty()) mPool.erase(entry);
        return controller;
    }
    MAttackEffectDescData descriptor;
    descriptor.SetAttackEffectFile(file);
    const MAttackEffectDataPtr data = MAttackEffectDescData::GetAttackEffectData(descriptor);
    if (!data) return {};
    const auto controller = MakeRefCounted<MAttackEffectController>(data->GetFlightHitData());
    // Release reads this name back as the pool key, so a later request for the file finds the
    // controller.
    controller->SetFlightHitDataFile(file);
    return controller;
}

void MAttackEffectControllerFactory::ReleaseAttackEffectController(const MAttackEffectControllerPtr& controller) {
    if (!controller) return;
    controller->SetLifeTime(kPooledLifeTime);
    mPool[controller->GetFlightHitDataFile()].push_back(controller);
}

void MAttackEffectControllerFactory::Update(float dt) {
    for (auto entry = mPool.begin(); entry != mPool.end();) {
        auto& controllers = entry->second;
        for (auto pooled = controllers.begin(); pooled != controllers.end();) {
            const float left = (*pooled)->GetLifeTime() - dt;
            // Exactly 0 left still survives: with 5 seconds and updates of 2.5, the third one
            // drops the controller.
            if (left < 0) {
                pooled = controllers.erase(pooled);
            } else {
                (*pooled)->SetLifeTime(left);
                ++pooled;
            }
        }
        entry = controllers.empty() ? mPool.erase(entry) : std::next(entry);
    }
}

size_t MAttackEffectControllerFactory::GetPooledCount() const {
    size_t count = 0;
    for (const auto& [file, controllers] : mPool) count += controllers.size();
    return count;
}

}  // namespace Fennibar
