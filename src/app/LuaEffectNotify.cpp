/*
 * Turns the notifications of an effect into script calls. Stop, end and asynchronous load each
 * have a handler and data of their own. Without a script engine no handler is released or called.
 * Destruction sets all three back to 0, which gives up their registry references.
 */
#include "app/LuaEffectNotify.h"

#include "script/CLuaEngine.h"

using namespace Zandrel;

void LuaEffectNotify::Callback::Set(int newHandler, void* newData) {
    CLuaEngine* scripts = GetScriptEngine();
    if (scripts && handler != newHandler) scripts->removeLuaHandler(handler);
    *this = {newHandler, newData};
}

template <class... Args>
void LuaEffectNotify::Callback::Call(const Args&... args) const {
    CLuaEngine* scripts = GetScriptEngine();
    // `data` comes last, after the event's own arguments.
    if (scripts && handler != 0) scripts->callHandler(handler, args..., data);
}

LuaEffectNotify::~LuaEffectNotify() {
    for (Callback* callback : {&mStop, &mEnd, &mAsyncLoaded}) callback->Set(0, nullptr);
}

void LuaEffectNotify::OnStop(IEffect* effect) {
    mStop.Call(effect);
}

void LuaEffectNotify::OnEnd(IEffect* effect) {
    mEnd.Call(effect);
}

void LuaEffectNotify::OnAsyncLoaded(IEffect* effect, bool ok) {
    mAsyncLoaded.Call(effect, ok);
}
