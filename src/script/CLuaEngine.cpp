/*
 * Runs one Lua state for the application: it compiles scripts from the pack files, calls Lua
 * functions by registry reference or by name, and turns errors into log lines and crash reports.
 * The caller pushes arguments before the execute call, which then puts the function on top;
 * CallWithTraceback rearranges the stack, calls and reports, and CallForResult takes one result.
 * Functions found by name are kept as references in mNamedFunctions. init has to come before the
 * other methods, since it makes the state and the traceback handler they use.
 */
#include "script/CLuaEngine.h"

#include <algorithm>
#include <new>

#include "base/log/MLogManager.h"
#include "pfs/FileSystemManager.h"
#include "script/BindingSupport.h"
#include "script/LuaFunctor.h"
#include "script/NativeExceptions.h"
#include "script/ScriptBridge.h"
#include "script/ScriptHooks.h"
#include "script/Snapshot.h"

namespace Zandrel {
namespace {

using Fennibar::ELogLevel;
using Fennibar::MLogManager;

constexpr const char* kErrorPrefix = "[LUA ERROR] ";
constexpr int kMissingScript = -1;

CScriptEngineManager* sManager = nullptr;

void LogError(std::string_view text) {
    MLogManager::Log(Fennibar::kAppLog, ELogLevel::Error, "%s%.*s", kErrorPrefix, static_cast<int>(text.size()),
                     text.data());
}

void ReportCrash(std::string_view text) {
    if (const auto& report = ScriptHooks::Get().reportCrash) report(kErrorPrefix + std::string(text));
}

void LogAndReport(std::string_view text) {
    LogError(text);
    ReportCrash(text);
}

/// The text of the error value on top of the stack.
std::string ErrorText(lua_State* L) {
    if (lua_isstring(L, -1)) return std::string(ToLuaText(L, -1));
    return std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
}

/// The error handler of every call. It asks for debug.traceback only now, so a call that succeeds does not pay.
int AddTraceback(lua_State* L) {
    // Level 1 would be this handler itself; 2 starts the trace at the function that raised the
    // error.
    constexpr int kLevelOfTheError = 2;
    if (LuaFunctor::tryPushNamedFunction(L, "debug.traceback").has_value()) return 1;
    lua_pushvalue(L, 1);
    lua_pushinteger(L, kLevelOfTheError);
    lua_call(L, 2, 1);
    return 1;
}

std::string ScriptPath(std::string_view file) {
    // "UI/Main.lua" becomes "/video/ui/main.lua": scripts are looked up in lower case.
    std::string path = "/video/" + std::string(file);
    for (char& c : path) {
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    }
    return path;
}

int Compile(lua_State* L, const XBuffer& source, const char* chunkName) {
    return luaL_loadbuffer(L, source.view().data(), source.size(), chunkName);
}

/// Finds modules in the packs for `require`.
int loader_lua(lua_State* L) {
    std::string file = luaL_checkstring(L, 1);
    std::replace(file.begin(), file.end(), '.', '/');
    file += ".lua";

    XBuffer source;
    // A require of "ui.Main" arrives here as "ui/Main.lua". Returning nothing makes require go on
    // to its next loader.
    if (!FileSystemManager::GetInstance().GetFileImage(ScriptPath(file), source)) return 0;
    if (Compile(L, source, file.c_str()) != 0) LogAndReport(ErrorText(L));
    // One value in both cases: the compiled chunk, or the compile error, which require adds to its
    // own message when no later loader finds the module.
    return 1;
}

void Open(lua_State* L, ScriptHooks::Opener opener) {
    if (!opener) return;
    lua_pushcfunction(L, opener);
    if (lua_pcall(L, 0, 0, 0) == 0) return;
    LogAndReport(ErrorText(L));
    lua_pop(L, 1);
}

}  // namespace

CLuaEngine* CLuaEngine::engine() {
    // Held here until init is through, because init throws when no state can be made; after that
    // the caller owns the engine.
    std::unique_ptr<CLuaEngine> engine(new CLuaEngine);
    engine->init();
    return engine.release();
}

bool CLuaEngine::init() {
    mState.reset(luaL_newstate());
    lua_State* L = getLuaState();
    if (!L) throw std::bad_alloc();

    KeepNativeExceptionTexts(L);
    luaL_openlibs(L);
    lua_pushcfunction(L, AddTraceback);
    mTracebackHandler = luaL_ref(L, LUA_REGISTRYINDEX);

    Open(L, ScriptHooks::Get().openBindings);
    tolua_prepare_object_table(L);
    ScriptBridge::luaopen_scriptbridge(L);
    // Needs package.loaders, which luaL_openlibs has created.
    addLuaLoader(loader_lua);
    Open(L, luaopen_snapshot);
    Open(L, ScriptHooks::Get().openSqlite);
    return true;
}

void CLuaEngine::addSearchPath(const char* directory) {
    lua_State* L = getLuaState();
    const LuaStackGuard guard(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    lua_pushfstring(L, "%s;%s/?.lua", lua_tostring(L, -1), directory);
    lua_setfield(L, -3, "path");
}

void CLuaEngine::addLuaLoader(lua_CFunction loader) {
    if (!loader) return;

    constexpr int kPosition = 2;
    lua_State* L = getLuaState();
    const LuaStackGuard guard(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    // Slot 1 is Lua's own lookup in package.preload and keeps its place. Moving from the top down
    // overwrites nothing still needed: of four loaders, 4 goes to 5, 3 to 4 and 2 to 3.
    for (int i = static_cast<int>(lua_objlen(L, -1)); i >= kPosition; --i) {
        lua_rawgeti(L, -1, i);
        lua_rawseti(L, -2, i + 1);
    }
    lua_pushcfunction(L, loader);
    lua_rawseti(L, -2, kPosition);
}

int CLuaEngine::executeScriptFile(const char* file) {
    const std::string path = ScriptPath(file);
    MLogManager::Log(nullptr, ELogLevel::Debug, "executescriptfile %s\n", path.c_str());
    XBuffer source;
    // -1 cannot be confused with a Lua status, which is 0 or positive.
    if (!FileSystemManager::GetInstance().GetFileImage(path, source)) return kMissingScript;
    MLogManager::Log(nullptr, ELogLevel::Debug, "script found!\n");

    lua_State* L = getLuaState();
    const LuaStackGuard guard(L);
    if (const int status = Compile(L, source, file)) {
        LogAndReport(ErrorText(L));
        return status;
    }
    return CallWithTraceback({.name = file}, 0, 0);
}

void CLuaEngine::collectGarbageStep() {
    lua_gc(getLuaState(), LUA_GCSTEP, 0);
}

int CLuaEngine::executeString(const char* code) {
    lua_State* L = getLuaState();
    const bool failed = luaL_dostring(L, code);
    // A full collection follows every string, also a failed one. The error text survives it
    // because it is still on the stack.
    lua_gc(L, LUA_GCCOLLECT, 0);
    if (!failed) return 0;

    LogError(ErrorText(L));
    lua_pop(L, 1);
    return 1;
}

bool CLuaEngine::pushFunctionByHandler(int handler) {
    lua_State* L = getLuaState();
    lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
    if (lua_isfunction(L, -1)) return true;

    lua_pop(L, 1);
    LogAndReport("function refid " + std::to_string(handler) + " does not reference a Lua function");
    return false;
}

int CLuaEngine::executeFunctionByHandler(int handler, int argumentCount) {
    // The arguments are on the stack already, so the guard is told their number. A result of 0 can
    // also mean that the call failed.
    const LuaStackGuard guard(getLuaState(), argumentCount);
    return pushFunctionByHandler(handler) ? CallForResult({.handler = handler}, argumentCount) : 0;
}

int CLuaEngine::executeGlobalFunction(const char* name, int argumentCount) {
    // The first successful lookup is kept: later calls run that same function even when the script
    // has given the name a new one since.
    if (const auto known = mNamedFunctions.find(std::string_view(name)); known != mNamedFunctions.end()) {
        return executeFunctionByHandler(known->second, argumentCount);
    }

    lua_State* L = getLuaState();
    const LuaStackGuard guard(L, argumentCount);
    if (!PushNamedFunction(name)) return 0;
    return CallForResult({.name = name}, argumentCount);
}

bool CLuaEngine::PushNamedFunction(const char* name) {
    lua_State* L = getLuaState();
    if (!LuaFunctor::pushNamedFunction(L, name)) {
        LogError(std::string("name '") + name + "' does not represent a Lua function");
        ReportCrash(std::string("name ") + name + " does not represent a Lua function");
        return false;
    }
    // The reference is made from a copy, so the function itself stays on top for the call.
    mNamedFunctions.emplace(name, tolua_ref_function(L, -1, 0));
    return true;
}

bool CLuaEngine::RefuseCall(int handler) {
    lua_pop(getLuaState(), 2);
    LogAndReport("function refid " + std::to_string(handler) + " does not reference a Lua function");
    return false;
}

std::optional<CLuaEngine::Callee> CLuaEngine::PushCall(const char* name) {
    if (const auto known = mNamedFunctions.find(std::string_view(name)); known != mNamedFunctions.end()) {
        if (!PushCall(known->second)) return std::nullopt;
        return Callee{.handler = known->second};
    }
    lua_State* L = getLuaState();
    const int height = lua_gettop(L);
    // The handler goes below the function, so arguments pushed afterwards are already in calling
    // order. On failure the stack returns to its old height.
    lua_rawgeti(L, LUA_REGISTRYINDEX, mTracebackHandler);
    if (PushNamedFunction(name)) return Callee{.name = name};
    lua_settop(L, height);
    return std::nullopt;
}

bool CLuaEngine::executeProtocolHandler(int handler, const aio::Protocol& protocol) {
    // The script gets a pointer to the caller's protocol and not a copy, so it must not keep it
    // beyond the call. The cast only serves the parameter type; the "const" type name still marks
    // the object as read-only for Lua.
    tolua_pushusertype(getLuaState(), const_cast<aio::Protocol*>(&protocol), "const aio::Protocol");
    return executeFunctionByHandler(handler, 1) != 0;
}

int CLuaEngine::executeLuaProtocolHandler(int handler, const aio::LuaProtocol& protocol) {
    tolua_pushusertype(getLuaState(), const_cast<aio::LuaProtocol*>(&protocol), "const aio::LuaProtocol");
    return executeFunctionByHandler(handler, 1);
}

void CLuaEngine::removeLuaHandler(int handler) {
    tolua_remove_function_by_refid(getLuaState(), handler);
}

int CLuaEngine::CallWithTraceback(Callee callee, int argumentCount, int resultCount) {
    lua_State* L = getLuaState();
    // lua_pcall wants the function below its arguments, but here it comes on top. With arguments
    // at 1 and 2 and the function at 3, the index is 1: the function moves to 1, then the handler
    // takes 1, which gives handler, function, arguments. The handler stays below the results
    // afterwards.
    const int errorHandler = lua_gettop(L) - argumentCount;
    if (argumentCount > 0) lua_insert(L, errorHandler);
    lua_rawgeti(L, LUA_REGISTRYINDEX, mTracebackHandler);
    lua_insert(L, errorHandler);

    const int status = lua_pcall(L, argumentCount, resultCount, errorHandler);
    if (status != 0) ReportCallError(callee);
    return status;
}

int CLuaEngine::CallForResult(Callee callee, int argumentCount) {
    return CallWithTraceback(callee, argumentCount, 1) == 0 ? TakeResult() : 0;
}

void CLuaEngine::ReportCallError(Callee callee) {
    const std::string text = ErrorText(getLuaState());
    const std::string call = "lua_pcall(" + (callee.name ? callee.name : std::to_string(callee.handler)) + ")";
    // The cause separates a plain Lua error from a C++ exception. For an exception the log also
    // names the call, as in "lua_pcall(onTick)", or gives the reference when there is no name.
    switch (TakeScriptErrorCause(text)) {
        case ScriptErrorCause::Script: LogAndReport(text); break;
        case ScriptErrorCause::StandardException: LogAndReport(call + " catch C++ exception: " + text); break;
        case ScriptErrorCause::UnknownException:
            LogError(call + " catch C++ unknown exception.");
            ReportCrash("lua_pcall catch C++ unknown exception.");
            break;
    }
}

CScriptEngineManager* CScriptEngineManager::sharedManager() {
    if (!sManager) sManager = new CScriptEngineManager;
    return sManager;
}

void CScriptEngineManager::purgeSharedManager() {
    if (!sManager) return;
    // Finalisers that run as the interpreter closes may still ask the manager for its engine.
    sManager->removeScriptEngine();
    delete sManager;
    sManager = nullptr;
}

CLuaEngine* GetScriptEngine() {
    // Unlike sharedManager this creates nothing, so after a purge it answers null.
    return sManager ? sManager->getScriptEngine() : nullptr;
}

}  // namespace Zandrel
