#pragma once

#include "gui/core/events/Event.h"
#include "gui/core/text/String.h"

struct lua_State;

namespace Gui {

class EventSet;
class Window;

/// Keeps a Lua value in the registry. Each copy has a reference of its own, and releases it.
class LuaReference {
public:
    static constexpr int kNone = -2;

    LuaReference() = default;
    /// The value at `index` of any thread's stack. The reference belongs to the main thread, which outlives it.
    LuaReference(lua_State* L, int index);
    /// A reference of its own to what somebody else's reference names; empty for kNone.
    static LuaReference share(lua_State* L, int reference);
    LuaReference(const LuaReference& other) : LuaReference(share(other.mState, other.mReference)) {}
    LuaReference(LuaReference&& other) noexcept { swap(other); }
    LuaReference& operator=(LuaReference other) noexcept {
        swap(other);
        return *this;
    }
    ~LuaReference();

    int get() const { return mReference; }
    explicit operator bool() const { return mReference != kNone; }

    /// Says which thread of its interpreter handlers are to run on; the first one named stays.
    static void setMainThread(lua_State* L);
    static lua_State* getMainThread(lua_State* L);

private:
    void swap(LuaReference& other) noexcept;

    lua_State* mState = nullptr;
    int mReference = kNone;
};

/// A script function, held by reference or named by a dotted path that is looked up when it is first needed; or none.
class ScriptFunction {
public:
    ScriptFunction() = default;
    explicit ScriptFunction(const String& name) : mName(name) {}
    explicit ScriptFunction(LuaReference function) : mFunction(std::move(function)) {}

    /// Answers the stack index, or 0 with nothing pushed for none. Throws ScriptException for a name that leads to no
    /// function.
    int push(lua_State* L) const;

    const String& getName() const { return mName; }
    /// LuaReference::kNone until a name has been looked up.
    int getReference() const { return mFunction.get(); }

private:
    String mName;
    mutable LuaReference mFunction;
};

/// The subscriber that calls a script function, as `function([self,] args)`. Main thread only.
class LuaFunctor {
public:
    LuaFunctor(lua_State* L, ScriptFunction function, LuaReference self, ScriptFunction errorHandler);

    /// False only when the function answers false. Throws ScriptException; leaves the stack as it was.
    bool operator()(const EventArgs& args) const;
    /// The same, with this text in front of a failing function's message.
    bool call(const EventArgs& args, const char* failure) const;

    /// Throws ScriptException, with nothing pushed, when the dotted name leads to no function.
    static void pushNamedFunction(lua_State* L, const String& name);

    /// For the bindings: the indices are those of a script's arguments, LuaReference::kNone for absent ones. The
    /// function and the error handler are functions or names; anything else throws std::invalid_argument. Without
    /// an error handler the script module's active one is taken.
    static Event::Connection SubscribeEvent(EventSet* target, const String& eventName, int functionIndex, int selfIndex,
                                            int errorHandlerIndex, lua_State* L);
    /// These check their arguments in the same way, and subscribe to nothing.
    static void SubscribeDragEvent(Window* window, int functionIndex, int selfIndex, int errorHandlerIndex,
                                   lua_State* L);
    static constexpr auto SubscribeLongpressEvent = SubscribeDragEvent;
    static void SubscribeGestureEvent(Window* window, const String& eventName, int functionIndex, int selfIndex,
                                      int errorHandlerIndex, lua_State* L);

private:
    static LuaFunctor fromArguments(lua_State* L, int functionIndex, int selfIndex, int errorHandlerIndex);

    lua_State* mState;
    ScriptFunction mFunction;
    LuaReference mSelf;
    ScriptFunction mErrorHandler;
};

/// Throws a ScriptException: `failure`, an empty line, and the error message on top of the stack.
[[noreturn]] void throwScriptError(lua_State* L, const String& failure);

}  // namespace Gui
