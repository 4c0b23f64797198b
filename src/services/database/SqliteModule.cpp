/*
 * Lets Lua scripts open SQLite databases, bind and step statements and read rows, through user
 * data whose metatables hold the methods. A statement points to its database and the database
 * lists its open statements, so that closing either one leaves the other consistent. The methods
 * turn the object at stack index 1 into a handle, or raise a script error, before they ask SQLite.
 * Binding and exec answer result codes, whereas a failing `for` loop raises an error. A script
 * prepares, binds, steps and then reads columns, in that order.
 */
#include "services/database/SqliteModule.h"

#include <sqlite3.h>

#include <cmath>
#include <set>
#include <utility>

#include "script/LuaStack.h"

namespace {

using Zandrel::PushLuaValue;

constexpr const char* kDatabaseType = "sqlite3 database";
constexpr const char* kStatementType = "sqlite3 statement";

/// Up to here every integer is a script number.
constexpr int64_t kLargestExactInteger = int64_t{1} << 53;

// Both objects live in user data. A closed one owns nothing, so the collector only has to close them.

struct Statement;

struct Database {
    sqlite3* handle = nullptr;
    std::set<Statement*> statements;  ///< Those that are open.
};

struct Statement {
    Database* database = nullptr;    ///< Null once finalized.
    sqlite3_stmt* handle = nullptr;  ///< Null too for SQL that holds no statement.
    bool endsWithLoop = false;       ///< Made for one `for` loop.
};

// Can be called twice: both fields are cleared as they are read, and sqlite3_finalize takes null
// and answers SQLITE_OK. For a statement whose last step failed it answers that step's error code.
int Finalize(Statement& statement) {
    if (statement.database) std::exchange(statement.database, nullptr)->statements.erase(&statement);
    return sqlite3_finalize(std::exchange(statement.handle, nullptr));
}

// Statements go first, because sqlite3_close answers SQLITE_BUSY and keeps the connection while
// one is left. Each turn takes the first one anew, since Finalize erases it from the set. The
// collector may take a database and its statements in either order, as a second close finds only
// nulls.
int Close(Database& database) {
    while (!database.statements.empty()) Finalize(**database.statements.begin());
    return sqlite3_close(std::exchange(database.handle, nullptr));
}

// SQL made only of blanks or a comment prepares to a null handle. It counts as done at once, where
// sqlite3_step would answer SQLITE_MISUSE.
int Step(const Statement& statement) {
    return statement.handle ? sqlite3_step(statement.handle) : SQLITE_DONE;
}

// ---- Arguments and results

template <class... Values>
int Answer(lua_State* L, const Values&... values) {
    (PushLuaValue(L, values), ...);
    // Lua wants to hear from a C function how many results lie on top of the stack, so callers can
    // return this count as it is.
    return sizeof...(Values);
}

template <class Object>
Object& PushNew(lua_State* L, const char* type) {
    // The memory from Lua is raw, so the object is constructed before the metatable brings in the
    // __gc that reads its fields.
    auto* object = new (lua_newuserdata(L, sizeof(Object))) Object;
    luaL_getmetatable(L, type);
    lua_setmetatable(L, -2);
    return *object;
}

// Takes a closed database too, as isopen and close need. A value of another type raises a script
// error.
Database& AnyDatabase(lua_State* L) {
    return *static_cast<Database*>(luaL_checkudata(L, 1, kDatabaseType));
}

Database& OpenDatabase(lua_State* L) {
    Database& database = AnyDatabase(L);
    luaL_argcheck(L, database.handle, 1, "the database is closed");
    return database;
}

Statement& AnyStatement(lua_State* L) {
    return *static_cast<Statement*>(luaL_checkudata(L, 1, kStatementType));
}

// Goes by `database` and not by `handle`, which is null in an open statement too when its SQL
// holds nothing to run.
Statement& OpenStatement(lua_State* L) {
    Statement& statement = AnyStatement(L);
    luaL_argcheck(L, statement.database, 1, "the statement is finalized");
    return statement;
}

/// The second argument, as a number from `first` of one of `count` things.
int CheckPosition(lua_State* L, int first, int count) {
    const lua_Number position = luaL_checknumber(L, 2);
    // Compared before the cast, so that NaN and huge numbers are refused while they are still
    // floating point. With `first` 1 and `count` 3, the numbers from 1 to below 4 pass; with
    // `count` 0 none does.
    luaL_argcheck(L, position >= first && position < first + count, 2, "index out of range");
    return static_cast<int>(position);
}

// ---- Reading rows

/// Pushes one thing about a column.
using ColumnPusher = void (*)(lua_State* L, sqlite3_stmt* statement, int column);

void PushName(lua_State* L, sqlite3_stmt* statement, int column) {
    lua_pushstring(L, sqlite3_column_name(statement, column));
}

void PushText(lua_State* L, sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) return lua_pushnil(L);
    // Asked for before the size, because reading a number this way converts it to text and only
    // then is its length known. An empty blob gives a null pointer, hence the "" below.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    lua_pushlstring(L, bytes ? bytes : "", sqlite3_column_bytes(statement, column));
}

