#pragma once

// How the GUI's objects cross into Lua: as their real classes, and never outliving the native object.

#include <typeinfo>

struct lua_State;

namespace Gui {

class EventArgs;
class Window;

/// Pushes an object of a bound type, or nil. A window gets its real class where that is bound.
void pushScriptObject(lua_State* L, void* object, const char* type);
/// Pushes a new object of a class whose constructor is bound, and leaves it to the garbage collector.
void pushCollectedObject(lua_State* L, void* object, const std::type_info& type);

/// From now on a script that uses the object, of `type` or a relative of it, gets the error "attempt to use a <what>".
void revokeScriptObject(lua_State* L, const void* object, const char* type, const char* what);
/// The same for a window and its geometry buffer.
void revokeScriptWindow(lua_State* L, const Window& window);

/// Pushes event arguments as a constant object of their real class. A script that keeps them beyond the loan gets an
/// error when it uses them. The value must stay in its place on the stack while the loan lasts.
class EventArgsLoan {
public:
    EventArgsLoan(lua_State* L, const EventArgs& args);
    EventArgsLoan(const EventArgsLoan&) = delete;
    EventArgsLoan& operator=(const EventArgsLoan&) = delete;
    ~EventArgsLoan();

    int getStackIndex() const { return mIndex; }

private:
    lua_State* mState;
    int mIndex;
};

}  // namespace Gui
