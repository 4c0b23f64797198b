#include "gui/lua/LuaScriptModule.h"

#include "gui/core/support/Exceptions.h"
#include "gui/core/system/System.h"
#include "gui/lua/ScriptObjects.h"
#include "gui/resources/ResourceProvider.h"
#include "script/LuaStack.h"
#include "script/NativeExceptions.h"
#include "script/ScriptHooks.h"

int luaopen_Gui(lua_State* L) {
    Gui::LuaReference::setMainThread(L);
    const auto open = Zandrel::ScriptHooks::Get().openGuiBindings;
    return open ? open(L) : 0;
}

namespace Gui {
namespace {

lua_State* makeInterpreter() {
    lua_State* L = luaL_newstate();
    if (!L) throw ScriptException("Unable to create a Lua state.");
    for (const lua_CFunction open :
         {luaopen_base, luaopen_package, luaopen_table, luaopen_io, luaopen_os, luaopen_string, luaopen_math}) {
        lua_pushcfunction(L, open);
        lua_call(L, 0, 0);
    }
    Zandrel::KeepNativeExceptionTexts(L);
    return L;
}

/// False, with nothing pushed, when the global of exactly that name is no function.
bool pushGlobalFunction(lua_State* L, const std::string& name) {
    // Protected, as a guard against undefined globals may raise.
    lua_pushcfunction(L, [](lua_State* state) {
        lua_gettable(state, LUA_GLOBALSINDEX);
        return 1;
    });
    Zandrel::PushLuaValue(L, name);
    if (lua_pcall(L, 1, 1, 0) == 0 && lua_isfunction(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

}  // namespace

/// One run of script code: while it lives its error handler is on the stack, and is the active one.
class LuaScriptModule::Execution {
public:
    Execution(LuaScriptModule& module, const ScriptFunction& errorHandler)
        : mModule(module),
          mGuard(module.mState),
          mHandlerIndex(errorHandler.push(module.mState)),
          mOuterHandler(std::exchange(module.mActiveErrorHandler, mHandlerIndex != 0 ? &errorHandler : nullptr)) {}
    ~Execution() { mModule.mActiveErrorHandler = mOuterHandler; }

    /// Calls the function on top of the stack.
    void call(int resultCount, const String& failure) const {
        if (lua_pcall(mModule.mState, 0, resultCount, mHandlerIndex) != 0) throwScriptError(mModule.mState, failure);
    }

    void run(std::string_view code, const std::string& chunkName, const String& failure) const {
        if (luaL_loadbuffer(mModule.mState, code.data(), code.size(), chunkName.c_str()) != 0) {
            throwScriptError(mModule.mState, failure);
        }
        call(0, failure);
    }

private:
    LuaScriptModule& mModule;
    Zandrel::LuaStackGuard mGuard;
    int mHandlerIndex;
    const ScriptFunction* mOuterHandler;
};

LuaScriptModule::LuaScriptModule(lua_State* state)
    : mOwnedState(state ? nullptr : makeInterpreter(), lua_close), mState(state ? state : mOwnedState.get()) {
    d_identifierString = "Gui::LuaScriptModule - Lua scripting module for Gui";
    LuaReference::setMainThread(mState);
}

ScriptFunction LuaScriptModule::toFunction(const ErrorHandler& handler) const {
    if (handler.reference == LuaReference::kNone) return ScriptFunction(handler.name);
    return ScriptFunction(LuaReference::share(mState, handler.reference));
}

const ScriptFunction& LuaScriptModule::getActivePCallErrorHandler() const {
    return mActiveErrorHandler ? *mActiveErrorHandler : mDefaultErrorHandler;
}

// ---- Executing

void LuaScriptModule::runFile(const String& fileName, const String& resourceGroup, const ScriptFunction& errorHandler) {
    const Execution execution(*this, errorHandler);
    RawDataContainer code;
    System::getSingleton().getResourceProvider()->loadRawDataContainer(
        fileName, code, resourceGroup.empty() ? d_defaultResourceGroup : resourceGroup);

    const String failure = "Unable to execute Lua script file: '" + fileName + "'";
    if (code.getSize() == 0) throw ScriptException(failure + "\n\nthe file is missing or empty\n");
    execution.run(code.view(), fileName.toUtf8(), failure);
}

int LuaScriptModule::runGlobal(const String& functionName, const ScriptFunction& errorHandler) {
    const Execution execution(*this, errorHandler);
    if (!pushGlobalFunction(mState, functionName.toUtf8())) {
        throw ScriptException("Unable to get Lua global: '" + functionName +
                              "' as name not represent a global Lua function");
    }
    execution.call(1, "Unable to evaluate Lua global: '" + functionName);
    if (lua_isnumber(mState, -1)) return Zandrel::ToInteger<int>(lua_tonumber(mState, -1));

    const ScriptException logged("Unable to get Lua global : '" + functionName + "' return value as it's not a number");
    return -1;
}

bool LuaScriptModule::runEventHandler(const String& handlerName, const EventArgs& args,
                                      const ScriptFunction& errorHandler) {
    const Execution execution(*this, errorHandler);
    const String failure = "Unable to evaluate the Lua event handler: '" + handlerName + "'";
    return LuaFunctor(mState, ScriptFunction(handlerName), {}, errorHandler).call(args, failure.c_str());
}

void LuaScriptModule::runString(const String& code, const ScriptFunction& errorHandler) {
    const std::string text = code.toUtf8();
    Execution(*this, errorHandler).run(text, text, "Unable to execute Lua script string: '" + code + "'");
}

void LuaScriptModule::executeScriptFile(const String& fileName, const String& resourceGroup) {
    runFile(fileName, resourceGroup, mDefaultErrorHandler);
}

void LuaScriptModule::executeScriptFile(const String& fileName, const ErrorHandler& handler,
                                        const String& resourceGroup) {
    runFile(fileName, resourceGroup, toFunction(handler));
}

int LuaScriptModule::executeScriptGlobal(const String& functionName) {
    return runGlobal(functionName, mDefaultErrorHandler);
}

int LuaScriptModule::executeScriptGlobal(const String& functionName, const ErrorHandler& handler) {
    return runGlobal(functionName, toFunction(handler));
}

bool LuaScriptModule::executeScriptedEventHandler(const String& handlerName, const EventArgs& args) {
    return runEventHandler(handlerName, args, mDefaultErrorHandler);
}

bool LuaScriptModule::executeScriptedEventHandler(const String& handlerName, const EventArgs& args,
                                                  const ErrorHandler& handler) {
    return runEventHandler(handlerName, args, toFunction(handler));
}

void LuaScriptModule::executeString(const String& code) {
    runString(code, mDefaultErrorHandler);
}

void LuaScriptModule::executeString(const String& code, const ErrorHandler& handler) {
    runString(code, toFunction(handler));
}

// ---- Bindings

void LuaScriptModule::createBindings() {
    const Zandrel::LuaStackGuard guard(mState);
    luaopen_Gui(mState);
}

void LuaScriptModule::destroyBindings() {
    lua_pushliteral(mState, "Gui");
    lua_pushnil(mState);
    lua_rawset(mState, LUA_GLOBALSINDEX);
}

void LuaScriptModule::notifyWindowDestroyed(const Window& window) {
    revokeScriptWindow(mState, window);
}

void LuaScriptModule::notifyObjectDestroyed(const void* object, const char* className) {
    const std::string name(className);
    revokeScriptObject(mState, object, ("Gui::" + name).c_str(), ("destroyed " + name).c_str());
}

// ---- Subscribing

Event::Connection LuaScriptModule::subscribeEvent(EventSet* target, const String& eventName,
                                                  const String& subscriberName) {
    return subscribeEvent(target, eventName, Event::kLastGroup, subscriberName);
}

Event::Connection LuaScriptModule::subscribeEvent(EventSet* target, const String& eventName, unsigned group,
                                                  const String& subscriberName) {
    return target->subscribeEvent(eventName, group,
                                  LuaFunctor(mState, ScriptFunction(subscriberName), {}, getActivePCallErrorHandler()));
}

Event::Connection LuaScriptModule::subscribeEvent(EventSet* target, const String& eventName,
                                                  const String& subscriberName, const ErrorHandler& handler) {
    return subscribeEvent(target, eventName, Event::kLastGroup, subscriberName, handler);
}

Event::Connection LuaScriptModule::subscribeEvent(EventSet* target, const String& eventName, unsigned group,
                                                  const String& subscriberName, const ErrorHandler& handler) {
    return target->subscribeEvent(eventName, group,
                                  LuaFunctor(mState, ScriptFunction(subscriberName), {}, toFunction(handler)));
}

}  // namespace Gui