/// As its digits when a number would round it.
void PushInteger(lua_State* L, int64_t integer) {
    // 9007199254740992 still goes as a number, but 9007199254740993 goes as text, since a double
    // would round it to the former.
    if (integer >= -kLargestExactInteger && integer <= kLargestExactInteger) return PushLuaValue(L, integer);
    PushLuaValue(L, std::to_string(integer));
}

void PushValue(lua_State* L, sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: return PushInteger(L, sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT: return PushLuaValue(L, sqlite3_column_double(statement, column));
        // Text, blobs and nulls: the first two both become Lua strings, the last nil.
        default: return PushText(L, statement, column);
    }
}

// The three shapes of a row. Each answers how many values it has pushed. They read the handle anew for each column:
// any allocation may run a finalizer of the scripts that closes the statement, and SQLite takes null.
using RowPusher = int (*)(lua_State* L, const Statement& statement);

template <ColumnPusher push>
int PushList(lua_State* L, const Statement& statement) {
    lua_newtable(L);
    for (int column = 0; column < sqlite3_column_count(statement.handle); ++column) {
        push(L, statement.handle, column);
        // SQLite counts columns from 0 and Lua lists from 1. A null column leaves a hole, so the
        // length operator need not give the number of columns.
        lua_rawseti(L, -2, column + 1);
    }
    return 1;
}

template <ColumnPusher push>
int PushUnpacked(lua_State* L, const Statement& statement) {
    const int count = sqlite3_column_count(statement.handle);
    // Lua promises a C function only 20 free slots, and here all the columns lie on the stack at
    // once.
    luaL_checkstack(L, count, "too many columns");
    for (int column = 0; column < count; ++column) push(L, statement.handle, column);
    return count;
}

int PushNamedValues(lua_State* L, const Statement& statement) {
    lua_newtable(L);
    for (int column = 0; column < sqlite3_column_count(statement.handle); ++column) {
        PushName(L, statement.handle, column);
        PushValue(L, statement.handle, column);
        // Of two columns with the same name the later one wins: "SELECT 1 AS a, 2 AS a" gives {a =
        // 2}. A null column leaves no field.
        lua_rawset(L, -3);
    }
    return 1;
}

template <RowPusher push>
int GetNames(lua_State* L) {
    // Needs no row, as the names are known once the statement is prepared.
    return push(L, OpenStatement(L));
}

template <RowPusher push>
int GetValues(lua_State* L) {
    const Statement& statement = OpenStatement(L);
    // sqlite3_data_count is 0 unless the last step gave a row, and only then may column values be
    // read.
    luaL_argcheck(L, sqlite3_data_count(statement.handle) > 0, 1, "the statement is not on a row");
    return push(L, statement);
}

/// `countColumns` says which columns there are to ask about.
template <ColumnPusher push, int (*countColumns)(sqlite3_stmt*)>
int GetColumn(lua_State* L) {
    sqlite3_stmt* statement = OpenStatement(L).handle;
    // Columns count from 0 here. For values `countColumns` is sqlite3_data_count, so off a row the
    // count is 0 and each index is refused; names can be asked for at any time.
    push(L, statement, CheckPosition(L, 0, countColumns(statement)));
    return 1;
}

