#pragma once

#include <functional>
#include <string>

struct lua_State;

namespace Zandrel {

/// What the script host needs of the modules above it. They fill it before the first engine is made;
/// an empty hook is skipped.
struct ScriptHooks {
    using Opener = int (*)(lua_State*);

    Opener openBindings = nullptr;     ///< Registers the client's classes.
    Opener openGuiBindings = nullptr;  ///< Registers the module Gui; the GUI's script module calls it.
    Opener openSqlite = nullptr;       ///< Opens the module sqlite3.

    /// Hears of every script error.
    std::function<void(const std::string& text)> reportCrash;

    static ScriptHooks& Get();
};

}  // namespace Zandrel
