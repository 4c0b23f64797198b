#pragma once

// A script gets copies of a look's parts, as their owner may be changed or collected while the script keeps them.

#include "bindings/adapters/Gui.h"
#include "gui/looks/WidgetLookManager.h"

namespace Gui {

/// Pushes a copy of the part, or nil, and answers its stack index.
template <class Part>
int PushCopy(lua_State* L, const Part* part) {
    if (!part) {
        lua_pushnil(L);
    } else if constexpr (std::is_same_v<Part, BaseDim>) {
        pushCollectedObject(L, part->clone().release(), typeid(*part));
    } else {
        pushCollectedObject(L, new Part(*part), typeid(Part));
    }
    return lua_gettop(L);
}

inline int CopyDim(const BaseDim* dim, lua_State* L) {
    return PushCopy(L, dim);
}

inline int CopyOperand(const BaseDim* dim, lua_State* L) {
    return PushCopy(L, dim->getOperand());
}

inline int CopyBaseDimension(const Dimension* dimension, lua_State* L) {
    return PushCopy(L, dimension->getBaseDimension());
}

inline int CopyComponent(const WidgetLookFeel* look, const String& nameSuffix, lua_State* L) {
    return PushCopy(L, look->findWidgetComponent(nameSuffix));
}

template <class Owner>
int CopyInitialiser(const Owner* owner, const String& property, lua_State* L) {
    return PushCopy(L, owner->findPropertyInitialiser(property));
}

}  // namespace Gui
