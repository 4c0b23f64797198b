// The natives of GameScriptBridge. They may come on any Java thread, and wait for the scripts' answer.

#include "jni/Export.h"
#include "script/ScriptBridge.h"

namespace {

// The arguments are copied on the calling thread, because a jstring is a local reference that no
// other thread may use. The bound function owns the copies while the main thread runs it. An
// exception that reaches the guard makes the answer 0.
template <class Function, class... Args>
jint AskScripts(Function function, Args... args) noexcept {
    return Jni::Guarded("a call from Java into the scripts",
                        [&] { return CallOnMainThread(std::bind_front(function, Jni::Copy(args)...)); });
}

}  // namespace

SELKOR_EXPORT(jint, lib_GameScriptBridge_callLuaFunctionWithString)(JNIEnv*, jclass, jint functionId, jstring value) {
    // The bridge takes a C string, so this adapter receives the copied std::string, which stays
    // alive for the whole call.
    const auto call = [](int id, const std::string& text) {
        return ScriptBridge::callLuaFunctionById(id, text.c_str());
    };
    return AskScripts(call, functionId, value);
}

SELKOR_EXPORT(jint, lib_GameScriptBridge_callLuaGlobalFunctionWithString)
(JNIEnv*, jclass, jstring name, jstring value) {
    const auto call = [](const std::string& path, const std::string& text) {
        return ScriptBridge::callLuaGlobalFunction(path.c_str(), text.c_str());
    };
    return AskScripts(call, name, value);
}

SELKOR_EXPORT(jint, lib_GameScriptBridge_retainLuaFunction)(JNIEnv*, jclass, jint functionId) {
    // A number needs no such adapter, so the bridge's function is bound directly.
    return AskScripts(ScriptBridge::retainLuaFunctionById, functionId);
}

SELKOR_EXPORT(jint, lib_GameScriptBridge_releaseLuaFunction)(JNIEnv*, jclass, jint functionId) {
    return AskScripts(ScriptBridge::releaseLuaFunctionById, functionId);
}
