#pragma once

#include <string_view>

struct lua_State;

namespace Zandrel {

/// From now on a std::exception that leaves a native function of this interpreter becomes a script error with the
/// exception's text, which scripts can catch with pcall. Left alone, the interpreter would drop the text.
void KeepNativeExceptionTexts(lua_State* L);

enum class ScriptErrorCause { Script, StandardException, UnknownException };

/// Where the error that has just ended a protected call came from.
ScriptErrorCause TakeScriptErrorCause(std::string_view message);

}  // namespace Zandrel
