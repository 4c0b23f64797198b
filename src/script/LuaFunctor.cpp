#include "script/LuaFunctor.h"

#include "base/log/MLogManager.h"
#include "script/LuaStack.h"

namespace Zandrel {
namespace {

static_assert(LuaFunctor::kNoReference == LUA_NOREF);

int IndexTable(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

/// Replaces the table on top by its field. A metamethod that raises (a guard against undefined globals, say) must
/// not take the process down, so the field then counts as nil.
void ReplaceByField(lua_State* L, std::string_view key) {
    lua_pushcfunction(L, IndexTable);
    lua_insert(L, -2);
    PushLuaValue(L, key);
    if (lua_pcall(L, 2, 1, 0) == 0) return;
    lua_pop(L, 1);
    lua_pushnil(L);
}

std::string NotATable(std::string_view path, int position, std::string_view part) {
    const std::string which =
        position == 1 ? "first part" : "part #" + std::to_string(position) + " (" + std::string(part) + ")";
    return "Unable to get the Lua event handler: '" + std::string(path) + "' as " + which + " is not a table";
}

}  // namespace

LuaFunctor::LuaFunctor(lua_State* L, int function, int self)
    : mState(L), mFunction(function), mSelf(self), mNeedsLookup(false) {}

LuaFunctor::LuaFunctor(lua_State* L, const std::string& path, int self)
    : mState(L), mFunction(kNoReference), mSelf(self), mNeedsLookup(true), mPath(path) {}

LuaFunctor::~LuaFunctor() {
    if (mSelf != kNoReference) luaL_unref(mState, LUA_REGISTRYINDEX, mSelf);
    if (mFunction != kNoReference) luaL_unref(mState, LUA_REGISTRYINDEX, mFunction);
}

void LuaFunctor::invalidateLuaRefs() {
    mFunction = kNoReference;
    mSelf = kNoReference;
}

bool LuaFunctor::pushNamedFunction(lua_State* L, const std::string& path) {
    const std::optional<std::string> fault = tryPushNamedFunction(L, path);
    if (fault) {
        Fennibar::MLogManager::Log(Fennibar::kAppLog, Fennibar::ELogLevel::Error, "[lua functor error: %s]",
                                   fault->c_str());
    }
    return !fault;
}

std::optional<std::string> LuaFunctor::tryPushNamedFunction(lua_State* L, std::string_view path) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    std::string_view rest = path;
    for (int position = 1; rest.find('.') != rest.npos; ++position) {
        const std::string_view part = rest.substr(0, rest.find('.'));
        rest.remove_prefix(part.size() + 1);
        ReplaceByField(L, part);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            return NotATable(path, position, part);
        }
    }

    ReplaceByField(L, rest);
    if (lua_isfunction(L, -1)) return std::nullopt;
    lua_pop(L, 1);
    return "The Lua event handler: '" + std::string(path) + "' does not represent a Lua function";
}

}  // namespace Zandrel
