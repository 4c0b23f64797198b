/*
 * Runs SQL with bound parameters on a connection and reports the outcome to a script function. Run
 * prepares, binds and steps, and leaves the code and the rows in the task; OnDone then pushes them
 * to the script engine. The two share these members without a lock, so Run must have ended before
 * OnDone begins.
 */
#include "services/database/Task.h"

#include <sqlite3.h>

#include <charconv>

#include "script/CLuaEngine.h"

namespace SqliteDataBase {
namespace {

/// The shortest text that reads back as the same number.
std::string ShortestText(double number) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room.
    char text[32];
    return {text, std::to_chars(text, std::end(text), number).ptr};
}

/// Blobs and nulls are empty.
std::string ColumnAsText(const Statement& statement, int column) {
    switch (statement.ColumnType(column)) {
        case SQLITE_INTEGER: return std::to_string(statement.ColumnInt(column));
        case SQLITE_FLOAT: return ShortestText(statement.ColumnFloat(column));
        case SQLITE_TEXT: return std::string(statement.ColumnText(column));
        default: return {};
    }
}

/// Pushes a list of texts, or a list of such lists, as a sequence.
template <class Element>
void PushSequence(lua_State* L, const std::vector<Element>& list) {
    lua_createtable(L, static_cast<int>(list.size()), 0);
    int index = 0;
    for (const Element& element : list) {
        if constexpr (std::is_same_v<Element, std::string>) {
            Zandrel::PushLuaValue(L, element);
        } else {
            // A list of rows calls this again for each row, which leaves one table on the stack as
            // a text would.
            PushSequence(L, element);
        }
        lua_rawseti(L, -2, ++index);
    }
}

}  // namespace

void Task::DoCallback() {
    // The task must be owned by a shared_ptr, or shared_from_this throws.
    if (mCallback) mCallback(shared_from_this());
}

std::shared_ptr<Statement> Task::Prepare(Connection& connection, const std::string& sql, const Parameters& parameters) {
    std::shared_ptr<Statement> statement = connection.GetStatement(sql);
    if (statement) {
        statement->DoParmaBind(parameters);
    } else {
        mErrorCode = connection.GetErrorCode();
    }
    return statement;
}

void SimpleSqlTask::Run(Connection& connection) {
    // A statement that ends without a row leaves SQLITE_DONE here, not SQLITE_OK, and the handler
    // gets that.
    if (const auto statement = Prepare(connection, mSql, mParameters)) mErrorCode = statement->Step();
}

void SimpleSqlTask::OnDone() const {
    Zandrel::CLuaEngine* scripts = Zandrel::GetScriptEngine();
    if (scripts && GetHandler() != 0) scripts->executeFunctionWithIntegerData(GetHandler(), mErrorCode);
}

void QueryTask::Run(Connection& connection) {
    const auto statement = Prepare(connection, mSql, mParameters);
    if (!statement) return;
    // Cancelling takes effect after the step under way; the row it gave is dropped and the code
    // stays SQLITE_ROW.
    while ((mErrorCode = statement->Step()) == SQLITE_ROW && !IsCanceled()) {
        // Counted here: the first step prepares again when another connection has changed the tables.
        std::vector<std::string>& row = mRows.emplace_back(statement->ColumnCount());
        for (int column = 0; column < std::ssize(row); ++column) row[column] = ColumnAsText(*statement, column);
    }
}

void QueryTask::OnDone() const {
    Zandrel::CLuaEngine* scripts = Zandrel::GetScriptEngine();
    if (!scripts || GetHandler() == 0) return;

    // Reading to the end gives SQLITE_DONE. After an error the rows read so far are still handed
    // over, with the code behind them.
    const bool hasFailed = mErrorCode != SQLITE_DONE;
    PushSequence(scripts->getLuaState(), mRows);
    if (hasFailed) scripts->pushIntegerToLuaStack(mErrorCode);
    // The number of arguments must match what was pushed above.
    scripts->executeFunctionByHandler(GetHandler(), hasFailed ? 2 : 1);
}

}  // namespace SqliteDataBase
