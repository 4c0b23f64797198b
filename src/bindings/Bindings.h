#pragma once

struct lua_State;

/// Tells the script host how to open the bindings. Once, before the first script engine is made.
void InstallScriptBindings();

/// Registers the client's modules and classes: everything but the module Gui.
int tolua_SelkorClient_open(lua_State* L);

/// Registers the module Gui. The GUI's script module calls it.
int tolua_Gui_open(lua_State* L);
