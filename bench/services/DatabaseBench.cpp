/*
 * Times a batch of SQLite inserts sent through the threaded helper with Lua handlers, against the
 * same statements run directly on the calling thread. Each round starts by dropping and recreating
 * the table inside its transaction, so rounds can repeat on one database file. The threaded side
 * posts everything first, then ticks the helper until the handlers' Lua counter catches up with
 * the number posted.
 */
#include <sqlite3.h>

#include "bench/support/Yardstick.h"
#include "services/database/DBThreadHelper.h"
#include "support/platform/TempDir.h"
#include "support/script/TestScripts.h"

namespace {

constexpr int kRows = 10'000;
constexpr const char* kName = "sword of the morning";
constexpr const char* kBefore[] = {"BEGIN", "DROP TABLE IF EXISTS bag",
                                   "CREATE TABLE bag (id INTEGER PRIMARY KEY, name TEXT, weight REAL)"};
constexpr const char* kInsert = "INSERT INTO bag VALUES (?, ?, ?)";

double Weight(int row) {
    return row + 0.5;
}

/// Posts as a script would, each statement with a table and a handler, and ticks until all handlers have run.
class ThreadedInserts {
public:
    explicit ThreadedInserts(const std::string& path) {
        mHelper.Init(path);
        // 101 is SQLITE_DONE; any other code fails the assert, so that statement is never counted.
        mScripts.Run("done = 0 function count(code) assert(code == 101) done = done + 1 end");
    }

    void operator()() {
        for (const char* sql : kBefore) Post(sql);
        for (int row = 0; row < kRows; ++row) Post(kInsert, row, kName, Weight(row));
        Post("COMMIT");
        // Neither count is reset between rounds: each adds 3 + 10,000 + 1 = 10,004 to both. The
        // crash report check ends the wait when a failed handler would leave the count short.
        while (Done() < mPosted && mScripts.CrashReports().empty()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            mHelper.OnTick(0);
        }
    }

private:
    template <class... Values>
    void Post(const char* sql, const Values&... values) {
        lua_State* L = mScripts.State();
        const Zandrel::LuaStackGuard guard(L);
        lua_createtable(L, sizeof...(Values), 0);
        // The fold runs left to right and increments first, so row 0 becomes {0, kName, 0.5} at
        // indices 1 to 3.
        [[maybe_unused]] int index = 0;
        ((Zandrel::PushLuaValue(L, values), lua_rawseti(L, -2, ++index)), ...);
        lua_getglobal(L, "count");
        // luaL_ref pops the function, leaving the table on top.
        mHelper.PostTask(L, sql, luaL_ref(L, LUA_REGISTRYINDEX), guard.Height() + 1);
        ++mPosted;
    }

    int Done() const { return std::stoi(mScripts.Run("return done")); }

    TestScripts mScripts;
    SqliteDataBase::DBThreadHelper mHelper;
    int mPosted = 0;
};

void InsertDirectly(sqlite3* database) {
    for (const char* sql : kBefore) sqlite3_exec(database, sql, nullptr, nullptr, nullptr);
    for (int row = 0; row < kRows; ++row) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database, kInsert, -1, &statement, nullptr);
        sqlite3_bind_int(statement, 1, row);
        // SQLITE_STATIC skips the copy, which is valid because kName outlives the statement.
        sqlite3_bind_text(statement, 2, kName, -1, SQLITE_STATIC);
        sqlite3_bind_double(statement, 3, Weight(row));
        sqlite3_step(statement);
        sqlite3_finalize(statement);
    }
    sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
}

/// 10,000 inserts in one transaction, from posting to the last handler, against the same statements on bare SQLite.
void DatabaseInserts(benchmark::State& state) {
    const TempDir folder;
    ThreadedInserts threaded(folder.Path("ours.db"));
    sqlite3* bare = nullptr;
    sqlite3_open(folder.Path("bare.db").c_str(), &bare);
    // Passed by reference, since the comparison takes its callables by value and the counts must
    // stay with this one object.
    CompareWithYardstick(state, std::ref(threaded), [&] { InsertDirectly(bare); });
    sqlite3_close(bare);
}
BENCHMARK(DatabaseInserts)->UseRealTime();

}  // namespace
