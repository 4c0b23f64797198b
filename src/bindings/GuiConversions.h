#pragma once

// For the packages that pass a Gui::String, which the scripts see as a UTF-8 string.

#include "bindings/Conversions.h"
#include "gui/core/text/String.h"

#define tolua_isguistring Bindings::IsText

inline Gui::String tolua_toguistring(lua_State* L, int index, const char*) {
    return Gui::String::fromUtf8(Zandrel::ToLuaText(L, index));
}

inline void tolua_pushguistring(lua_State* L, const Gui::String& text) {
    Zandrel::PushLuaValue(L, text.toUtf8());
}
