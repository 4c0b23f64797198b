#pragma once

// What every package of the module Gui includes.

#include <fstream>
#include <vector>

#include "bindings/GuiConversions.h"
#include "gui/core/modules/ScriptModule.h"
#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/lua/LuaFunctor.h"
#include "gui/resources/ResourceProvider.h"

namespace Gui {

using OutStream = std::ostream;
using FileStream = std::ofstream;

inline void guiLua_FileStream_open(FileStream* stream, const char* filename) {
    stream->open(filename, std::ios::binary);
}

inline bool guiLua_System_isSystemKeyDown(const System* system, unsigned key) {
    return (system->getSystemKeys() & key) != 0;
}

inline NativeResourceProvider* GetNativeProvider(const System* system) {
    return dynamic_cast<NativeResourceProvider*>(system->getResourceProvider());
}

inline EventConnection SubscribeScript(EventSet* target, const String& event, int function, int self, int errorHandler,
                                       lua_State* L) {
    return EventConnection(LuaFunctor::SubscribeEvent(target, event, function, self, errorHandler, L));
}

inline constexpr auto SubscribeDrag = LuaFunctor::SubscribeDragEvent;

/// A handler's own arguments are constant, and it may pass them on.
inline void FireEvent(EventSet* target, const String& event, const EventArgs& args, const String& space = {}) {
    target->fireEvent(event, const_cast<EventArgs&>(args), space);
}

/// The names that a table had when the walk began, so that a script may change the table as it goes.
class NameWalk {
public:
    NameWalk() = default;
    template <class Value>
    explicit NameWalk(const NameIterator<Value>& entries) {
        for (const auto& entry : entries) mNames.push_back(entry.first);
    }

    bool isAtEnd() const { return mPosition >= mNames.size(); }
    void next() { ++mPosition; }
    String getCurrentKey() const { return mNames.at(mPosition); }

private:
    std::vector<String> mNames;
    size_t mPosition = 0;
};

template <class Owner>
NameWalk WalkNames(const Owner* owner) {
    return NameWalk(owner->getIterator());
}

inline constexpr auto WalkEvents = WalkNames<EventSet>;
inline constexpr auto WalkProperties = WalkNames<PropertySet>;

}  // namespace Gui
