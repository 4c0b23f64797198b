#pragma once

struct lua_State;

namespace Zandrel {

/// Sets the global function `snapshot`, the scripts' tool for finding leaks. It answers a table from the address of
/// every table, function, user data and coroutine that the registry reaches to a text: what the object is, then one
/// line for each object that holds it, with the name under which it does.
///
/// Raises a script error unless `L` is the main coroutine.
int luaopen_snapshot(lua_State* L);

}  // namespace Zandrel
