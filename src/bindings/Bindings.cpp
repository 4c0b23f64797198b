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
    return 0;
}

void InstallScriptBindings() {
    Zandrel::ScriptHooks& hooks = Zandrel::ScriptHooks::Get();
    hooks.openBindings = tolua_SelkorClient_open;
    hooks.openGuiBindings = tolua_Gui_open;
}
