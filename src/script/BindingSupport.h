#pragma once

#include <tolua++.h>

// Additions to the binding runtime: script functions held by reference, and objects that native code can take away
// from the scripts by id. They are exported from the library.

#pragma GCC visibility push(default)
extern "C" {

/// Creates the registry's two object-id tables.
void tolua_prepare_object_table(lua_State* L);

/// Pushes `object` as a bound `type`. When `*objectId` is 0 it becomes `newId`, under which the object is recorded.
/// Answers 0; a null pointer pushes nil and answers -1.
int tolua_pushusertype_object(lua_State* L, int newId, int* objectId, void* object, const char* type);

/// Forgets an object; scripts that still hold it see a dead one. Answers 0; -1 for the id 0 or a broken record,
/// -2 for an unknown id, -3 when no script holds the object.
int tolua_remove_object_by_refid(lua_State* L, int id);

/// A new registry reference to the function at `index`; 0 when the value is no function.
int tolua_ref_function(lua_State* L, int index, int unused);
void tolua_remove_function_by_refid(lua_State* L, int reference);

/// A new registry reference to whatever is at `index`.
int tolua_ref_luaobj(lua_State* L, int index);

/// Any value will do.
bool tolua_isluaobj(lua_State* L, int index, tolua_Error* error);
bool tolua_isfunction(lua_State* L, int index, tolua_Error* error);

/// Prints the stack to standard output, top first.
void tolua_stack_dump(lua_State* L, const char* label);
}
#pragma GCC visibility pop
