#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "script/LuaStack.h"

namespace aio {
class Protocol;
class LuaProtocol;
}  // namespace aio

namespace Zandrel {

/// Owns the interpreter in which the game runs, and is the one door through which native code calls the scripts.
/// Main thread only.
///
/// A script function is named by a handler (a registry reference) or by a dotted global name. A call answers the
/// function's number as an integer, its boolean as 0 or 1, and 0 for anything else. A failure is logged to "app.log",
/// reported as a script crash and answered with 0; nothing is thrown. Every call takes its arguments off the stack
/// and leaves the rest as it was, so calls may nest.
class CLuaEngine {
public:
    /// A new engine with the standard libraries, the bindings, the bridge to Java, the loader for packed scripts,
    /// `snapshot` and `sqlite3`. The caller owns it.
    static CLuaEngine* engine();

    lua_State* getLuaState() const { return mState.get(); }

    void addSearchPath(const char* directory);

    /// Makes `loader` the second of `package.loaders`. Null is ignored.
    void addLuaLoader(lua_CFunction loader);

    /// Runs a script below "/video/". Answers 0, -1 when it is missing or empty, or the interpreter's error code.
    int executeScriptFile(const char* file);

    /// Runs a chunk, leaves its results on the stack and collects all garbage. Answers 0, or 1 after an error.
    int executeString(const char* code);

    /// One small step of the incremental collector. Called once a frame, it keeps pace with the garbage that the
    /// scripts make frame by frame: left to itself the collector waits for the heap to double, and the tables in
    /// which the bindings keep their objects grow with each wait.
    void collectGarbageStep();

    /// Calls with the `argumentCount` values that the caller has pushed.
    int executeFunctionByHandler(int handler, int argumentCount);

    /// The same by name. The function found first is kept: replacing it in the scripts later has no effect.
    int executeGlobalFunction(const char* name, int argumentCount = 0);

    /// Pushes the arguments (see PushLuaValue) and calls. The function goes below them as they are pushed, so
    /// nothing on the stack has to move.
    template <class... Args>
    int callHandler(int handler, const Args&... args) {
        if (!PushCall(handler)) return 0;
        (PushLuaValue(getLuaState(), args), ...);
        return FinishCall({.handler = handler}, sizeof...(Args));
    }
    template <class... Args>
    int callGlobal(const char* name, const Args&... args) {
        const auto callee = PushCall(name);
        if (!callee) return 0;
        (PushLuaValue(getLuaState(), args), ...);
        return FinishCall(*callee, sizeof...(Args));
    }

    int executeFunctionWithIntegerData(int handler, int data) { return callHandler(handler, data); }
    int executeFunctionWithFloatData(int handler, float data) { return callHandler(handler, data); }
    int executeFunctionWithBooleanData(int handler, bool data) { return callHandler(handler, data); }
    int executeFunctionWithStringData(int handler, const char* data) { return callHandler(handler, data); }
    int executeFunctionWithParamsData(int handler, double a, double b, double c, double d) {
        return callHandler(handler, a, b, c, d);
    }
    int executeSchedule(int handler, float seconds) { return callHandler(handler, seconds); }

    int executeGlobalFunctionWithIntegerData(const char* name, int data) { return callGlobal(name, data); }
    int executeGlobalFunctionWithDoubleData(const char* name, double data) { return callGlobal(name, data); }
    int executeGlobalFunctionWithBooleanData(const char* name, bool data) { return callGlobal(name, data); }
    int executeGlobalFunctionWithStringData(const char* name, const char* data) { return callGlobal(name, data); }

    /// Four or five values: numbers, and pointers as light user data.
    template <class... Args>
    int executeGlobalFunctionWithParamsData(const char* name, const Args&... args) {
        return callGlobal(name, args...);
    }

    /// Hands a received protocol to a handler as a bound object.
    bool executeProtocolHandler(int handler, const aio::Protocol& protocol);
    int executeLuaProtocolHandler(int handler, const aio::LuaProtocol& protocol);

