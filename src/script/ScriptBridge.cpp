#include "script/ScriptBridge.h"

#include <optional>
#include <vector>

#include "base/log/MLogManager.h"
#include "platform/java/JavaCall.h"
#include "script/BindingSupport.h"
#include "script/CLuaEngine.h"

namespace {

using Fennibar::ELogLevel;
using Fennibar::MLogManager;
using Platform::JavaArgument;
using Platform::JavaStatus;
using Platform::JavaType;
using Zandrel::LuaStackGuard;

constexpr const char* kIdsByFunction = "bridge_function_id";
constexpr const char* kRetainCountsById = "bridge_function_id_retain";
constexpr const char* kLifeToken = "bridge_life_token";

lua_State* sState = nullptr;
int sLastId = 0;

/// The parameter and result types of a Java method, or why they cannot cross the bridge.
class Signature {
public:
    explicit Signature(std::string_view text) : mRest(text) {
        constexpr size_t kShortest = sizeof "()V" - 1;
        if (text.size() < kShortest || !Skip("(")) error = ScriptBridge::kInvalidSignature;
        while (!error && !Skip(")")) parameters.push_back(TakeType());
        if (!error) result = TakeType();
        if (!error && !mRest.empty()) error = ScriptBridge::kInvalidSignature;
    }

    std::vector<JavaType> parameters;
    JavaType result = JavaType::Void;
    int error = 0;

private:
    bool Skip(std::string_view prefix) {
        if (!mRest.starts_with(prefix)) return false;
        mRest.remove_prefix(prefix.size());
        return true;
    }

    JavaType TakeType() {
        if (Skip("V")) return JavaType::Void;
        if (Skip("I")) return JavaType::Int;
        if (Skip("F")) return JavaType::Float;
        if (Skip("Z")) return JavaType::Boolean;
        if (Skip("Ljava/lang/String;")) return JavaType::String;
        const bool isCutShort = mRest.empty() || (mRest.front() == 'L' && mRest.find(';') == mRest.npos);
        error = isCutShort ? ScriptBridge::kInvalidSignature : ScriptBridge::kTypeNotSupported;
        return JavaType::Void;
    }

    std::string_view mRest;
};

/// One call of callStaticMethod(class, method, arguments, signature), whose four values are on the stack.
class JavaCall {
public:
    explicit JavaCall(lua_State* L)
        : mState(L),
          mClass(lua_tostring(L, 1)),
          mMethod(lua_tostring(L, 2)),
          mSignatureText(lua_tostring(L, 4)),
          mSignature(mSignatureText) {}

    /// Pushes true and the result, or false and an error code, and answers how many values that is.
    int Run() {
        const int error = Invoke();
        const std::string outcome = error ? "EXECUTE FAILURE, ERROR CODE: " + std::to_string(error) : "SUCCESS";
        MLogManager::Log(nullptr, ELogLevel::Debug,
                         "ScriptBridge::callJavaStaticMethod(\"%s\", \"%s\", args, \"%s\") %s", mClass, mMethod,
                         mSignatureText, outcome.c_str());
        if (error) return Fail(mState, error);

        lua_pushboolean(mState, true);
        return 1 + std::visit([this](const auto& value) { return PushResult(value); }, mResult);
    }

    static int Fail(lua_State* L, int error) {
        lua_pushboolean(L, false);
        lua_pushinteger(L, error);
        return 2;
    }

private:
    static constexpr int kArgumentTable = 3;

    int Invoke() {
        if (mSignature.error) return mSignature.error;

        const LuaStackGuard guard(mState);
        if (PushArguments() != mSignature.parameters.size()) return ScriptBridge::kInvalidSignature;
        std::vector<JavaArgument> arguments;
        int index = guard.Height();
        for (const JavaType type : mSignature.parameters) arguments.push_back(ToArgument(++index, type));

        Platform::JavaAnswer answer = Platform::InvokeStatic(mClass, mMethod, arguments, mSignature.result);
        if (!answer.MethodWasFound()) {
            for (const int id : mRetained) ScriptBridge::releaseLuaFunctionById(id);
        }
        mResult = std::move(answer.value);
        return ErrorOf(answer.status);
    }

