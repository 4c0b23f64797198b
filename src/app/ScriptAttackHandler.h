#pragma once

#include "fx/attack/MAttackEvent.h"

/// Tells the scripts of attack effects that reach their targets: calls "orvo.LuaAttackHandler.OnHitTarget" with the
/// event's id, the target unit's name and the hit action. Asks nothing of the scripts about flights, links or points.
/// Main thread only; the application owns it.
class ScriptAttackHandler final : public Fennibar::MAttackEventHandler {
public:
    bool IsFlightEffectHitObject(int, const Fennibar::MVector3&, const Fennibar::MVector3&,
                                 Fennibar::MVector3&) override {
        return false;
    }
    void OnLinkEffect(int, const Fennibar::MVector3&, const Fennibar::MVector3&) override {}
    void OnHitTarget(int externalId, const Fennibar::MString& targetUnit, const Fennibar::MCString& hitAction) override;
    bool UpdateVirtualTargetPosition(int, Fennibar::MVector3&) override { return false; }
};
