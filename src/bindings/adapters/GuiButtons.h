#pragma once

#include "bindings/adapters/Gui.h"
#include "engine/geometry/Geometry.h"
#include "gui/core/support/Exceptions.h"
#include "gui/widgets/buttons/IrregularButton.h"

namespace Gui {

/// `cells` is the stack index of a table from cell indices to area ids; entries that are not numbers are passed over.
inline void SetAreaCells(AreaButton* button, int columns, int rows, int cells, lua_State* L) {
    if (!lua_istable(L, cells)) throw InvalidRequestException("AreaButton::SetAreaInf - the cells must be a table.");
    Fennibar::CMap<int, int> areas;
    for (lua_pushnil(L); lua_next(L, cells); lua_pop(L, 1)) {
        if (!lua_isnumber(L, -2) || !lua_isnumber(L, -1)) continue;
        areas[Zandrel::TruncateToInt(lua_tonumber(L, -2))] = Zandrel::TruncateToInt(lua_tonumber(L, -1));
    }
    button->SetAreaInf(columns, rows, areas);
}

inline void SubscribeAreaClick(AreaButton* button, int area, int function, int self, int errorHandler, lua_State* L) {
    const String event = button->getAreaClickEventName(area);
    button->removeEvent(event);
    SubscribeScript(button, event, function, self, errorHandler, L);
}

}  // namespace Gui
