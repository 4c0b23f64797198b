/*
 * Runs Lua chunks in tests through the registered script engine and turns their results into text.
 * The constructor hooks crash reports before it registers the engine, and the destructor purges
 * the manager before it clears the hook, so reports made during setup or teardown are still
 * collected.
 */
#include "support/script/TestScripts.h"

#include <stdexcept>

#include "script/ScriptHooks.h"

using namespace Zandrel;

TestScripts::TestScripts() {
    ScriptHooks::Get().reportCrash = [this](const std::string& text) { mCrashReports.push_back(text); };
    CScriptEngineManager::sharedManager()->setScriptEngine(CLuaEngine::engine());
}

TestScripts::~TestScripts() {
    CScriptEngineManager::purgeSharedManager();
    ScriptHooks::Get().reportCrash = nullptr;
}

std::string TestScripts::Run(const std::string& chunk) const {
    lua_State* L = State();
    const LuaStackGuard guard(L);
    if (luaL_dostring(L, chunk.c_str())) return "error: " + std::string(ToLuaText(L, -1));

    std::string results;
    // The results lie above the height that the guard noted. Each round pops the text it pushed,
    // which keeps lua_gettop a valid bound; "return 1, nil" gives "1 nil".
    for (int index = guard.Height() + 1; index <= lua_gettop(L); ++index) {
        lua_getglobal(L, "tostring");
        lua_pushvalue(L, index);
        lua_call(L, 1, 1);
        results.append(index > guard.Height() + 1 ? " " : "").append(ToLuaText(L, -1));
        lua_pop(L, 1);
    }
    return results;
}

int TestScripts::Handler(const std::string& expression) const {
    if (luaL_dostring(State(), ("return " + expression).c_str())) throw std::invalid_argument(expression);
    return luaL_ref(State(), LUA_REGISTRYINDEX);
}
