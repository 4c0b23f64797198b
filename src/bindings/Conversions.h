#pragma once

// The generated bindings include this in place of tolua++.h. It replaces those of the runtime's conversions that
// would let a script crash the process or lose data, and adds the types of generator/types.lua.

#include <stdexcept>
#include <string>
#include <type_traits>

#include "script/BindingSupport.h"
#include "script/LuaStack.h"

/// A registry reference to a script function, or 0. Whoever receives it releases it.
using LuaHandler = int;

namespace Bindings {

/// A script number on its way into a parameter; unlike a plain cast, defined for every value.
struct Number {
    lua_Number value;

    template <class T>
    requires std::is_arithmetic_v<T>
    explicit operator T() const {
        if constexpr (std::is_integral_v<T>) {
            return Zandrel::ToInteger<T>(value);
        } else {
            return static_cast<T>(value);
        }
    }

    /// A value type made from one 32-bit word, such as a colour.
    template <class T>
    requires std::is_class_v<T>
    explicit operator T() const { return T(Zandrel::ToInteger<uint32_t>(value)); }
};

inline int Refuse(int index, const char* expectedType, tolua_Error* error) {
    *error = {index, 0, expectedType};
    return false;
}

/// Nil is no text: it would arrive as a null pointer.
inline int IsText(lua_State* L, int index, int isOptional, tolua_Error* error) {
    return lua_isstring(L, index) || (isOptional && lua_isnoneornil(L, index)) || Refuse(index, "string", error);
}

inline const char* ToText(lua_State* L, int index, const char* fallback) {
    return lua_isstring(L, index) ? lua_tostring(L, index) : fallback;
}

/// Keeps zero bytes.
inline std::string ToString(lua_State* L, int index, const char* fallback) {
    return std::string(lua_isstring(L, index) || !fallback ? Zandrel::ToLuaText(L, index) : fallback);
}

inline int IsHandler(lua_State* L, int index, int isOptional, tolua_Error* error) {
    const bool isNone = lua_isnil(L, index) || (lua_isnumber(L, index) && lua_tonumber(L, index) == 0);
    return isNone || (isOptional && lua_isnone(L, index)) || tolua_isfunction(L, index, error);
}

/// Pushes a field of the object at index 1 as an object of its own, which keeps its owner from being collected.
template <class Field>
void PushField(lua_State* L, const void* /*owner*/, const Field& field, const char* type) {
    tolua_pushusertype(L, const_cast<Field*>(&field), type);
    if (luaL_newmetatable(L, "owners of fields")) {
        lua_pushliteral(L, "k");
        lua_setfield(L, -2, "__mode");
        lua_pushvalue(L, -1);
        lua_setmetatable(L, -2);
    }
    lua_pushvalue(L, -2);
    lua_pushvalue(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// A list's `size` and `at`, for "tolua_outside" methods.

template <class List>
int Count(const List* list) {
    return static_cast<int>(list->size());
}

template <class List>
auto ElementAt(const List* list, int index) {
    if (index < 0 || index >= Count(list)) throw std::out_of_range("the list has no element " + std::to_string(index));
    return (*list)[index];
}

}  // namespace Bindings

#undef tolua_iscppstring
#undef tolua_pushcppstring

#define tolua_tonumber(L, index, fallback) (Bindings::Number{(tolua_tonumber)(L, index, fallback)})
#define tolua_constant(L, name, value) (tolua_constant)(L, name, static_cast<lua_Number>(value))
#define tolua_isstring Bindings::IsText
#define tolua_tostring Bindings::ToText
#define tolua_iscppstring Bindings::IsText
#define tolua_tocppstring Bindings::ToString
#define tolua_pushcppstring Zandrel::PushLuaValue
#define tolua_ishandler Bindings::IsHandler
#define tolua_tohandler tolua_ref_function
#define tolua_pushhandler lua_pushinteger
