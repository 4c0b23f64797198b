#include "gui/lua/LuaFunctor.h"

#include <stdexcept>

#include "gui/core/support/Exceptions.h"
#include "gui/core/system/System.h"
#include "gui/lua/LuaScriptModule.h"
#include "gui/lua/ScriptObjects.h"
#include "script/LuaFunctor.h"
#include "script/LuaStack.h"

namespace Gui {

using Zandrel::LuaStackGuard;

namespace {

static_assert(LuaReference::kNone == LUA_NOREF);

constexpr const char* kMainThreadKey = "Gui main thread";

ScriptFunction toFunction(lua_State* L, int index, const std::string& role) {
    if (lua_isfunction(L, index)) return ScriptFunction(LuaReference(L, index));
    if (lua_type(L, index) == LUA_TSTRING) return ScriptFunction(String::fromUtf8(Zandrel::ToLuaText(L, index)));
    throw std::invalid_argument("bad " + role +
                                " passed to subscribe function. must be a real function, or a string for late binding");
}

ScriptFunction getActiveErrorHandler() {
    const System* system = System::getSingletonPtr();
    const auto* module = system ? dynamic_cast<const LuaScriptModule*>(system->getScriptingModule()) : nullptr;
    return module ? module->getActivePCallErrorHandler() : ScriptFunction();
}

}  // namespace

void throwScriptError(lua_State* L, const String& failure) {
    throw ScriptException(failure + "\n\n" + String::fromUtf8(Zandrel::ToLuaText(L, -1)) + "\n");
}

// ---- References

LuaReference::LuaReference(lua_State* L, int index) : mState(getMainThread(L)) {
    lua_pushvalue(L, index);
    mReference = luaL_ref(L, LUA_REGISTRYINDEX);
}

LuaReference LuaReference::share(lua_State* L, int reference) {
    if (reference == kNone) return {};
    const LuaStackGuard guard(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    return {L, -1};
}

LuaReference::~LuaReference() {
    if (*this) luaL_unref(mState, LUA_REGISTRYINDEX, mReference);
}

void LuaReference::swap(LuaReference& other) noexcept {
    std::swap(mState, other.mState);
    std::swap(mReference, other.mReference);
}

void LuaReference::setMainThread(lua_State* L) {
    lua_State* thread = getMainThread(L);
    lua_pushthread(thread);
    lua_setfield(thread, LUA_REGISTRYINDEX, kMainThreadKey);
}

lua_State* LuaReference::getMainThread(lua_State* L) {
    const LuaStackGuard guard(L);
    lua_getfield(L, LUA_REGISTRYINDEX, kMainThreadKey);
    return lua_isthread(L, -1) ? lua_tothread(L, -1) : L;
}

int ScriptFunction::push(lua_State* L) const {
    if (mFunction) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, mFunction.get());
    } else if (!mName.empty()) {
        LuaFunctor::pushNamedFunction(L, mName);
        mFunction = LuaReference(L, -1);
    } else {
        return 0;
    }
    return lua_gettop(L);
}

// ---- Calling

LuaFunctor::LuaFunctor(lua_State* L, ScriptFunction function, LuaReference self, ScriptFunction errorHandler)
    : mState(LuaReference::getMainThread(L)),
      mFunction(std::move(function)),
      mSelf(std::move(self)),
      mErrorHandler(std::move(errorHandler)) {}

void LuaFunctor::pushNamedFunction(lua_State* L, const String& name) {
    if (const auto fault = Zandrel::LuaFunctor::tryPushNamedFunction(L, name.toUtf8())) {
        throw ScriptException(String::fromUtf8(*fault));
    }
}

bool LuaFunctor::operator()(const EventArgs& args) const {
    return call(args, "Unable to call Lua event handler:");
}

bool LuaFunctor::call(const EventArgs& args, const char* failure) const {
    constexpr int kSlotsNeeded = 10;
    lua_State* L = mState;
    if (!lua_checkstack(L, kSlotsNeeded)) throw ScriptException(String(failure) + "\n\nstack overflow\n");

    const LuaStackGuard guard(L);
    const int errorHandler = mErrorHandler.push(L);
    const EventArgsLoan loan(L, args);
    if (mFunction.push(L) == 0) pushNamedFunction(L, {});
    if (mSelf) lua_rawgeti(L, LUA_REGISTRYINDEX, mSelf.get());
    lua_pushvalue(L, loan.getStackIndex());
    if (lua_pcall(L, mSelf ? 2 : 1, 1, errorHandler) != 0) throwScriptError(L, failure);
    return !lua_isboolean(L, -1) || lua_toboolean(L, -1);
}

// ---- Subscribing from scripts

LuaFunctor LuaFunctor::fromArguments(lua_State* L, int functionIndex, int selfIndex, int errorHandlerIndex) {
    ScriptFunction errorHandler = errorHandlerIndex == LuaReference::kNone
                                      ? getActiveErrorHandler()
                                      : toFunction(L, errorHandlerIndex, "error handler function");
    return {L, toFunction(L, functionIndex, "function"),
            selfIndex == LuaReference::kNone ? LuaReference() : LuaReference(L, selfIndex), std::move(errorHandler)};
}

Event::Connection LuaFunctor::SubscribeEvent(EventSet* target, const String& eventName, int functionIndex,
                                             int selfIndex, int errorHandlerIndex, lua_State* L) {
    return target->subscribeEvent(eventName, fromArguments(L, functionIndex, selfIndex, errorHandlerIndex));
}

void LuaFunctor::SubscribeDragEvent(Window*, int functionIndex, int selfIndex, int errorHandlerIndex, lua_State* L) {
    fromArguments(L, functionIndex, selfIndex, errorHandlerIndex);
}

void LuaFunctor::SubscribeGestureEvent(Window* window, const String&, int functionIndex, int selfIndex,
                                       int errorHandlerIndex, lua_State* L) {
    SubscribeDragEvent(window, functionIndex, selfIndex, errorHandlerIndex, L);
}

}  // namespace Gui