/// One turn of a `for` loop over a statement. At the end the statement is ready to run again.
template <RowPusher push>
int NextRow(lua_State* L) {
    Statement& statement = OpenStatement(L);
    const int code = Step(statement);
    if (code == SQLITE_ROW) return push(L, statement);

    // Read now, because Finalize clears the statement's pointer to its database and the message is
    // needed afterwards.
    sqlite3* database = statement.database->handle;
    // Both calls leave the failed step's error on the connection, so the message below is still
    // that of the step.
    statement.endsWithLoop ? Finalize(statement) : sqlite3_reset(statement.handle);
    return code == SQLITE_DONE ? 0 : luaL_error(L, "%s", sqlite3_errmsg(database));
}

template <RowPusher push>
int StatementRows(lua_State* L) {
    // Raises the error for a finalized statement here rather than at the first turn. The statement
    // is not reset, so the loop goes on from wherever it stands.
    OpenStatement(L);
    lua_pushcfunction(L, NextRow<push>);
    // Lua passes this second value to NextRow on each turn, which makes the statement its argument
    // 1.
    lua_pushvalue(L, 1);
    return 2;
}

// ---- Binding parameters

int BindNumber(sqlite3_stmt* statement, int position, double number) {
    // 3.0 is bound as the integer 3, while 2.5 and 1e300 stay doubles. The range test also keeps
    // infinity and NaN away from the cast to int64_t.
    const bool isInteger = std::abs(number) <= kLargestExactInteger && number == std::trunc(number);
    return isInteger ? sqlite3_bind_int64(statement, position, static_cast<int64_t>(number))
                     : sqlite3_bind_double(statement, position, number);
}

