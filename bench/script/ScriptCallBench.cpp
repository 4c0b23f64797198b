#include "bench/support/Yardstick.h"
#include "support/script/TestScripts.h"

namespace {

constexpr int kCalls = 1000;

/// A tick handler through the script host, held as the application holds it, against a bare protected call of the
/// same function.
void ScriptHandlerCall(benchmark::State& state) {
    const TestScripts scripts;
    const int handler = scripts.Handler("function(now, delta) return now + delta end");
    Zandrel::CLuaEngine& engine = scripts.Engine();
    lua_State* L = scripts.State();
    CompareWithYardstick(
        state,
        [&] {
            for (int i = 0; i < kCalls; ++i) engine.callHandler(handler, i, 16);
        },
        [&] {
            for (int i = 0; i < kCalls; ++i) {
                lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
                lua_pushnumber(L, i);
                lua_pushnumber(L, 16);
                lua_pcall(L, 2, 1, 0);
                lua_pop(L, 1);
            }
        });
}
BENCHMARK(ScriptHandlerCall);

}  // namespace
