/*
 * Posts SQL to `DBThreadHelper` against a database file and checks what the Lua handlers are told.
 * `Execute` and `Query` give every task a new listener, which appends its result to the Lua table
 * `heard`; `Heard` ticks the helper until enough have arrived, then returns and clears them. The
 * weak table `handlers` remembers the listeners without keeping them alive, so a reference that
 * was not released can be found. What really reached the disk is read by the separate `sqlite3`
 * program.
 */
#include <gtest/gtest.h>

#include "services/database/DBThreadHelper.h"
#include "support/platform/Eventually.h"
#include "support/platform/RunCommand.h"
#include "support/platform/TempDir.h"
#include "support/script/TestScripts.h"

namespace SqliteDataBase {
namespace {

class DatabaseThreads : public testing::Test {
protected:
    DatabaseThreads() {
        // `show` writes a table as its items in brackets, so one row with one column reads `[[x]]`
        // and no rows read `[]`. An error code follows after an exclamation mark: `[]!1`.
        mScripts.Run(R"(
            heard, handlers = {}, setmetatable({}, {__mode = "k"})
            local function show(value)
                if type(value) ~= "table" then return tostring(value) end
                for i = 1, #value do value[i] = show(value[i]) end
                return "[" .. table.concat(value, "|") .. "]"
            end
            function listener()
                local handler = function(result, failure)
                    heard[#heard + 1] = show(result) .. (failure and "!" .. failure or "")
                end
                handlers[handler] = true
                return handler
            end
        )");
    }

    void Execute(const std::string& sql, const std::string& values = "{}") {
        Post(&DBThreadHelper::PostTask, sql, values);
    }
    void Query(const std::string& sql, const std::string& values = "{}") {
        Post(&DBThreadHelper::PostQueryTask, sql, values);
    }

    // `values` is a Lua expression, so a test can also pass something that is no table. Its value
    // ends up on top of the stack, where `lua_gettop` gives its index. The assertion returns from
    // the function on failure, which is why this has to return void.
    template <class Operation>
    void Post(Operation operation, const std::string& sql, const std::string& values) {
        lua_State* L = mScripts.State();
        const Zandrel::LuaStackGuard guard(L);
        const int handler = mScripts.Handler("listener()");
        ASSERT_EQ(luaL_dostring(L, ("return " + values).c_str()), 0);
        (*mHelper.*operation)(L, sql, handler, lua_gettop(L));
    }

    /// Ticks until that many handlers have been called, and answers what they got.
    std::string Heard(int count) {
        // The wait also ends when more handlers than expected were called, and the surplus then
        // shows in the text.
        Eventually([&] {
            mHelper->OnTick(0);
            return std::stoi(mScripts.Run("return #heard")) >= count;
        });
        return mScripts.Run("local all = heard heard = {} return unpack(all)");
    }

    // The shell gets the statement in single quotes, so `sql` must not contain any.
    std::string AskShell(const std::string& sql) const {
        return RunCommand("sqlite3 " + mFile + " '" + sql + "'").output;
    }

    TempDir mFolder;
    const std::string mFile = mFolder.Path("game.db");
    TestScripts mScripts;
    // Declared last and so destroyed first, while the Lua state and the folder still exist. It is
    // optional so that a test can end it early.
    std::optional<DBThreadHelper> mHelper{std::in_place};
};

TEST_F(DatabaseThreads, ParametersAreBoundByTypeAndInOrder) {
    mHelper->Init(mFile);
    // A whole number within 32 bits is bound as an integer, others as real: -2^31 just fits, 2^31
    // does not. SQLite has no NaN and stores null. An empty table leaves the parameter unbound,
    // which also reads as null.
    const std::pair<const char*, const char*> cases[] = {
        {"'3'", "text|3"},
        {"1234567", "integer|1234567"},
        {"-2^31", "integer|-2147483648"},
        {"true", "integer|1"},
        {"false", "integer|0"},
        {"2^31", "real|2147483648"},
        {"3e10", "real|3e+10"},
        {"1234567.5", "real|1234567.5"},
        {"0.1 + 0.2", "real|0.30000000000000004"},
        {"-1 / 0", "real|-inf"},
        {"0 / 0", "null|"},
        {"", "null|"},
    };
    for (const auto& [value, expected] : cases) {
        Query("SELECT typeof(?1), ?1", std::string("{") + value + "}");
        EXPECT_EQ(Heard(1), std::string("[[") + expected + "]]") << value;
    }

    // Numeric keys are taken in ascending order, then the named one. The function under 2 is
    // skipped without leaving a gap, so `c` moves up to the second parameter.
    Query("SELECT ?, ?, ?, ?, ?", "{[4] = 'd', [3] = 'c', [2] = print, [1] = 'a', [5] = 'e', extra = 'z'}");
    Query("SELECT 9223372036854775807, x'41', ?", "{'a\\0b'}");
    EXPECT_EQ(Heard(2), std::string("[[a|c|d|e|z]] [[9223372036854775807||a") + '\0' + "b]]");
}

TEST_F(DatabaseThreads, EveryFailureReachesItsHandler) {
    mHelper->Init(mFolder.Path("no/such/folder.db"));
    Execute("SELECT 1");
    Query("SELECT 1");
    EXPECT_EQ(Heard(2), "1 []!1");

    mHelper->Init(mFile);
    // A second `Init` on an open helper changes nothing: the table is later found in the first
    // file.
    mHelper->Init(mFolder.Path("second.db"));
    Execute("CREATE TABLE t (id UNIQUE)");
    Query("SELECT * FROM t");
    Execute("INSERT INTO t VALUES (1)");
    Execute("INSERT INTO t VALUES (1)");
    Execute("SELECT * FROM t");
    Execute("NONSENSE");
    Query("SELECT * FROM missing");
    Execute("-- nothing");
    mHelper->UnInit();
    // Posted after the end, this fails with 1, while the eight tasks before it still get their own
    // answers: 101 for done, 100 for a row, 19 for a broken constraint.
    Execute("INSERT INTO t VALUES (2)");
    EXPECT_EQ(Heard(9), "101 [] 101 19 100 1 []!1 1 1");
    EXPECT_EQ(AskShell("SELECT * FROM t"), "1\n");
}

TEST_F(DatabaseThreads, DroppedAndCancelledTasksCallNothingAndNoHandlerIsKept) {
    Execute("SELECT 'before Init'");
    mHelper->Init(mFile);
    Execute("SELECT 'no table'", "7");
    // This query never ends by itself, so the tasks behind it run only if cancelling interrupts
    // it. The `CREATE TABLE` queued in between is no query and must survive.
    Query("WITH RECURSIVE endless(n) AS (VALUES (1) UNION ALL SELECT n FROM endless) SELECT n FROM endless");
    Execute("CREATE TABLE kept (id)");
    mHelper->CancelAllQueryTask();
    Query("SELECT name FROM sqlite_master WHERE name = 'kept'");
    EXPECT_EQ(Heard(2), "101 [[kept]]");
    // The keys are weak, so an empty table after a collection means that the references of dropped
    // and cancelled tasks were released too.
    EXPECT_EQ(mScripts.Run("collectgarbage() return next(handlers)"), "nil");
}

TEST_F(DatabaseThreads, QueuedWritesFinishAtShutdown) {
    mHelper->Init(mFile);
    Execute("BEGIN");
    Execute(
        "CREATE TABLE t AS WITH RECURSIVE c(n) AS (VALUES (1) UNION ALL SELECT n + 1 FROM c LIMIT 200000) SELECT n "
        "FROM c");
    for (int i = 0; i < 100; ++i) Execute("INSERT INTO t VALUES (0)");
    Execute("COMMIT");
    // Destroying the helper has to wait for the queue. Without the final `COMMIT` the shell would
    // not see the table; with it there are 200000 + 100 rows.
    mHelper.reset();
    EXPECT_EQ(AskShell("SELECT count(*) FROM t"), "200100\n");
    EXPECT_EQ(DBThreadHelper::GetInstance(), nullptr);
}

}  // namespace
}  // namespace SqliteDataBase
