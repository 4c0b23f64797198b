#pragma once

#include <optional>
#include <string>
#include <string_view>

struct lua_State;

namespace Zandrel {

/// Names a script function for native code, by a registry reference or by a dotted global path. Main thread only.
///
/// The functor releases its references when it dies. A copy shares them, so all copies but one must be invalidated.
class LuaFunctor {
public:
    static constexpr int kNoReference = -2;

    LuaFunctor(lua_State* L, int function, int self);
    LuaFunctor(lua_State* L, const std::string& path, int self);
    LuaFunctor(const LuaFunctor&) = default;
    LuaFunctor& operator=(const LuaFunctor&) = delete;
    ~LuaFunctor();

    /// Forgets both references without releasing them.
    void invalidateLuaRefs();

    bool needsLookup() const { return mNeedsLookup; }
    const std::string& getPath() const { return mPath; }

    /// Pushes the function that a path such as "orvo.LuaGameApp.OnLogined" names. When there is none, pushes
    /// nothing, logs why and answers false.
    static bool pushNamedFunction(lua_State* L, const std::string& path);

    /// The same without the log: answers why there is no such function, or nothing once it is pushed.
    static std::optional<std::string> tryPushNamedFunction(lua_State* L, std::string_view path);

private:
    lua_State* mState;
    int mFunction;
    int mSelf;
    bool mNeedsLookup;
    std::string mPath;
};

}  // namespace Zandrel
