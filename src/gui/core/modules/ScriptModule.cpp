/*
 * Links the GUI to whichever script module the System has at the time of each call, and copes with
 * there being none.
 */
#include "gui/core/modules/ScriptModule.h"

#include "gui/core/support/Logger.h"
#include "gui/core/system/System.h"

namespace Gui {

String ScriptModule::d_defaultResourceGroup;

void withdrawFromScripts(const void* object, const char* className) {
    // The pointer is tested because an object may be destroyed while no System exists.
    const System* system = System::getSingletonPtr();
    if (system && system->getScriptingModule()) system->getScriptingModule()->notifyObjectDestroyed(object, className);
}

bool ScriptFunctor::operator()(const EventArgs& args) const {
    // The module is looked up at each event, so the functor needs to hold just a name.
    if (ScriptModule* module = System::getSingleton().getScriptingModule()) {
        return module->executeScriptedEventHandler(mHandlerName, args);
    }
    logError("Scripted event handler could not be called as no ScriptModule is available '" + mHandlerName);
    return false;
}

bool EventConnection::connected() const {
    return mConnection && mConnection->connected();
}

void EventConnection::disconnect() {
    if (mConnection) mConnection->disconnect();
}

}  // namespace Gui
