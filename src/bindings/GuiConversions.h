#pragma once

// For the packages that pass objects of the GUI. The scripts see a Gui::String as a UTF-8 string, and a window as its
// real class.

#include "bindings/Conversions.h"
#include "gui/core/text/String.h"
#include "gui/lua/ScriptObjects.h"

namespace Bindings {

/// Event arguments live no longer than their event, so their fields cross as copies.
template <class Field>
void PushField(lua_State* L, const Gui::EventArgs* /*owner*/, const Field& field, const char* type) {
    tolua_pushusertype(L, new Field(field), type);
    tolua_register_gc(L, lua_gettop(L));
}

}  // namespace Bindings

#define tolua_pushusertype Gui::pushScriptObject
#define tolua_isguistring Bindings::IsText

inline Gui::String tolua_toguistring(lua_State* L, int index, const char* fallback) {
    return lua_isstring(L, index) ? Gui::String::fromUtf8(Zandrel::ToLuaText(L, index)) : Gui::String(fallback);
}

inline void tolua_pushguistring(lua_State* L, const Gui::String& text) {
    Zandrel::PushLuaValue(L, text.toUtf8());
}
