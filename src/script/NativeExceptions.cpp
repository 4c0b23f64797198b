#include "script/NativeExceptions.h"

#include <exception>
#include <lua.hpp>
#include <optional>
#include <string>
#include <utility>

namespace Zandrel {
namespace {

/// The interpreter's own message for an exception that it has stopped.
constexpr std::string_view kUnknownExceptionMessage = "C++ exception";

std::optional<std::string>& LastExceptionText() {
    static std::optional<std::string> text;
    return text;
}

// There is no catch (...) here: script errors unwind the stack as foreign exceptions and must pass.
int CallNative(lua_State* L, lua_CFunction function) {
    try {
        return function(L);
    } catch (const std::exception& exception) {
        LastExceptionText() = exception.what();
    }
    lua_pushstring(L, LastExceptionText()->c_str());
    return lua_error(L);
}

}  // namespace

void KeepNativeExceptionTexts(lua_State* L) {
    lua_pushlightuserdata(L, reinterpret_cast<void*>(CallNative));
    luaJIT_setmode(L, -1, LUAJIT_MODE_WRAPCFUNC | LUAJIT_MODE_ON);
    lua_pop(L, 1);
}

ScriptErrorCause TakeScriptErrorCause(std::string_view message) {
    // A script may have caught the last exception and failed later for a reason of its own.
    const std::optional<std::string> text = std::exchange(LastExceptionText(), std::nullopt);
    if (text && message.starts_with(*text)) return ScriptErrorCause::StandardException;
    return message == kUnknownExceptionMessage ? ScriptErrorCause::UnknownException : ScriptErrorCause::Script;
}

}  // namespace Zandrel