    /// Pushes the table's elements up to the first nil, but no more than it takes to see that they are too many.
    size_t PushArguments() {
        size_t count = 0;
        for (; count <= mSignature.parameters.size(); ++count) {
            luaL_checkstack(mState, LUA_MINSTACK, nullptr);
            lua_rawgeti(mState, kArgumentTable, static_cast<int>(count) + 1);
            if (lua_isnil(mState, -1)) break;
        }
        return count;
    }

    JavaArgument ToArgument(int index, JavaType type) {
        switch (type) {
            case JavaType::Float: return static_cast<float>(lua_tonumber(mState, index));
            case JavaType::Boolean: return lua_toboolean(mState, index) != 0;
            case JavaType::String: return Zandrel::ToLuaText(mState, index);
            case JavaType::Int:
                if (!lua_isfunction(mState, index)) return Zandrel::ToInteger<int32_t>(lua_tonumber(mState, index));
                return mRetained.emplace_back(ScriptBridge::retainLuaFunction(mState, index, nullptr));
            default: return std::monostate{};
        }
    }

    int ErrorOf(JavaStatus status) const {
        switch (status) {
            case JavaStatus::Done: break;
            case JavaStatus::NoEnvironment: return ScriptBridge::kNoEnvironment;
            case JavaStatus::Threw: return ScriptBridge::kJavaException;
            case JavaStatus::NoClass:
                MLogManager::Log(nullptr, ELogLevel::Debug, "Classloader failed to find class of %s", mClass);
                return ScriptBridge::kClassNotFound;
            case JavaStatus::NoMethod:
                MLogManager::Log(nullptr, ELogLevel::Debug, "Failed to find method id of %s.%s %s", mClass, mMethod,
                                 mSignatureText);
                return ScriptBridge::kMethodNotFound;
        }
        return 0;
    }

    int PushResult(std::monostate) const { return 0; }

    template <class Value>
    int PushResult(const Value& value) const {
        Zandrel::PushLuaValue(mState, value);
        return 1;
    }

    lua_State* mState;
    const char* mClass;
    const char* mMethod;
    const char* mSignatureText;
    Signature mSignature;
    std::vector<int> mRetained;
    Platform::JavaResult mResult;
};

int CallJavaStaticMethod(lua_State* L) {
    if (!lua_isstring(L, 1) || !lua_isstring(L, 2) || !lua_istable(L, 3) || !lua_isstring(L, 4)) {
        return JavaCall::Fail(L, ScriptBridge::kInvalidSignature);
    }
    MLogManager::Log(nullptr, ELogLevel::Debug, "ScriptBridge::callJavaStaticMethod(lua_State *L)");
    return JavaCall(L).Run();
}

/// Leaves an object in the registry whose finaliser tells the bridge that its interpreter has been closed.
void ForgetStateWhenClosed(lua_State* L) {
    lua_newuserdata(L, 0);
    lua_newtable(L);
    lua_pushlightuserdata(L, L);
    lua_pushcclosure(
        L,
        [](lua_State* closing) {
            if (sState == lua_touserdata(closing, lua_upvalueindex(1))) sState = nullptr;
            return 0;
        },
        1);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, kLifeToken);
}

/// Pushes a table of the registry and answers its index; pushes nil and answers 0 when it does not exist.
int PushTable(lua_State* L, const char* name) {
    lua_getfield(L, LUA_REGISTRYINDEX, name);
    return lua_istable(L, -1) ? lua_gettop(L) : 0;
}

int PushOrCreateTable(lua_State* L, const char* name) {
    if (const int table = PushTable(L, name)) return table;
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, name);
    return PushTable(L, name);
}

/// 0 when the id has no count.
int RetainCount(lua_State* L, int counts, int id) {
    const LuaStackGuard guard(L);
    lua_rawgeti(L, counts, id);
    return static_cast<int>(lua_tointeger(L, -1));
}

