/*
 * Walks the objects that the Lua registry reaches and builds a table of texts that tell who holds
 * what. Run queues the registry first; each visit describes one object and hands what it holds to
 * Reach, which notes the holder and queues an object met for the first time. PushResult then turns
 * the notes into texts. The queue is a Lua table that keeps its entries, so no queued object can
 * be collected, and its address reused, during the walk.
 */
#include "script/Snapshot.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>

#include "script/LuaStack.h"

namespace Zandrel {
namespace {

constexpr int kFreeSlots = 20;

std::string Address(const void* object) {
    // Two digits a byte, plus six characters that fit either "(nil)" or the "0x" prefix, each with
    // its terminator. An 8-byte pointer gets 22 and needs at most 19.
    char text[2 * sizeof object + sizeof "(nil)"];
    std::snprintf(text, sizeof text, "%p", object);
    return text;
}

// Reads the key by its own type, because lua_tostring would turn a number key into a string in
// place and confuse the lua_next of VisitTable. The number 3 gives "[3]", the string "3" just "3".
std::string KeyName(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TSTRING: return lua_tostring(L, index);
        case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "[true]" : "[false]";
        case LUA_TNUMBER: {
            char text[32];
            std::snprintf(text, sizeof text, "[%lg]", lua_tonumber(L, index));
            return text;
        }
        default: return std::string("[") + luaL_typename(L, index) + ":" + Address(lua_topointer(L, index)) + "]";
    }
}

/// Walks the object graph breadth first, so that a long chain of tables cannot overflow the native stack.
/// The objects still to visit wait in a script table at the top of the stack.
class GraphWalk {
public:
    explicit GraphWalk(lua_State* L) : mState(L) {
        luaL_checkstack(L, kFreeSlots, nullptr);
        lua_newtable(L);
        mQueue = lua_gettop(L);
    }

    void Run() {
        lua_pushvalue(mState, LUA_REGISTRYINDEX);
        Reach(nullptr, "[registry]");
        for (int next = 1; next <= mQueued; ++next) {
            const LuaStackGuard guard(mState);
            lua_rawgeti(mState, mQueue, next);
            const void* object = lua_topointer(mState, -1);
            std::string description = Visit(object);
            mObjects[object].description = std::move(description);
        }
    }

    void PushResult() const {
        lua_createtable(mState, 0, static_cast<int>(mObjects.size()));
        for (const auto& [address, object] : mObjects) {
            // Such an object can still appear as a holder in the texts of others.
            if (object.description.empty()) continue;
            std::string text = object.description + "\n";
            for (const auto& [holder, name] : object.holders) text += Address(holder) + " : " + name + "\n";
            PushLuaValue(mState, address);
            PushLuaValue(mState, text);
            lua_rawset(mState, -3);
        }
    }

private:
    struct Object {
        std::string description;  ///< Empty for an object that is left out.
        std::map<const void*, std::string> holders;
    };

    static bool IsObject(int type) {
        return type == LUA_TTABLE || type == LUA_TFUNCTION || type == LUA_TUSERDATA || type == LUA_TTHREAD;
    }

    /// Pops a value that `holder` holds under `name`.
    void Reach(const void* holder, std::string name) {
        if (IsObject(lua_type(mState, -1))) {
            const auto [entry, isNew] = mObjects.try_emplace(lua_topointer(mState, -1));
            // Keeps one name for each holder: if a table holds an object under both a and b, the
            // name met last stays.
            entry->second.holders[holder] = std::move(name);
            // Only the first meeting queues an object, so cycles end. lua_rawseti pops the value,
            // as lua_pop does on the other path.
            if (isNew) return lua_rawseti(mState, mQueue, ++mQueued);
        }
        lua_pop(mState, 1);
    }

    /// Reaches all that the object on top holds, and answers its description.
    std::string Visit(const void* object) {
        switch (lua_type(mState, -1)) {
            case LUA_TTABLE: return VisitTable(object);
            case LUA_TFUNCTION: return VisitFunction(object);
            case LUA_TTHREAD: return VisitCoroutine(object);
            default: return VisitUserData(object);
        }
    }

