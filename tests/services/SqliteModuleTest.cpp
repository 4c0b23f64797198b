/*
 * Runs small Lua chunks against the `sqlite3` script module and compares the text they produce.
 * `Run` puts a prologue before each chunk that opens a database in memory with two rows, prepares
 * the statement `s` and defines `see`, which collects values; the collected values are returned
 * together. A script error comes back through `Run` as text too, so the misuse cases simply look
 * for its message. The last test is about lifetimes: databases and statements that are closed or
 * collected in an unusual order.
 */
#include "services/database/SqliteModule.h"

#include <gmock/gmock.h>

#include "support/script/TestScripts.h"

using testing::HasSubstr;

namespace {

class SqliteModule : public testing::Test {
protected:
    // Opens the module in a protected call, which leaves nothing on the stack.
    SqliteModule() { lua_cpcall(mScripts.State(), luaopen_lsqlite3, nullptr); }

    /// Runs with a fresh database `db`, and `s`, a statement that selects its two rows.
    std::string Run(const std::string& chunk) const {
        // The second row has a fractional id and a null name, so both kinds of value pass through
        // every way of reading. `see` counts with `select("#", ...)` because nil values would be
        // lost at the end of a table, and the extra parentheses cut `select` down to one value.
        return mScripts.Run(R"(
            local db = sqlite3.open_memory()
            assert(db:exec("CREATE TABLE t (id UNIQUE, name); INSERT INTO t VALUES (1, 'a'), (2.5, NULL); ") == sqlite3.OK)
            local s = db:prepare("SELECT * FROM t")
            local seen = {}
            local function see(...) for i = 1, select("#", ...) do seen[#seen + 1] = tostring((select(i, ...))) end end
        )" + chunk + " return unpack(seen)");
    }

    TestScripts mScripts;
};

// Numbers have to keep their kind and value: 2^40 is bound as an integer although Lua holds it as
// a double, and 9007199254740993, which is 2^53 + 1 and has no exact double, must still arrive
// with its last digit.
TEST_F(SqliteModule, OperationsAnswerWhatScriptsExpect) {
    // Columns are counted from 0 in `get_value` and `get_name`, but the tables from `get_values`
    // and `get_names` start at 1 as usual in Lua. Of the status codes, 100 means that a row is
    // ready and 0 that all went well. Closing the database also finalizes its statements, so
    // `s:isopen()` is false afterwards.
    const std::pair<const char*, const char*> cases[] = {
        {"for row in db:rows('SELECT * FROM t') do see(row[1], row[2]) end", "1 a 2.5 nil"},
        {"for row in db:nrows('SELECT * FROM t') do see(row.id, row.name) end", "1 a 2.5 nil"},
        {"for id, name in db:urows('SELECT * FROM t') do see(id, name) end", "1 a 2.5 nil"},
        {"for r in s:rows() do see(r[1]) end for r in s:nrows() do see(r.id) end for id in s:urows() do see(id) end",
         "1 2.5 1 2.5 1 2.5"},
        {"see(s:step(), s:get_value(1), s:get_values()[1], s:get_named_values().name, s:get_uvalues())",
         "100 a 1 a 1 a"},
        {"see(s:columns(), s:get_name(0), s:get_names()[2], s:get_unames())", "2 id name id name"},
        {"see(s:step(), s:reset(), s:step(), s:step(), s:step() == sqlite3.DONE, s:finalize(), s:isopen())",
         "100 0 100 100 true 0 false"},
        {"see(db:changes(), db:last_insert_rowid(), db:isopen(), db:close(), db:isopen(), s:isopen())",
         "2 2 true 0 false false"},
        {"see(db:exec('INSERT INTO t VALUES (1, 1); DROP TABLE t') == sqlite3.CONSTRAINT, db:errcode(), db:errmsg())",
         "true 19 UNIQUE constraint failed: t.id"},
        {"see(db:exec('NONSENSE'), db:prepare('NONSENSE'))", "1 nil 1"},
        {"see(select(2, db:prepare('SELECT 1;rest')))", "rest"},
        {"see(sqlite3.open('/no/such/folder.db'))", "nil 14 unable to open database file"},
        {"see(db:exec('SELECT * FROM t', function(data, n, v, names) see(data, n, v[2], names[2]) return 0 end, 'x'))",
         "x 2 a name x 2 nil name 0"},
        {"see(db:exec('SELECT * FROM t', function() see('once') return 1 end) == sqlite3.ABORT)", "once true"},
        {"s = db:prepare('SELECT typeof(?1), typeof(?2), typeof(?3), ?4, typeof(?5), ?1')"
         "s:bind_values(2^40, 0.5, nil, true, '') s:step() see(s:get_uvalues())",
         "integer real null 1 text 1099511627776"},
        {"s = db:prepare('SELECT ?, :b, $c') s:bind_names({'a', b = \"it's\", c = 3}) s:step()"
         "see(s:bind_parameter_count(), s:bind_parameter_name(1), s:bind_parameter_name(2), s:get_uvalues())",
         "3 nil :b a it's 3"},
        {"s = db:prepare('SELECT typeof(?1), ?1, ?2') s:bind_blob(1, 'a\\0b') s:bind(2, 'c\\0') s:step()"
         "see(s:get_value(0), #s:get_value(1), #s:get_value(2))",
         "blob 3 2"},
        {"for n in db:urows('SELECT 9007199254740993') do see(n) end", "9007199254740993"},
    };
    for (const auto& [chunk, expected] : cases) EXPECT_EQ(Run(chunk), expected) << chunk;
}

TEST_F(SqliteModule, MisuseIsAScriptError) {
    // Errors surface at different moments: a missing table when `rows` prepares the statement, a
    // broken constraint when the loop first steps it. Closing the database inside a loop finalizes
    // the iterator's statement, so the next step raises. The test statement has two columns and no
    // parameters, hence column 2 and parameter 1 are out of range.
    const std::pair<const char*, const char*> cases[] = {
        {"db:close() db:exec('SELECT 1')", "the database is closed"},
        {"db:close() s:step()", "the statement is finalized"},
        {"for row in db:rows('SELECT * FROM t') do db:close() end", "the statement is finalized"},
        {"db:rows('SELECT * FROM missing')", "no such table: missing"},
        {"for row in db:rows('INSERT INTO t VALUES (1, 1)') do end", "UNIQUE constraint failed"},
        {"s:get_values()", "not on a row"},
        {"s:step() s:get_value(2)", "out of range"},
        {"s:bind(1, 'x')", "out of range"},
        {"s:bind_values(1)", "1 values for 0 parameters"},
        {"db:prepare('SELECT ?'):bind(1, {})", "cannot be a table"},
        {"s.step(db)", "sqlite3 statement expected"},
    };
    for (const auto& [chunk, expected] : cases) EXPECT_THAT(Run(chunk), HasSubstr(expected)) << chunk;
}

TEST_F(SqliteModule, ObjectsMayGoInAnyOrder) {
    // The script drops its database while the statement is still in use; stepping must go on and
    // give a row. The second collection frees what the first one only finalized.
    EXPECT_EQ(Run("db = nil collectgarbage() collectgarbage() see(s:step())"), "100");
    EXPECT_EQ(Run("s = nil collectgarbage() see(db:close(), db:close())"), "0 0");
    // The callback closes the database under the running `exec`, which has to stop with 4,
    // SQLite's abort code, and not go on to the second statement.
    EXPECT_EQ(Run("see(db:exec('SELECT * FROM t; SELECT 1', function() db:close() end))"), "4");
    // The error passes through `exec` unchanged, and level 0 adds no position to it. Dropping the
    // table afterwards succeeds only if the interrupted select was finalized, since SQLite refuses
    // to drop a table while a statement is reading.
    EXPECT_EQ(
        Run("see(pcall(db.exec, db, 'SELECT * FROM t', function() error('no', 0) end)) see(db:exec('DROP TABLE t'))"),
        "false no 0");
}

}  // namespace
