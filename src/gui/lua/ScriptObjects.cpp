#include "gui/lua/ScriptObjects.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "gui/core/window/Window.h"
#include "script/BindingSupport.h"
#include "script/LuaStack.h"

namespace Gui {

using Zandrel::LuaStackGuard;

namespace {

constexpr const char* kWindowClass = "Gui::Window";
constexpr const char* kDestroyedWindow = "destroyed window";
constexpr const char* kPastEvent = "past event";

/// Bound classes are registered under their native names.
struct ClassNames {
    std::string plain;
    std::string constant;
};

const ClassNames& getClassNames(const std::type_info& type) {
    static std::unordered_map<std::type_index, ClassNames> known;
    const auto [entry, isNew] = known.try_emplace(type);
    if (isNew) {
        char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr);
        entry->second.plain = name ? name : type.name();
        entry->second.constant = "const " + entry->second.plain;
        std::free(name);
    }
    return entry->second;
}

/// Pushes the table from addresses to user data that a bound class shares with all its relatives; false, with
/// something else pushed, for a class that is not bound.
bool pushObjectTable(lua_State* L, const char* type) {
    luaL_getmetatable(L, type);
    if (!lua_istable(L, -1)) return false;
    lua_pushliteral(L, "tolua_ubox");
    lua_rawget(L, -2);
    lua_remove(L, -2);
    return lua_istable(L, -1);
}

bool isRelated(lua_State* L, const char* type, const char* other) {
    const LuaStackGuard guard(L);
    return pushObjectTable(L, type) && pushObjectTable(L, other) && lua_rawequal(L, -1, -2);
}

int refuseAccess(lua_State* L) {
    return luaL_error(L, "attempt to use a %s", lua_tostring(L, lua_upvalueindex(1)));
}

/// Turns the user data at an absolute index into one of the class `what`, which no binding accepts.
void revoke(lua_State* L, int index, const char* what) {
    *static_cast<void**>(lua_touserdata(L, index)) = nullptr;
    if (luaL_newmetatable(L, what)) {
        for (const char* access : {"__index", "__newindex"}) {
            lua_pushstring(L, what);
            lua_pushcclosure(L, refuseAccess, 1);
            lua_setfield(L, -2, access);
        }
        // Where the bindings find a class's name for their messages.
        lua_pushvalue(L, -1);
        lua_pushstring(L, what);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_setmetatable(L, index);
}

}  // namespace

void revokeScriptObject(lua_State* L, const void* object, const char* type, const char* what) {
    const LuaStackGuard guard(L);
    if (!pushObjectTable(L, type)) return;
    const int objects = lua_gettop(L);
    Zandrel::PushLuaValue(L, object);
    lua_rawget(L, objects);
    if (!lua_isuserdata(L, -1)) return;
    revoke(L, lua_gettop(L), what);

    Zandrel::PushLuaValue(L, object);
    lua_pushnil(L);
    lua_rawset(L, objects);
}

void pushScriptObject(lua_State* L, void* object, const char* type) {
    if (object && isRelated(L, type, kWindowClass)) {
        const Window& window = *static_cast<const Window*>(object);
        const char* realClass = getClassNames(typeid(window)).plain.c_str();
        if (isRelated(L, realClass, kWindowClass)) type = realClass;
    }
    tolua_pushusertype(L, object, type);
}

void pushCollectedObject(lua_State* L, void* object, const std::type_info& type) {
    tolua_pushusertype(L, object, getClassNames(type).plain.c_str());
    tolua_register_gc(L, lua_gettop(L));
}

void revokeScriptWindow(lua_State* L, const Window& window) {
    revokeScriptObject(L, &window, kWindowClass, kDestroyedWindow);
    revokeScriptObject(L, &window.getGeometryBuffer(), "Gui::GeometryBuffer", kDestroyedWindow);
}

EventArgsLoan::EventArgsLoan(lua_State* L, const EventArgs& args) : mState(L), mIndex(lua_gettop(L) + 1) {
    constexpr const char* kBaseClass = "const Gui::EventArgs";
    const char* realClass = getClassNames(typeid(args)).constant.c_str();

    // Not through tolua_pushusertype, which keeps one value per address: arguments come and go at the same ones.
    *static_cast<const void**>(lua_newuserdata(L, sizeof(void*))) = &args;
    luaL_getmetatable(L, isRelated(L, realClass, kBaseClass) ? realClass : kBaseClass);
    lua_setmetatable(L, mIndex);
    lua_pushvalue(L, TOLUA_NOPEER);
    lua_setfenv(L, mIndex);
}

EventArgsLoan::~EventArgsLoan() {
    revoke(mState, mIndex, kPastEvent);
}

}  // namespace Gui
