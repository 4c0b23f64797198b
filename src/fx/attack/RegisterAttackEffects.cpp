#include "fx/attack/RegisterAttackEffects.h"

#include "fx/attack/MAttackEffectResManager.h"
#include "fx/attack/MAttackEvent.h"
#include "scene/app/MGameApp.h"

namespace Fennibar {

void RegisterAttackEffects(MGameApp& app) {
    app.AddUpdateHook([](float elapsedSeconds) { MAttackEventManager::GetInstance()->Update(elapsedSeconds); });
    // The flights, hits and accompanied effects are scene roots, which the 2D engine's frame does not update.
    app.AddZandrelUpdateHook(
        [](float elapsedSeconds) { MAttackEventManager::GetInstance()->AdvanceShownNodes(elapsedSeconds); });
    app.AddCacheHooks({"AttackEffect",
                       [](bool clearPool) { MAttackEffectResManager::GetInstance()->ClearUnuseRes(clearPool, 0); },
                       [] {
                           MAttackEventManager::GetInstance()->ReleaseAll();
                           MAttackEffectResManager::GetInstance()->RemoveAll();
                       },
                       {}});
}

}  // namespace Fennibar
