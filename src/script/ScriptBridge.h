#pragma once

struct lua_State;

/// Lets scripts call static Java methods, and Java call script functions back. Main thread only.
///
///     local ok, result = ScriptBridge.callStaticMethod("com/acme/Shop", "price", {"sword"}, "(Ljava/lang/String;)I")
///
/// A script function passed for an int parameter reaches Java as its bridge id, retained once.
class ScriptBridge {
public:
    /// What a script gets after `false`.
    enum Error {
        kTypeNotSupported = -1,
        kInvalidSignature = -2,
        kMethodNotFound = -3,
        kJavaException = -4,
        kThreadNotAttached = -5,
        kNoEnvironment = -6,
        kClassNotFound = -7,
    };

    ScriptBridge() = delete;

    /// Sets the global table "ScriptBridge". The bridge serves this interpreter until it is closed.
    static void luaopen_scriptbridge(lua_State* L);

    /// Answers the bridge id of the function at `index`, and its retain count through `retainCount` unless null.
    static int retainLuaFunction(lua_State* L, int index, int* retainCount);

    /// Each answers the new retain count; 0 for an unknown id. At 0 the function is forgotten.
    static int retainLuaFunctionById(int id);
    static int releaseLuaFunctionById(int id);

    /// Each calls a function with one text and answers its result; 0 when there is no such function.
    static int callLuaFunctionById(int id, const char* value);
    static int callLuaGlobalFunction(const char* name, const char* value);
};
