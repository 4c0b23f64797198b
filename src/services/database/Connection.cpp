/*
 * Wraps SQLite connections and prepared statements so that their handles are freed with their
 * owners. A Connection opens the file and prepares SQL into a shared Statement, which is then
 * bound, stepped and read, in that order. Calls without a handle answer fixed values and do not
 * reach SQLite.
 */
#include "services/database/Connection.h"

#include <sqlite3.h>

#include <charconv>

namespace SqliteDataBase {
namespace {

// In Step this differs from SQLITE_ROW and SQLITE_DONE, so a loop over rows ends at once.
constexpr int kNoStatement = SQLITE_ERROR;

/// Whether the whole text is such a number.
template <class Number>
bool Parse(std::string_view text, Number& number) {
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, number);
    // Both tests are needed: "12abc" parses as 12 but stops early, and "3000000000" is read to its
    // end but overflows an int.
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

Statement::~Statement() {
    sqlite3_finalize(mHandle);
}

// Must come before the first Step: SQLite refuses to bind a statement that has been stepped and
// not reset, and nothing here resets it.
void Statement::DoParmaBind(const Parameters& parameters) {
    if (!mHandle) return;
    int position = 0;
    for (const auto& [type, text] : parameters) {
        // Counts from 1 and also counts unknown types, so the later values keep their places: of
        // S, X, D the last goes to 3, and 2 reads as NULL.
        ++position;
        if (type == kTextParameter) {
            // SQLITE_TRANSIENT makes SQLite copy the text, so the parameters may go before the
            // first step.
            sqlite3_bind_text64(mHandle, position, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else if (type == kNumberParameter || type == kBooleanParameter) {
            BindNumber(position, text);
        }
    }
}

void Statement::BindNumber(int position, std::string_view text) {
    // The integer goes first, so "42" is not stored as a real. "2.5" and "3000000000" fall through
    // to double; a text that is neither leaves NULL.
    if (int integer = 0; Parse(text, integer)) {
        sqlite3_bind_int(mHandle, position, integer);
    } else if (double real = 0; Parse(text, real)) {
        sqlite3_bind_double(mHandle, position, real);
    }
}

int Statement::Step() {
    return mHandle ? sqlite3_step(mHandle) : kNoStatement;
}

int Statement::ColumnCount() const {
    return mHandle ? sqlite3_column_count(mHandle) : kNoStatement;
}

int Statement::ColumnType(int column) const {
    return mHandle ? sqlite3_column_type(mHandle, column) : kNoStatement;
}

int64_t Statement::ColumnInt(int column) const {
    return mHandle ? sqlite3_column_int64(mHandle, column) : kNoStatement;
}

double Statement::ColumnFloat(int column) const {
    return mHandle ? sqlite3_column_double(mHandle, column) : kNoStatement;
}

std::string_view Statement::ColumnText(int column) const {
    const unsigned char* text = mHandle ? sqlite3_column_text(mHandle, column) : nullptr;
    if (!text) return {};
    // The length is asked after the text, so it counts the bytes of the UTF-8 form.
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(mHandle, column))};
}

bool Connection::Open(const std::string& path) {
    if (IsOpen()) return false;
    // SQLite hands out a handle even when it fails.
    if (sqlite3_open(path.c_str(), &mHandle) != SQLITE_OK) Close();
    return IsOpen();
}

void Connection::Close() {
    // sqlite3_close_v2 accepts null, and puts off freeing the connection until its last statement
    // is finalized, so a Statement may outlive its Connection.
    sqlite3_close_v2(std::exchange(mHandle, nullptr));
}

void Connection::Execute(const std::string& sql) {
    if (IsOpen()) sqlite3_exec(mHandle, sql.c_str(), nullptr, nullptr, nullptr);
}

std::shared_ptr<Statement> Connection::GetStatement(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (!IsOpen() || sqlite3_prepare_v2(mHandle, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    // The handle is null here for SQL that is empty or only a comment, since SQLite prepares that
    // without error.
    return std::make_shared<Statement>(statement);
}

int Connection::GetErrorCode() const {
    return IsOpen() ? sqlite3_errcode(mHandle) : SQLITE_ERROR;
}

const char* Connection::GetErrorMsg() const {
    return IsOpen() ? sqlite3_errmsg(mHandle) : "has no connectoin";
}

}  // namespace SqliteDataBase
