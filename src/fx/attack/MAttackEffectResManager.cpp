#include "fx/attack/MAttackEffectResManager.h"

namespace Fennibar {

MAttackEffectResManager* MAttackEffectResManager::GetInstance() {
    // Never destroyed: a loading thread may still be at work while the process exits.
    static auto* const instance = new MAttackEffectResManager;
    return instance;
}

}  // namespace Fennibar
