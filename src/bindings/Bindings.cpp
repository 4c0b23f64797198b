#include "bindings/Bindings.h"

#include "script/LuaStack.h"
#include "script/ScriptHooks.h"

/// Calls the function generated from <name>.pkg. A package comes after those that hold its base classes.
#define OPEN_PACKAGE(name)                     \
    do {                                       \
        int tolua_##name##_open(lua_State*);   \
        const Zandrel::LuaStackGuard guard(L); \
        tolua_##name##_open(L);                \
    } while (false)

namespace {

/// tolua.cast, refusing a type name that no package registered: the runtime would look the name's metatable up and
/// index it without a check, and a misspelt class would take the process down.
int CheckedCast(lua_State* L) {
    if (lua_isstring(L, 2)) {
        const char* type = lua_tostring(L, 2);
        luaL_getmetatable(L, type);
        const bool bound = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!bound) return luaL_error(L, "tolua.cast: no class is bound as '%s'", type);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

/// Puts CheckedCast in the place of tolua.cast, once for each interpreter.
void GuardCast(lua_State* L) {
    const Zandrel::LuaStackGuard guard(L);
    lua_getglobal(L, "tolua");
    if (!lua_istable(L, -1)) return;
    lua_getfield(L, -1, "cast");
    if (!lua_isfunction(L, -1) || lua_tocfunction(L, -1) == CheckedCast) return;
    lua_pushcclosure(L, CheckedCast, 1);
    lua_setfield(L, -2, "cast");
}

}  // namespace

int tolua_SelkorClient_open(lua_State* L) {
    OPEN_PACKAGE(base);
    OPEN_PACKAGE(files);
    OPEN_PACKAGE(geometry);
    OPEN_PACKAGE(audio);
    OPEN_PACKAGE(draw);
    OPEN_PACKAGE(engine);
    OPEN_PACKAGE(effects);
    OPEN_PACKAGE(particles);
    OPEN_PACKAGE(sprites);
    OPEN_PACKAGE(world);
    OPEN_PACKAGE(runtime);
    OPEN_PACKAGE(device);
    OPEN_PACKAGE(services);
    OPEN_PACKAGE(app);
    OPEN_PACKAGE(net);
    GuardCast(L);
    return 0;
}

int tolua_Gui_open(lua_State* L) {
    OPEN_PACKAGE(gui_values);
    OPEN_PACKAGE(gui_events);
    OPEN_PACKAGE(gui_resources);
    OPEN_PACKAGE(gui_window);
    OPEN_PACKAGE(gui_buttons);
    OPEN_PACKAGE(gui_frames);
    OPEN_PACKAGE(gui_looks);
    OPEN_PACKAGE(gui_system);
    OPEN_PACKAGE(gui_scrolling);
    OPEN_PACKAGE(gui_lists);
    OPEN_PACKAGE(gui_game);
    OPEN_PACKAGE(gui_richedit);
    OPEN_PACKAGE(gui_chat);
    OPEN_PACKAGE(gui_fonts);
    OPEN_PACKAGE(gui_animations);
    OPEN_PACKAGE(gui_effects);
    GuardCast(L);
    return 0;
}

void InstallScriptBindings() {
    Zandrel::ScriptHooks& hooks = Zandrel::ScriptHooks::Get();
    hooks.openBindings = tolua_SelkorClient_open;
    hooks.openGuiBindings = tolua_Gui_open;
}
