#pragma once

#include <memory>

#include "gui/core/modules/ScriptModule.h"
#include "gui/lua/LuaFunctor.h"

namespace Gui {

/// Runs the GUI's scripts in Lua. Every operation leaves the stack as it was. Main thread only.
///
/// An error handler is the function that an error passes through before the stack unwinds, such as "debug.traceback".
/// The operations without one use the default.
class LuaScriptModule final : public ScriptModule {
public:
    /// An error handler: a dotted name, or a registry reference that stays the caller's. Empty and -2 mean none.
    struct ErrorHandler {
        ErrorHandler(const String& name) : name(name) {}
        ErrorHandler(const char* name) : name(name) {}
        ErrorHandler(int reference) : reference(reference) {}

        String name;
        int reference = LuaReference::kNone;
    };

    /// `state` is an interpreter's main thread, which must outlive the module and all subscriptions. For null the
    /// module makes an interpreter of its own, with the standard libraries but for "debug".
    explicit LuaScriptModule(lua_State* state = nullptr);
    static LuaScriptModule& create(lua_State* state = nullptr) { return *new LuaScriptModule(state); }
    static void destroy(LuaScriptModule* module) { delete module; }

    lua_State* getLuaState() const { return mState; }

    void setDefaultPCallErrorHandler(const ErrorHandler& handler) { mDefaultErrorHandler = toFunction(handler); }
    /// The handler of the execution in progress, else the default. New subscriptions take it.
    const ScriptFunction& getActivePCallErrorHandler() const;
    const String& getActivePCallErrorHandlerString() const { return getActivePCallErrorHandler().getName(); }
    int getActivePCallErrorHandlerReference() const { return getActivePCallErrorHandler().getReference(); }

    /// A missing or empty file is an error too.
    void executeScriptFile(const String& fileName, const String& resourceGroup = {}) override;
    void executeScriptFile(const String& fileName, const ErrorHandler& handler, const String& resourceGroup);
    /// The name is not split at dots. A result that is no number is logged and answered as -1.
    int executeScriptGlobal(const String& functionName) override;
    int executeScriptGlobal(const String& functionName, const ErrorHandler& handler);
    bool executeScriptedEventHandler(const String& handlerName, const EventArgs& args) override;
    bool executeScriptedEventHandler(const String& handlerName, const EventArgs& args, const ErrorHandler& handler);
    void executeString(const String& code) override;
    void executeString(const String& code, const ErrorHandler& handler);

    /// Open and remove the global table "Gui".
    void createBindings() override;
    void destroyBindings() override;
    void notifyWindowDestroyed(const Window& window) override;
    void notifyObjectDestroyed(const void* object, const char* className) override;

    /// The dotted name is looked up at the first event.
    Event::Connection subscribeEvent(EventSet* target, const String& eventName, const String& subscriberName) override;
    Event::Connection subscribeEvent(EventSet* target, const String& eventName, unsigned group,
                                     const String& subscriberName) override;
    Event::Connection subscribeEvent(EventSet* target, const String& eventName, const String& subscriberName,
                                     const ErrorHandler& handler);
    Event::Connection subscribeEvent(EventSet* target, const String& eventName, unsigned group,
                                     const String& subscriberName, const ErrorHandler& handler);

private:
    class Execution;

    ScriptFunction toFunction(const ErrorHandler& handler) const;
    void runFile(const String& fileName, const String& resourceGroup, const ScriptFunction& errorHandler);
    int runGlobal(const String& functionName, const ScriptFunction& errorHandler);
    bool runEventHandler(const String& handlerName, const EventArgs& args, const ScriptFunction& errorHandler);
    void runString(const String& code, const ScriptFunction& errorHandler);

    std::unique_ptr<lua_State, void (*)(lua_State*)> mOwnedState;
    lua_State* mState;
    ScriptFunction mDefaultErrorHandler;
    const ScriptFunction* mActiveErrorHandler = nullptr;
};

}  // namespace Gui

/// Opens the module Gui in any interpreter. Exported from the library.
extern "C" [[gnu::visibility("default")]] int luaopen_Gui(lua_State* L);
