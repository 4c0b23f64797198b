#pragma once

#include "gui/core/events/Event.h"
#include "gui/core/text/String.h"

namespace Gui {

class EventArgs;
class EventSet;
class Window;

/// What the GUI needs of a script interpreter. Errors of the scripts are thrown as ScriptException.
class ScriptModule {
public:
    virtual ~ScriptModule() = default;

    virtual void executeScriptFile(const String& fileName, const String& resourceGroup = String()) = 0;
    /// Answers the function's integer result.
    virtual int executeScriptGlobal(const String& functionName) = 0;
    /// Answers whether the handler handled the event.
    virtual bool executeScriptedEventHandler(const String& handlerName, const EventArgs& args) = 0;
    virtual void executeString(const String& code) = 0;

    /// Called as the System takes the module into use and lets go of it.
    virtual void createBindings() {}
    virtual void destroyBindings() {}
    /// The scripts must let go of the window: called once its last event has fired, and again before it is freed.
    virtual void notifyWindowDestroyed(const Window& /*window*/) {}
    /// The same for another object, of the class "Gui::<className>", as it is destroyed.
    virtual void notifyObjectDestroyed(const void* /*object*/, const char* /*className*/) {}

    virtual Event::Connection subscribeEvent(EventSet* target, const String& eventName,
                                             const String& subscriberName) = 0;
    virtual Event::Connection subscribeEvent(EventSet* target, const String& eventName, unsigned group,
                                             const String& subscriberName) = 0;

    const String& getIdentifierString() const { return d_identifierString; }
    /// The resource group of script files that are named without one.
    static const String& getDefaultResourceGroup() { return d_defaultResourceGroup; }
    static void setDefaultResourceGroup(const String& group) { d_defaultResourceGroup = group; }

protected:
    static String d_defaultResourceGroup;

    String d_identifierString{"Unknown scripting module (vendor did not set the ID string!)"};
};

/// Calls notifyObjectDestroyed on the System's script module, if there is one.
void withdrawFromScripts(const void* object, const char* className);

/// A subscriber that calls a script function by name through the System's script module.
class ScriptFunctor {
public:
    explicit ScriptFunctor(const String& handlerName) : mHandlerName(handlerName) {}

    /// Logs an error and answers false when there is no script module.
    bool operator()(const EventArgs& args) const;

private:
    String mHandlerName;
};

/// A subscription as the scripts hold it.
class EventConnection {
public:
    explicit EventConnection(Event::Connection connection) : mConnection(std::move(connection)) {}

    bool connected() const;
    void disconnect();

private:
    Event::Connection mConnection;
};

}  // namespace Gui