    std::string VisitTable(const void* table) {
        std::string mode;
        if (lua_getmetatable(mState, -1)) {
            lua_pushliteral(mState, "__mode");
            lua_rawget(mState, -2);
            mode = ToLuaText(mState, -1);
            lua_pop(mState, 1);
            Reach(table, "[metatable]");
        }
        // Weak references keep nothing alive, so they do not count as holding. With the mode "k"
        // only the values and the metatable are followed, with "kv" only the metatable.
        const bool holdsKeys = mode.find('k') == mode.npos;
        const bool holdsValues = mode.find('v') == mode.npos;

        for (lua_pushnil(mState); lua_next(mState, -2);) {
            if (holdsValues && IsObject(lua_type(mState, -1))) {
                Reach(table, KeyName(mState, -2));
            } else {
                lua_pop(mState, 1);
            }
            if (holdsKeys) {
                // Reach pops this copy; lua_next needs the key itself on top.
                lua_pushvalue(mState, -1);
                Reach(table, "[key]");
            }
        }
        return "table";
    }

    std::string VisitUserData(const void* userData) {
        if (lua_getmetatable(mState, -1)) Reach(userData, "[metatable]");
        lua_getfenv(mState, -1);
        Reach(userData, "[uservalue]");
        return "userdata";
    }

    std::string VisitFunction(const void* function) {
        lua_getfenv(mState, -1);
        Reach(function, "[environment]");
        int upvalues = 0;
        while (const char* name = lua_getupvalue(mState, -1, upvalues + 1)) {
            Reach(function, *name ? name : "[upvalue]");
            ++upvalues;
        }
        if (lua_iscfunction(mState, -1)) return upvalues > 0 ? "cfunction" : "";

        lua_Debug info;
        // The ">" pops the function, so the steps that look for it on top must come before.
        lua_getinfo(mState, ">S", &info);
        return std::string(info.short_src) + ":" + std::to_string(info.linedefined);
    }

    std::string VisitCoroutine(const void* address) {
        lua_State* coroutine = lua_tothread(mState, -1);
        std::string callStack;
        lua_Debug frame;
        // Level 0 of the running coroutine is the snapshot function itself, whose stack holds the
        // queue; starting at 1 keeps the walk's own values out. A coroutine without frames, such
        // as one not yet started, is just "thread".
        for (int level = coroutine == mState ? 1 : 0; lua_getstack(coroutine, level, &frame); ++level) {
            lua_getinfo(coroutine, "Sl", &frame);
            const std::string place = std::string(frame.short_src) + ":" + std::to_string(frame.currentline);
            callStack += frame.currentline >= 0 ? place + " " : frame.short_src;

            lua_checkstack(coroutine, 1);
            for (int i = 1; const char* name = lua_getlocal(coroutine, &frame, i); ++i) {
                // lua_getlocal pushes on the coroutine's stack, but Reach pops from the walk's. If
                // both are the same, the move does nothing and the value is already in place.
                lua_xmove(coroutine, mState, 1);
                Reach(address, name + (" : " + place));
            }
        }
        return callStack.empty() ? "thread" : callStack;
    }

    lua_State* mState;
    int mQueue = 0;
    int mQueued = 0;
    std::unordered_map<const void*, Object> mObjects;
};

int Snapshot(lua_State* L) {
    GraphWalk walk(L);
    walk.Run();
    walk.PushResult();
    return 1;
}

}  // namespace

int luaopen_snapshot(lua_State* L) {
    const bool isMain = lua_pushthread(L) == 1;
    if (!isMain) return luaL_error(L, "Must require in main thread");
    // Stores the coroutine pushed above in the registry, where the walk starts, so that its frames
    // and locals are found too.
    lua_setfield(L, LUA_REGISTRYINDEX, "mainthread");
    lua_register(L, "snapshot", Snapshot);
    return 0;
}

}  // namespace Zandrel
