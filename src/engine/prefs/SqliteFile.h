#pragma once

#include <chrono>
#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace lapline::sqlite {

// Why a step on a database file failed, in the terms the settings store acts on.
enum class Failure {
    None,
    Locked,       // another connection holds the lock past the wait
    Damaged,      // not a database, or it fails its integrity check
    CannotWrite,  // full disk, read-only file or folder, I/O error
    CannotOpen,   // not there, or no way to open it at all
};

Failure classify(int resultCode);

// A connection, closed with the object.
class Connection {
public:
    enum class Mode {
        ReadWrite,  // created when missing
        ReadOnly,
        Immutable,  // read-only, without the lock and WAL files a read-only folder cannot hold
    };

    Connection() = default;
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Waits for locks up to lockWait on every statement.
    static Connection open(const std::filesystem::path& file, Mode mode,
                           std::chrono::milliseconds lockWait, int& resultCode);

    explicit operator bool() const { return db_ != nullptr; }
    sqlite3* get() const { return db_; }

    // Runs SQL without parameters; the result code, with the message in error when it fails.
    int exec(const char* sql, std::string& error,
             int (*onRow)(void*, int, char**, char**) = nullptr, void* rowData = nullptr) const;
    std::string lastMessage() const;

private:
    explicit Connection(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
};

// A prepared statement, finalized with the object.
class Statement {
public:
    Statement(const Connection& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    int prepareCode() const { return prepareCode_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int prepareCode_ = 0;
};

}  // namespace lapline::sqlite