int BindValue(lua_State* L, sqlite3_stmt* statement, int position, int index) {
    switch (lua_type(L, index)) {
        // A missing argument binds null just as nil does, so bind(1) clears parameter 1.
        case LUA_TNONE:
        case LUA_TNIL: return sqlite3_bind_null(statement, position);
        case LUA_TBOOLEAN: return sqlite3_bind_int(statement, position, lua_toboolean(L, index));
        case LUA_TNUMBER: return BindNumber(statement, position, lua_tonumber(L, index));
        case LUA_TSTRING: {
            const std::string_view text = Zandrel::ToLuaText(L, index);
            // SQLITE_TRANSIENT makes SQLite copy the text during the call. Lua may collect the
            // string as soon as it leaves the stack, long before the statement is stepped.
            return sqlite3_bind_text64(statement, position, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        // Raises an error instead of answering a code. Parameters bound before this one keep their
        // new values.
        default: return luaL_error(L, "parameter %d cannot be a %s", position, luaL_typename(L, index));
    }
}

int CheckParameter(lua_State* L, sqlite3_stmt* statement) {
    // Parameters count from 1, and SQLite answers the largest number in use: for SQL with only
    // "?5", the positions 1 to 5 pass.
    return CheckPosition(L, 1, sqlite3_bind_parameter_count(statement));
}

int Bind(lua_State* L) {
    sqlite3_stmt* statement = OpenStatement(L).handle;
    return Answer(L, BindValue(L, statement, CheckParameter(L, statement), 3));
}

int BindBlob(lua_State* L) {
    size_t size = 0;
    // The same Lua string that bind stores as text is stored as a blob here. Its length comes from
    // Lua, so zero bytes inside it are kept.
    const char* bytes = luaL_checklstring(L, 3, &size);
    sqlite3_stmt* statement = OpenStatement(L).handle;
    return Answer(L, sqlite3_bind_blob64(statement, CheckParameter(L, statement), bytes, size, SQLITE_TRANSIENT));
}

int BindValues(lua_State* L) {
    sqlite3_stmt* statement = OpenStatement(L).handle;
    const int count = sqlite3_bind_parameter_count(statement);
    // The statement itself is argument 1 and is not counted. A trailing nil is, so bind_values(1,
    // nil) fits two parameters.
    if (lua_gettop(L) - 1 != count) return luaL_error(L, "%d values for %d parameters", lua_gettop(L) - 1, count);

    int code = SQLITE_OK;
    for (int position = 1; position <= count && code == SQLITE_OK; ++position) {
        // Parameter 1 lies at stack index 2, behind the statement.
        code = BindValue(L, statement, position, position + 1);
    }
    return Answer(L, code);
}

/// ":name", "$name" and "@name" take the table's field of that name, and "?" the element at its position.
int BindNames(lua_State* L) {
    const Statement& statement = OpenStatement(L);
    luaL_checktype(L, 2, LUA_TTABLE);

    int code = SQLITE_OK;
    // The count is read anew on each turn, since lua_gettable may run a metamethod that finalizes
    // the statement. SQLite then answers SQLITE_MISUSE to the bind, which ends the loop.
    for (int position = 1; position <= sqlite3_bind_parameter_count(statement.handle) && code == SQLITE_OK;
         ++position) {
        const char* name = sqlite3_bind_parameter_name(statement.handle, position);
        // ":id" looks up "id". A plain "?" has no name, so it looks up its position, and "?7"
        // looks up 7, which is its position too.
        name&& name[0] != '?' ? lua_pushstring(L, name + 1) : lua_pushinteger(L, position);
        // Heeds metatables. A field that is absent gives nil and so binds null.
        lua_gettable(L, 2);
        code = BindValue(L, statement.handle, position, -1);
        lua_pop(L, 1);
    }
    return Answer(L, code);
}

int GetParameterName(lua_State* L) {
    sqlite3_stmt* statement = OpenStatement(L).handle;
    // The name keeps its prefix, as in ":id", unlike the field that bind_names looks up.
    return Answer(L, sqlite3_bind_parameter_name(statement, CheckParameter(L, statement)));
}

// ---- Databases

int Open(lua_State* L, const char* path) {
    // Made before the connection is opened, so that the handle has an owner that the collector
    // will close.
    Database& database = PushNew<Database>(L, kDatabaseType);
    const int code = sqlite3_open(path, &database.handle);
    if (code == SQLITE_OK) return 1;

    lua_pushnil(L);
    // sqlite3_open usually leaves a handle even when it fails. The message belongs to it, so it is
    // pushed before Close, and the script gets nil, the code and the message.
    Answer(L, code, sqlite3_errmsg(database.handle));
    Close(database);
    return 3;
}

/// Pushes the first statement of `sql`, for the database at index 1, and moves `sql` past it.
/// When it does not prepare, what is pushed is of no use and the answer is null.
Statement* PushStatement(lua_State* L, const char*& sql) {
    Statement& statement = PushNew<Statement>(L, kStatementType);

    // The statement's environment keeps its database from being collected.
    lua_createtable(L, 1, 0);
    lua_pushvalue(L, 1);
    lua_rawseti(L, -2, 1);
    lua_setfenv(L, -2);

    // Checked after the allocations above, which may run a script's finalizer that closes the
    // database.
    Database& database = OpenDatabase(L);
    // For "A; B" this prepares A and leaves `sql` at " B". On failure `database` stays null, so
    // the pushed object counts as finalized.
    if (sqlite3_prepare_v2(database.handle, sql, -1, &statement.handle, &sql) != SQLITE_OK) return nullptr;
    statement.database = &database;
    // From here on Close finds the statement and finalizes it before the connection goes.
    database.statements.insert(&statement);
    return &statement;
}

int Prepare(lua_State* L) {
    const char* sql = luaL_checkstring(L, 2);
    // The script gets the statement and the SQL that follows it; the 1 counts the statement
    // already pushed.
    if (PushStatement(L, sql)) return 1 + Answer(L, sql);
    lua_pushnil(L);
    // The failed object lies below the nil and is not among the two results.
    return 1 + Answer(L, sqlite3_errcode(OpenDatabase(L).handle));
}

template <RowPusher push>
int DatabaseRows(lua_State* L) {
    const char* sql = luaL_checkstring(L, 2);
    // Pushed before the statement, because a `for` loop expects the iterator first and its state
    // second.
    lua_pushcfunction(L, NextRow<push>);
    Statement* statement = PushStatement(L, sql);
    if (!statement) return luaL_error(L, "%s", sqlite3_errmsg(OpenDatabase(L).handle));
    // NextRow finalizes it after the last row or an error. When the script breaks out of the loop,
    // it stays open until it is collected or the database is closed.
    statement->endsWithLoop = true;
    return 2;
}

// The arguments of exec after the database and the SQL.
constexpr int kRowCallback = 3;
// The last argument, so Execute trims or fills the stack to this height.
constexpr int kCallbackData = 4;

/// Shows a row to exec's callback, and answers whether to go on.
bool ReportRow(lua_State* L, Statement& statement) {
    // The callback gets the data, the number of columns, the values as texts and the names. The
    // count is passed because nulls leave holes in the list of values.
    lua_pushvalue(L, kRowCallback);
    lua_pushvalue(L, kCallbackData);
    lua_pushinteger(L, sqlite3_column_count(statement.handle));
    PushList<PushText>(L, statement);
    PushList<PushName>(L, statement);
    // A protected call, so that the statement can be finalized before the callback's error is
    // raised again.
    if (lua_pcall(L, 4, 1, 0) != 0) {
        Finalize(statement);  // Or it would hold its lock until it is collected.
        lua_error(L);
    }
    // A callback that returns nothing gives nil, which reads as 0 and goes on. Another number
    // stops the run.
    const bool wantsMore = lua_tonumber(L, -1) == 0;
    lua_pop(L, 1);
    // `database` is null when the callback has closed the database, which finalized this statement
    // as well.
    return wantsMore && statement.database;
}

int RunToEnd(lua_State* L, Statement& statement) {
    while (Step(statement) == SQLITE_ROW) {
        if (lua_isnil(L, kRowCallback) || ReportRow(L, statement)) continue;
        Finalize(statement);
        // The code that sqlite3_exec gives too when its callback asks to stop.
        return SQLITE_ABORT;
    }
    // Answers SQLITE_OK after the last row and the error code after a failed step, so the code
    // from Step need not be kept.
    return Finalize(statement);
}

/// Not sqlite3_exec: a callback must be free to fail, and to close the database.
int Execute(lua_State* L) {
    const Database& database = OpenDatabase(L);
    const char* sql = luaL_checkstring(L, 2);
    // Missing arguments become nil and surplus ones go, so the callback and its data have fixed
    // places and new values start at index 5.
    lua_settop(L, kCallbackData);
    if (!lua_isnil(L, kRowCallback)) luaL_checktype(L, kRowCallback, LUA_TFUNCTION);

    int code = SQLITE_OK;
    // Each turn moves `sql` past one statement. Blanks or a comment after the last one make a turn
    // that runs nothing.
    while (*sql != '\0' && code == SQLITE_OK) {
        Statement* statement = PushStatement(L, sql);
        code = statement ? RunToEnd(L, *statement) : sqlite3_errcode(database.handle);
        // Drops the statement's object, so that the stack does not grow with the number of
        // statements.
        lua_pop(L, 1);
    }
    return Answer(L, code);
}

int GetLastRowId(lua_State* L) {
    // Goes through PushInteger, so that a row id beyond 2^53 keeps its digits.
    PushInteger(L, sqlite3_last_insert_rowid(OpenDatabase(L).handle));
    return 1;
}

// ---- The module

/// A method that answers what an SQLite function says of the object.
template <auto function>
int AskDatabase(lua_State* L) {
    return Answer(L, function(OpenDatabase(L).handle));
}

template <auto function>
int AskStatement(lua_State* L) {
    // The handle is null for SQL that holds no statement; the three functions used with this
    // answer 0 then.
    return Answer(L, function(OpenStatement(L).handle));
}

constexpr luaL_Reg kFunctions[] = {
    {"open", [](lua_State* L) { return Open(L, luaL_checkstring(L, 1)); }},
    {"open_memory", [](lua_State* L) { return Open(L, ":memory:"); }},
    {},
};

// rows gives a row as a list, nrows as a table by column name and urows as separate values. The
// empty entry ends the array for luaL_register.
constexpr luaL_Reg kDatabaseMethods[] = {
    {"exec", Execute},
    {"prepare", Prepare},
    {"rows", DatabaseRows<PushList<PushValue>>},
    {"nrows", DatabaseRows<PushNamedValues>},
    {"urows", DatabaseRows<PushUnpacked<PushValue>>},
    {"errcode", AskDatabase<sqlite3_errcode>},
    {"errmsg", AskDatabase<sqlite3_errmsg>},
    {"changes", AskDatabase<sqlite3_changes>},
    {"last_insert_rowid", GetLastRowId},
    {"isopen", [](lua_State* L) { return Answer(L, AnyDatabase(L).handle != nullptr); }},
    {"close", [](lua_State* L) { return Answer(L, Close(AnyDatabase(L))); }},
    {},
};

constexpr luaL_Reg kStatementMethods[] = {
    {"bind", Bind},
    {"bind_blob", BindBlob},
    {"bind_values", BindValues},
    {"bind_names", BindNames},
    {"bind_parameter_count", AskStatement<sqlite3_bind_parameter_count>},
    {"bind_parameter_name", GetParameterName},
    {"step", [](lua_State* L) { return Answer(L, Step(OpenStatement(L))); }},
    {"reset", AskStatement<sqlite3_reset>},
    {"columns", AskStatement<sqlite3_column_count>},
    {"get_value", GetColumn<PushValue, sqlite3_data_count>},
    {"get_values", GetValues<PushList<PushValue>>},
    {"get_named_values", GetValues<PushNamedValues>},
    {"get_uvalues", GetValues<PushUnpacked<PushValue>>},
    {"get_name", GetColumn<PushName, sqlite3_column_count>},
    {"get_names", GetNames<PushList<PushName>>},
    {"get_unames", GetNames<PushUnpacked<PushName>>},
    {"rows", StatementRows<PushList<PushValue>>},
    {"nrows", StatementRows<PushNamedValues>},
    {"urows", StatementRows<PushUnpacked<PushValue>>},
    {"isopen", [](lua_State* L) { return Answer(L, AnyStatement(L).database != nullptr); }},
    {"finalize", [](lua_State* L) { return Answer(L, Finalize(AnyStatement(L))); }},
    {},
};

// CODE(BUSY) becomes {"BUSY", SQLITE_BUSY}, which scripts read as sqlite3.BUSY.
#define CODE(name) \
    { #name, SQLITE_##name }
constexpr std::pair<const char*, int> kResultCodes[] = {
    CODE(OK),       CODE(ERROR),      CODE(INTERNAL), CODE(PERM),      CODE(ABORT), CODE(BUSY),
    CODE(LOCKED),   CODE(NOMEM),      CODE(READONLY), CODE(INTERRUPT), CODE(IOERR), CODE(CORRUPT),
    CODE(NOTFOUND), CODE(FULL),       CODE(CANTOPEN), CODE(PROTOCOL),  CODE(EMPTY), CODE(SCHEMA),
    CODE(TOOBIG),   CODE(CONSTRAINT), CODE(MISMATCH), CODE(MISUSE),    CODE(NOLFS), CODE(AUTH),
    CODE(FORMAT),   CODE(RANGE),      CODE(NOTADB),   CODE(ROW),       CODE(DONE),
};
#undef CODE

/// `closer` names the method that the collector calls.
void RegisterType(lua_State* L, const char* type, const luaL_Reg* methods, const char* closer) {
    luaL_newmetatable(L, type);
    luaL_register(L, nullptr, methods);
    // `closer` must be among the methods just registered, or __gc would be set to nil and nothing
    // would be closed on collection.
    lua_getfield(L, -1, closer);
    lua_setfield(L, -2, "__gc");
    // The metatable serves as its own __index, so a method call on an object finds the functions
    // registered in it.
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
}

}  // namespace

int luaopen_lsqlite3(lua_State* L) {
    // PushNew looks the metatables up by these names, so both must exist before a script opens its
    // first database.
    RegisterType(L, kDatabaseType, kDatabaseMethods, "close");
    RegisterType(L, kStatementType, kStatementMethods, "finalize");

    luaL_register(L, "sqlite3", kFunctions);
    for (const auto& [name, code] : kResultCodes) {
        lua_pushinteger(L, code);
        lua_setfield(L, -2, name);
    }
    return 1;
}
