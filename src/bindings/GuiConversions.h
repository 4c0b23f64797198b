#pragma once

// For the packages that pass objects of the GUI. The scripts see a Gui::String as a UTF-8 string, and a window as its
// real class.

#include "bindings/Conversions.h"
#include "bindings/adapters/GuiString.h"
#include "gui/lua/ScriptObjects.h"

namespace Bindings {

/// Event arguments live no longer than their event, so their fields cross as copies.
template <class Field>
void PushField(lua_State* L, const Gui::EventArgs* /*owner*/, const Field& field, const char* type) {
    tolua_pushusertype(L, new Field(field), type);
    tolua_register_gc(L, lua_gettop(L));
}

/// Null unless the value is an object of the class Gui.String.
inline const Gui::String* ToStringObject(lua_State* L, int index) {
    tolua_Error ignored;
    const bool isObject = lua_isuserdata(L, index) && tolua_isusertype(L, index, "Gui::ScriptString", 0, &ignored);
    return isObject ? static_cast<const Gui::ScriptString*>(tolua_tousertype(L, index, nullptr)) : nullptr;
}

}  // namespace Bindings

#define tolua_pushusertype Gui::pushScriptObject

inline int tolua_isguistring(lua_State* L, int index, int isOptional, tolua_Error* error) {
    return Bindings::ToStringObject(L, index) || Bindings::IsText(L, index, isOptional, error);
}

inline Gui::String tolua_toguistring(lua_State* L, int index, const char* fallback) {
    if (const Gui::String* object = Bindings::ToStringObject(L, index)) return *object;
    return lua_isstring(L, index) ? Gui::String::fromUtf8(Zandrel::ToLuaText(L, index)) : Gui::String(fallback);
}

inline void tolua_pushguistring(lua_State* L, const Gui::String& text) {
    Zandrel::PushLuaValue(L, text.toUtf8());
}
