#pragma once

struct lua_State;

/// Opens the scripts' module `sqlite3`, which uses databases directly and blocks while it does.
/// docs/scripting.md lists what it offers.
int luaopen_lsqlite3(lua_State* L);
