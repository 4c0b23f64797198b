/*
 * Hands a hit by an attack effect on to the scripts, with both names converted to std::string for
 * CallScript.
 */
#include "app/ScriptAttackHandler.h"

#include <string>

#include "script/CLuaEngine.h"

void ScriptAttackHandler::OnHitTarget(int externalId, const Fennibar::MString& targetUnit,
                                      const Fennibar::MCString& hitAction) {
    Zandrel::CallScript("orvo.LuaAttackHandler.OnHitTarget", externalId, std::string(targetUnit),
                        std::string(hitAction));
}
