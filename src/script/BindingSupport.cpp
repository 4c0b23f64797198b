/*
 * Lets native code withdraw an object from Lua scripts by a number, and hold Lua functions through
 * registry references. Pushing an object for the first time records its address and type name
 * under its id in two registry tables; removing it reads both back, finds the user data that
 * tolua++ made for the address and empties it. tolua_prepare_object_table must have run on the
 * state before either.
 */
#include "script/BindingSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "script/LuaStack.h"

namespace {

constexpr const char* kObjectsById = "tolua_refid_ptr_mapping";
constexpr const char* kTypesById = "tolua_refid_type_mapping";
constexpr const char* kBoxes = "tolua_ubox";

constexpr int kInvalid = -1;
constexpr int kUnknownId = -2;
constexpr int kNotHeld = -3;

/// Pops the top value into a table of the registry.
void Record(lua_State* L, const char* table, int id) {
    lua_getfield(L, LUA_REGISTRYINDEX, table);
    lua_insert(L, -2);
    lua_rawseti(L, -2, id);
    lua_pop(L, 1);
}

/// Moves an entry of a table of the registry onto the stack.
void Take(lua_State* L, const char* table, int id) {
    lua_getfield(L, LUA_REGISTRYINDEX, table);
    lua_rawgeti(L, -1, id);
    lua_remove(L, -2);
    // The entry is cleared as it is read, so a second removal of the same id finds nothing.
    lua_pushnil(L);
    Record(L, table, id);
}

/// Pushes the table from objects of `type` to their user data.
void PushBoxes(lua_State* L, const char* type) {
    luaL_getmetatable(L, type);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, kBoxes);
        lua_rawget(L, -2);
    }
    // Nil here means that the type has no metatable, or that its metatable has no table of its
    // own; the registry's shared one serves then. What was pushed before stays below it.
    if (lua_isnil(L, -1)) lua_getfield(L, LUA_REGISTRYINDEX, kBoxes);
}

unsigned AddressBits(const void* object) {
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(object));
}

}  // namespace

void tolua_prepare_object_table(lua_State* L) {
    for (const char* table : {kObjectsById, kTypesById}) {
        lua_newtable(L);
        lua_setfield(L, LUA_REGISTRYINDEX, table);
    }
}

int tolua_pushusertype_object(lua_State* L, int newId, int* objectId, void* object, const char* type) {
    if (!object || !objectId) {
        lua_pushnil(L);
        return kInvalid;
    }
    if (*objectId == 0) {
        *objectId = newId;
        lua_pushlightuserdata(L, object);
        Record(L, kObjectsById, newId);
        lua_pushstring(L, type);
        Record(L, kTypesById, newId);
    }
    tolua_pushusertype(L, object, type);
    return 0;
}

int tolua_remove_object_by_refid(lua_State* L, int id) {
    if (id == 0) return kInvalid;

    const Zandrel::LuaStackGuard guard(L);
    Take(L, kObjectsById, id);
    void* object = lua_touserdata(L, -1);
    if (!object) return kUnknownId;

    Take(L, kTypesById, id);
    // The characters belong to the Lua string, which the table no longer holds; its stack slot
    // must stay in place while `type` is used.
    const char* type = lua_tostring(L, -1);
    if (!type) {
        std::printf("[LUA ERROR] remove object with NULL type, refid: %d, ptr: %x\n", id, AddressBits(object));
        return kInvalid;
    }

    PushBoxes(L, type);
    const int boxes = lua_gettop(L);
    lua_pushlightuserdata(L, object);
    lua_rawget(L, boxes);
    if (lua_isnil(L, -1)) return kNotHeld;

    void** box = static_cast<void**>(lua_touserdata(L, -1));
    if (!box) {
        std::printf("[LUA ERROR] remove object with NULL userdata, refid: %d, ptr: %x, type: %s\n", id,
                    AddressBits(object), type);
        return kInvalid;
    }
    *box = nullptr;
    // The emptied user data may live on in scripts. Its entry goes too, so that a later object at
    // the same address is not given this dead one.
    lua_pushlightuserdata(L, object);
    lua_pushnil(L);
    lua_rawset(L, boxes);
    return 0;
}

int tolua_ref_function(lua_State* L, int index, int) {
    return lua_isfunction(L, index) ? tolua_ref_luaobj(L, index) : 0;
}

void tolua_remove_function_by_refid(lua_State* L, int reference) {
    // 0 means no function, and is also where the registry keeps its list of free references.
    if (reference != 0) luaL_unref(L, LUA_REGISTRYINDEX, reference);
}

int tolua_ref_luaobj(lua_State* L, int index) {
    lua_pushvalue(L, index);
    // luaL_ref pops the copy, so the stack is as before. Referencing the same function twice gives
    // two references, each to be released on its own.
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

bool tolua_isluaobj(lua_State*, int, tolua_Error*) {
    return true;
}

bool tolua_isfunction(lua_State* L, int index, tolua_Error* error) {
    if (lua_gettop(L) >= std::abs(index) && lua_isfunction(L, index)) return true;
    *error = {index, 0, "[not function]"};
    return false;
}

void tolua_stack_dump(lua_State* L, const char* label) {
    const int height = lua_gettop(L);
    std::printf("Total [%d] in lua stack: %s\n", height, label ? label : "");
    for (int i = -1; i >= -height; --i) {
        // lua_tostring would turn a number on the stack into a string in place; choosing by the
        // actual type first leaves the stack unchanged.
        switch (lua_type(L, i)) {
            case LUA_TNUMBER: std::printf("  [%02d] number %g\n", i, lua_tonumber(L, i)); break;
            case LUA_TSTRING: std::printf("  [%02d] string %s\n", i, lua_tostring(L, i)); break;
            case LUA_TBOOLEAN: std::printf("  [%02d] boolean %s\n", i, lua_toboolean(L, i) ? "true" : "false"); break;
            default: std::printf("  [%02d] %s\n", i, luaL_typename(L, i)); break;
        }
    }
    std::printf("\n");
}
