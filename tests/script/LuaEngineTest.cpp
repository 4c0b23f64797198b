/*
 * Drives the script engine with real Lua code and compares what comes back as numbers, text, log
 * lines and crash reports. The fixture's engine and its script helper work on one Lua state:
 * scripts are set up and read back through `mScripts.Run`, which answers results as one text
 * joined by spaces, while the calls under test go through `mEngine`. Handlers are numbers that
 * name a function in the Lua registry, so several tests watch what happens when such a number is
 * freed or reused. A test that pushes values itself has to pop them or hand them to a call,
 * because the fixture ends by checking that the stack is empty.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "script/BindingSupport.h"
#include "script/LuaFunctor.h"
#include "support/base/LogCapture.h"
#include "support/pfs/MountedRoot.h"
#include "support/script/TestScripts.h"

using testing::Contains;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using namespace Zandrel;

namespace {

class LuaEngine : public testing::Test {
protected:
    // The members are still alive while this body runs, so the state can be asked here.
    ~LuaEngine() override { EXPECT_EQ(lua_gettop(mScripts.State()), 0) << "a call has left values on the stack"; }

    LogCapture mLog;
    MountedRoot mRoot;
    TestScripts mScripts;
    // Bound to the engine inside `mScripts`, so it has to be declared after it.
    CLuaEngine& mEngine = mScripts.Engine();
};

// Fractions are cut off, not rounded: 12.7 gives 12. A string is not converted even if it looks
// like a number, so `'7'` gives 0, as do a table and no result. NaN needs its own treatment, since
// casting it to int is undefined in C++.
TEST_F(LuaEngine, ResultsBecomeIntegers) {
    const struct {
        const char* result;
        int answer;
    } cases[] = {{"12.7", 12}, {"-3", -3}, {"true", 1}, {"false", 0}, {"'7'", 0}, {"{}", 0}, {"", 0}, {"0/0", 0}};
    for (const auto& c : cases) {
        const int handler = mScripts.Handler(std::string("function() return ") + c.result + " end");
        EXPECT_EQ(mEngine.callHandler(handler), c.answer) << c.result;
    }
}

TEST_F(LuaEngine, ArgumentsArriveInOrderAndWhole) {
    mScripts.Run("function take(a, b, c, d) seen = table.concat({a, tostring(b), #c, type(d)}, ' ') end");
    // 2^40 does not fit 32 bits, so a narrowed argument would show. The explicit length 3 keeps
    // the zero byte, which would otherwise end the string after one character.
    mEngine.callGlobal("take", 1LL << 40, true, std::string("a\0b", 3), this);
    EXPECT_EQ(mScripts.Run("return seen"), "1099511627776 true 3 userdata");
}

TEST_F(LuaEngine, ANameIsLookedUpOnce) {
    mScripts.Run("a = {b = {c = function() return 1 end}}");
    EXPECT_EQ(mEngine.callGlobal("a.b.c"), 1);
    // Replacing the function in its table does not reach the engine, which still calls the one it
    // found first and answers 1, not 2.
    mScripts.Run("a.b.c = function() return 2 end");
    EXPECT_EQ(mEngine.callGlobal("a.b.c"), 1);
}

TEST_F(LuaEngine, AFailedLookupSaysWhyAndCallsNothing) {
    // With this metatable, reading an undefined global raises an error. The lookup of `x.y` must
    // still end in its ordinary message, and `a.b.c.d` must stop at `b`, which is 5, before it
    // gets to `c`.
    mScripts.Run("a = {b = 5, t = {}}  setmetatable(_G, {__index = function(_, k) error('undefined ' .. k) end})");
    const struct {
        const char* name;
        const char* logged;
    } cases[] = {
        {"x.y", "'x.y' as first part is not a table"},
        {"a.b.c.d", "'a.b.c.d' as part #2 (b) is not a table"},
        {"a.t.", "'a.t.' does not represent a Lua function"},
        {"a", "'a' does not represent a Lua function"},
    };
    for (const auto& c : cases) {
        // An argument that is a function must not be taken for the callee.
        lua_getglobal(mScripts.State(), "error");
        // The 1 says that one argument lies on the stack. The engine has to drop it even though
        // nothing is called, or the fixture's check at the end fails.
        EXPECT_EQ(mEngine.executeGlobalFunction(c.name, 1), 0);
        EXPECT_TRUE(mLog.Contains(c.logged)) << c.name;
        EXPECT_EQ(mScripts.CrashReports().back(),
                  std::string("[LUA ERROR] name ") + c.name + " does not represent a Lua function");
    }
    EXPECT_EQ(mEngine.callHandler(4242, 1, 2), 0);
    EXPECT_TRUE(mLog.Contains("[LUA ERROR] function refid 4242 does not reference a Lua function"));
}

// What a handler holds is checked before the call: a callable table is not a function, and a function that lets its
// own handler go before it fails, the reference then taken for an object, still has its own error reported.
TEST_F(LuaEngine, AHandlerCallsOnlyAFunctionAndReportsWhatItRaised) {
    lua_State* L = mScripts.State();
    // Had the engine gone through `__call`, `called` would be true and the answer 7.
    mScripts.Run("called = false  callable = setmetatable({}, {__call = function() called = true return 7 end})");
    lua_getglobal(L, "callable");
    const int table = luaL_ref(L, LUA_REGISTRYINDEX);
    EXPECT_EQ(mEngine.callHandler(table, 1), 0);
    EXPECT_EQ(mScripts.Run("return called"), "false");
    EXPECT_THAT(mScripts.CrashReports(), ElementsAre("[LUA ERROR] function refid " + std::to_string(table) +
                                                     " does not reference a Lua function"));

    lua_register(L, "release", [](lua_State* state) {
        GetScriptEngine()->removeLuaHandler(static_cast<int>(luaL_checkinteger(state, 1)));
        // `luaL_ref` hands out the number freed last, so the new table now sits under the
        // handler's own number. Looking at that reference after the failure would find a table
        // instead of the function that failed.
        lua_newtable(state);
        luaL_ref(state, LUA_REGISTRYINDEX);
        return 0;
    });
    const int handler = mScripts.Handler("function(self) release(self) error('gone, and failing') end");
    // The number is passed twice: as the handler to call and as the argument that the script
    // releases.
    EXPECT_EQ(mEngine.callHandler(handler, handler), 0);
    EXPECT_THAT(mScripts.CrashReports(), Contains(ContainsRegex("gone, and failing\nstack traceback:")));
}

TEST_F(LuaEngine, ANestedCallLeavesItsCallersArgumentsAlone) {
    lua_register(mScripts.State(), "native", [](lua_State* L) {
        CallScript("fails", 1, 2);
        CallScript("missing", 3);
        CallScript("type", 4);
        // Whatever is on the stack is returned, so a value left behind by a nested call would
        // lengthen the answer and a lost argument would shorten it. The three calls cover an error
        // that is not a string, a name that does not exist and a call that succeeds.
        return lua_gettop(L);
    });
    EXPECT_EQ(mScripts.Run("function fails() error({}) end  return native('a', 'b')"), "a b");
}

TEST_F(LuaEngine, NativeExceptionsKeepTheirText) {
    // The percent signs would be mangled if the text were ever used as a format string.
    lua_register(mScripts.State(), "standard", [](lua_State*) -> int { throw std::runtime_error("100% %s lost"); });
    // An int is not a `std::exception`, so there is no text to pass on and the report can just say
    // that it was unknown.
    lua_register(mScripts.State(), "unknown", [](lua_State*) -> int { throw 5; });
    EXPECT_EQ(mScripts.Run("return pcall(standard)"), "false 100% %s lost");

    mEngine.callGlobal("error", "a script's own");
    const int handler = mScripts.Handler("function() standard() end");
    mEngine.callHandler(handler);
    mEngine.callGlobal("unknown");
    EXPECT_THAT(mScripts.CrashReports(),
                ElementsAre(StartsWith("[LUA ERROR] a script's own"),
                            StartsWith("[LUA ERROR] lua_pcall(" + std::to_string(handler) +
                                       ") catch C++ exception: 100% %s lost\nstack traceback:"),
                            "[LUA ERROR] lua_pcall catch C++ unknown exception."));

    mRoot.Write("/video/throws.lua", "standard()");
    // The exception has to become a status here as well, instead of leaving the engine.
    EXPECT_NE(mEngine.executeScriptFile("throws.lua"), 0);
}

TEST_F(LuaEngine, ScriptFilesAnswerHowTheyEnded) {
    mRoot.Write("/video/good.lua", "ran = true");
    mRoot.Write("/video/syntax.lua", "if");
    mRoot.Write("/video/fails.lua", "error('no')");
    // The file was written as `good.lua`, so the name is found whatever its case.
    EXPECT_EQ(mEngine.executeScriptFile("Good.lua"), 0);
    EXPECT_EQ(mScripts.Run("return ran"), "true");
    EXPECT_EQ(mEngine.executeScriptFile("missing.lua"), -1);
    EXPECT_EQ(mEngine.executeScriptFile("syntax.lua"), LUA_ERRSYNTAX);
    EXPECT_EQ(mEngine.executeScriptFile("fails.lua"), LUA_ERRRUN);
    // A string that does not compile answers 1, unlike a file, which answers Lua's own status.
    EXPECT_EQ(mEngine.executeString("if"), 1);

    EXPECT_THAT(mScripts.Run("require 'Syntax'"), HasSubstr("Syntax.lua"));
    EXPECT_THAT(mScripts.Run("require 'missing'"), HasSubstr("module 'missing' not found"));
}

TEST_F(LuaEngine, ASnapshotShowsWhoHoldsANewObject) {
    // `describe` finds an object in the snapshot by its printed address and gives nil if it is
    // absent. The chain of 50000 nested tables would exhaust the stack of a walk that recursed
    // once per level.
    mScripts.Run(R"(
        function describe(object)
            for address, text in pairs(snapshot()) do
                if ("%p"):format(address) == ("%p"):format(object) then return text end
            end
        end
        weak = setmetatable({}, {__mode = "v"})
        chain = {}
        for i = 1, 50000 do chain = {chain} end
    )");
    // The object is held by a global and under the key 2.5 of another table. The weak table refers
    // to it too, but does not keep it alive, so its key `x` must not be listed.
    EXPECT_THAT(mScripts.Run("leak = {} local t = {[2.5] = leak} holder = t weak.x = leak return describe(leak)"),
                testing::AllOf(StartsWith("table\n"), HasSubstr(" : leak\n"), HasSubstr(" : [2.5]\n"),
                               ContainsRegex("object : [^\n]*:3\n"), testing::Not(HasSubstr(" : x\n"))));
    EXPECT_THAT(mScripts.Run("local secret = {} function keeper() return secret end return describe(secret)"),
                HasSubstr(" : secret\n"));
    EXPECT_THAT(mScripts.Run("return describe(describe)"), ContainsRegex("^[^\n]*:2\n"));
}

TEST_F(LuaEngine, AnObjectRemovedByItsIdIsDeadToTheScripts) {
    lua_State* L = mScripts.State();
    tolua_open(L);
    tolua_usertype(L, "Thing");
    int thing = 0;
    int id = 0;
    ASSERT_EQ(tolua_pushusertype_object(L, 7, &id, &thing, "Thing"), 0);
    EXPECT_EQ(tolua_tousertype(L, -1, nullptr), &thing);

    EXPECT_EQ(tolua_remove_object_by_refid(L, 8), -2);
    EXPECT_EQ(tolua_remove_object_by_refid(L, id), 0);
    // The userdata is still on the stack, as it could be in a script's variable, but it no longer
    // leads to the object. Removing the id again then answers -2, like an unknown id.
    EXPECT_EQ(tolua_tousertype(L, -1, nullptr), nullptr);
    EXPECT_EQ(tolua_remove_object_by_refid(L, id), -2);
    lua_pop(L, 1);
}

TEST_F(LuaEngine, AFunctorReleasesItsReferenceOnce) {
    const int handler = mScripts.Handler("function() return 1 end");
    {
        // Both objects hold the same number and end with this block, but `original` has given up
        // its claim, which leaves the release to `copy`.
        LuaFunctor original(mScripts.State(), handler, LuaFunctor::kNoReference);
        const LuaFunctor copy(original);
        original.invalidateLuaRefs();
    }
    EXPECT_EQ(mEngine.callHandler(handler), 0);
    // Freeing a reference twice makes the registry's free list point to itself, and two new
    // references would then get the same number.
    EXPECT_NE(mScripts.Handler("print"), mScripts.Handler("print")) << "the reference was freed twice";
}

}  // namespace