    /// Each answers the new height of the stack.
    int pushIntegerToLuaStack(int value) { return Push(value); }
    int pushFloatToLuaStack(int value) { return Push(value); }
    int pushBooleanToLuaStack(int value) { return Push(value != 0); }

    /// Pushes the handler's function; when it has none, pushes nothing, reports that and answers false.
    bool pushFunctionByHandler(int handler);

    void removeLuaHandler(int handler);

private:
    struct CloseState {
        void operator()(lua_State* L) const { lua_close(L); }
    };

    /// Who was called, for error messages: a name, or else a handler.
    struct Callee {
        const char* name = nullptr;
        int handler = 0;
    };

    CLuaEngine() = default;
    bool init();

    template <class T>
    int Push(T value) {
        PushLuaValue(getLuaState(), value);
        return lua_gettop(getLuaState());
    }

    /// Calls the function on top with the arguments below it. Answers the interpreter's status.
    int CallWithTraceback(Callee callee, int argumentCount, int resultCount);
    int CallForResult(Callee callee, int argumentCount);

    /// Push the error handler and then the function, ready for the arguments; on failure they push nothing, and
    /// report it. By name, they answer who is called.
    bool PushCall(int handler) {
        lua_State* L = getLuaState();
        lua_rawgeti(L, LUA_REGISTRYINDEX, mTracebackHandler);
        lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
        return lua_type(L, -1) == LUA_TFUNCTION || RefuseCall(handler);
    }
    std::optional<Callee> PushCall(const char* name);
    /// Takes both off again and reports that the handler has no function; answers false.
    bool RefuseCall(int handler);

    /// Calls what PushCall pushed with the arguments above it, and takes it all off the stack.
    int FinishCall(Callee callee, int argumentCount) {
        constexpr int kHandlerAndFunction = 2, kHandlerAndResult = 2;
        lua_State* L = getLuaState();
        int result = 0;
        if (lua_pcall(L, argumentCount, 1, -(argumentCount + kHandlerAndFunction)) == 0) {
            result = TakeResult();
        } else {
            ReportCallError(callee);
        }
        lua_pop(L, kHandlerAndResult);  // the error takes the place of the result
        return result;
    }
    /// The result on top as an integer.
    int TakeResult() {
        lua_State* L = getLuaState();
        switch (lua_type(L, -1)) {
            case LUA_TNUMBER: return ToInteger<int>(lua_tonumber(L, -1));
            case LUA_TBOOLEAN: return lua_toboolean(L, -1);
            default: return 0;
        }
    }
    /// Pushes a function by its dotted name and keeps it for later calls; false, with nothing pushed, when none.
    bool PushNamedFunction(const char* name);
    void ReportCallError(Callee callee);

    std::unique_ptr<lua_State, CloseState> mState;
    int mTracebackHandler = LUA_NOREF;
    std::map<std::string, int, std::less<>> mNamedFunctions;
};

/// Holds the one script engine, so that any native code can reach it.
class CScriptEngineManager {
public:
    static CScriptEngineManager* sharedManager();

    /// Deletes the manager and its engine; the next sharedManager() makes an empty one.
    static void purgeSharedManager();

    /// Null when there is none.
    CLuaEngine* getScriptEngine() const { return mEngine.get(); }

    /// Takes the engine over and deletes the one before it.
    void setScriptEngine(CLuaEngine* engine) { mEngine.reset(engine); }
    void removeScriptEngine() { mEngine.reset(); }

private:
    std::unique_ptr<CLuaEngine> mEngine;
};

/// The registered engine, or null.
CLuaEngine* GetScriptEngine();

/// Calls a script function by its dotted name; answers 0 without an engine.
template <class... Args>
int CallScript(const char* name, const Args&... args) {
    CLuaEngine* engine = GetScriptEngine();
    return engine ? engine->callGlobal(name, args...) : 0;
}

}  // namespace Zandrel
