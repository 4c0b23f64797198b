#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace SqliteDataBase {

/// The values of a statement's parameters, in order: each a type character and a text.
using Parameters = std::vector<std::pair<char, std::string>>;

constexpr char kTextParameter = 'S';
constexpr char kNumberParameter = 'D';   ///< The digits of a 32-bit integer, or else a double.
constexpr char kBooleanParameter = 'B';  ///< "1" or "0".

/// Owns one prepared statement. Without one (SQL that holds nothing) every number that it answers is 1.
class Statement {
public:
    explicit Statement(sqlite3_stmt* handle) : mHandle(handle) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// A parameter of an unknown type stays unbound.
    void DoParmaBind(const Parameters& parameters);

    /// Answers SQLite's result code.
    int Step();

    // Columns count from 0.
    int ColumnCount() const;
    int ColumnType(int column) const;
    int64_t ColumnInt(int column) const;
    double ColumnFloat(int column) const;

    /// Valid until the next step.
    std::string_view ColumnText(int column) const;

private:
    void BindNumber(int position, std::string_view text);

    sqlite3_stmt* mHandle;
};

/// Owns one connection to a database. One thread at a time.
class Connection {
public:
    Connection() = default;
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// False when it is open already, and when the file cannot be opened; it then stays closed.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return mHandle != nullptr; }

    void Execute(const std::string& sql);

    /// The first statement of `sql`; null when it does not prepare or the connection is closed.
    std::shared_ptr<Statement> GetStatement(const std::string& sql);

    /// Of the last operation; SQLITE_ERROR while closed.
    int GetErrorCode() const;
    const char* GetErrorMsg() const;

private:
    sqlite3* mHandle = nullptr;
};

}  // namespace SqliteDataBase