int SetRetainCount(lua_State* L, int counts, int id, int count) {
    count > 0 ? lua_pushinteger(L, count) : lua_pushnil(L);
    lua_rawseti(L, counts, id);
    return count;
}

/// Pushes the function that has this id, if there is one.
bool PushFunction(lua_State* L, int functions, int id) {
    for (lua_pushnil(L); lua_next(L, functions);) {
        const bool found = lua_tointeger(L, -1) == id;
        lua_pop(L, 1);
        if (found) return true;
    }
    return false;
}

int LogRelease(const std::string& outcome, int count = 0) {
    MLogManager::Log(nullptr, ELogLevel::Debug, "releaseLuaFunctionById() - %s", outcome.c_str());
    return count;
}

}  // namespace

void ScriptBridge::luaopen_scriptbridge(lua_State* L) {
    sState = L;
    ForgetStateWhenClosed(L);
    lua_newtable(L);
    lua_pushcfunction(L, CallJavaStaticMethod);
    lua_setfield(L, -2, "callStaticMethod");
    lua_setglobal(L, "ScriptBridge");
}

int ScriptBridge::retainLuaFunction(lua_State* L, int index, int* retainCount) {
    const LuaStackGuard guard(L);
    lua_pushvalue(L, index);
    const int function = lua_gettop(L);
    const int functions = PushOrCreateTable(L, kIdsByFunction);
    const int counts = PushOrCreateTable(L, kRetainCountsById);

    lua_pushvalue(L, function);
    lua_rawget(L, functions);
    const int id = lua_isnil(L, -1) ? ++sLastId : static_cast<int>(lua_tointeger(L, -1));
    lua_pushvalue(L, function);
    lua_pushinteger(L, id);
    lua_rawset(L, functions);

    const int count = SetRetainCount(L, counts, id, RetainCount(L, counts, id) + 1);
    if (retainCount) *retainCount = count;
    return id;
}

int ScriptBridge::retainLuaFunctionById(int id) {
    if (!sState) return 0;

    const LuaStackGuard guard(sState);
    const int counts = PushTable(sState, kRetainCountsById);
    const int count = counts ? RetainCount(sState, counts, id) : 0;
    if (count == 0) return 0;
    MLogManager::Log(nullptr, ELogLevel::Debug, "retainLuaFunctionById(%d) - retain count = %d", id, count + 1);
    return SetRetainCount(sState, counts, id, count + 1);
}

int ScriptBridge::releaseLuaFunctionById(int id) {
    if (!sState) return 0;

    const LuaStackGuard guard(sState);
    const int functions = PushTable(sState, kIdsByFunction);
    if (!functions) return LogRelease("BRIDGE_REGISTRY_FUNCTION not exists");
    const int counts = PushTable(sState, kRetainCountsById);
    if (!counts) return LogRelease("BRIDGE_REGISTRY_RETAIN not exists");

    const std::string subject = "function id " + std::to_string(id);
    const int before = RetainCount(sState, counts, id);
    if (before == 0) return LogRelease(subject + " not found");
    if (const int count = SetRetainCount(sState, counts, id, before - 1)) {
        return LogRelease(subject + " retain count = " + std::to_string(count), count);
    }

    if (PushFunction(sState, functions, id)) {
        lua_pushnil(sState);
        lua_rawset(sState, functions);
    }
    return LogRelease(subject + " released");
}

int ScriptBridge::callLuaFunctionById(int id, const char* value) {
    Zandrel::CLuaEngine* engine = Zandrel::GetScriptEngine();
    if (!engine) return 0;

    lua_State* L = engine->getLuaState();
    const LuaStackGuard guard(L);
    const int functions = PushTable(L, kIdsByFunction);
    if (!functions || !PushFunction(L, functions, id)) return 0;

    const int handler = tolua_ref_function(L, -1, 0);
    const int result = engine->executeFunctionWithStringData(handler, value);
    engine->removeLuaHandler(handler);
    return result;
}

int ScriptBridge::callLuaGlobalFunction(const char* name, const char* value) {
    return Zandrel::CallScript(name, value);
}
