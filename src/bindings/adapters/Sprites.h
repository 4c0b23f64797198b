#pragma once

#include <algorithm>

#include "engine/IApp.h"
#include "framework/sprite/GSprite.h"
#include "fx/sprite/MSpriteNode.h"
#include "world/sprites/Action.h"
#include "world/sprites/C3DSprite.h"
#include "world/sprites/ISprite.h"

namespace Zandrel {

// The scripts' names for the sprites' reports.
inline constexpr int QVUSAT_MOVESTATE = QVUSA_MOVE_STATE;
inline constexpr int QVUSAT_MOVEINFLEXION = QVUSA_MOVE_INFLEXION;
inline constexpr int QVUSAT_PLAYACTIONFINISH = QVUSA_PLAY_ACTION_FINISH;
inline constexpr int QVUSAT_DEFAULTACTIONFINISH = QVUSA_DEFAULT_ACTION_FINISH;
inline constexpr int QVUSAT_TELEPORTEND = QVUSA_TELEPORT_END;

using SpriteActionEvents = Fennibar::CVector<SpriteActionEvent>;

// Further results, for which the scripts need pass nothing. The generator allows that only for pointers.

inline bool GetComponentName(const ISprite* sprite, int layer, std::string* name) {
    return sprite->GetComponent(layer, *name);
}
inline bool GetComponentColor(const ISprite* sprite, int layer, bool* dye, QVCOLOR* color) {
    return sprite->GetComponentColor(layer, *dye, *color);
}
inline bool GetActionTimeByName(const ISprite* sprite, const std::string& name, float* seconds) {
    return sprite->GetActionTimeByName(name, *seconds);
}

// Points as two numbers, which spares the scripts an object.

inline void GetLocationXY(const ISprite* sprite, int* x, int* y) {
    *x = sprite->GetLocation().x;
    *y = sprite->GetLocation().y;
}
inline void SetLocationXY(ISprite* sprite, int x, int y) {
    sprite->SetLocation({x, y});
}
inline IEffect* LuaSetDurativeEffect(ISprite* sprite, const std::string& name, int x, int y, unsigned flags) {
    return sprite->SetDurativeEffect(name, {x, y}, flags);
}
inline void LuaSetDurativeEffectPos(ISprite* sprite, IEffect* effect, int x, int y) {
    sprite->SetDurativeEffectPos(effect, {x, y});
}

/// Aims the attack events that the 3D sprite's actions start next, under `eventId`, at the 3D sprite `target`.
/// False unless both are 3D sprites whose characters have loaded.
inline bool SetAttackTarget(ISprite* sprite, int eventId, ISprite* target) {
    const auto* caster = dynamic_cast<C3DSprite*>(sprite);
    const auto* aim = dynamic_cast<C3DSprite*>(target);
    if (!caster || !aim || caster->IsLoading() || aim->IsLoading() || !caster->GetGSprite() || !aim->GetGSprite())
        return false;
    auto* const node = dynamic_cast<Fennibar::MSpriteNode*>(caster->GetGSprite()->GetNode().Get());
    const Fennibar::MModelNodePtr& aimed = aim->GetGSprite()->GetNode();
    if (!node || !aimed) return false;
    node->SetCurrentAttackEvent(eventId, Fennibar::MVector<Fennibar::MString>{aimed->GetName()});
    return true;
}

// Switches that this platform does not have.

inline bool IsCoveredAlpha(const ISprite*) {
    return true;
}
inline bool IsUseRenderTarget(const ISprite*) {
    return false;
}
inline void IgnoreSpriteSwitch(ISprite*, bool) {}

/// A drawing order crosses as a table of the first `count` of at most eight layers.
inline void GetFrameOrderTable(const Action* action, int frame, int direction, int* layers, int count) {
    action->GetFrameOrder(frame, direction, layers, std::min(count, Action::kMaxOrder));
}

}  // namespace Zandrel
