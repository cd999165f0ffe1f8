#include "engine/prefs/SqliteFile.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

namespace lapline::sqlite {

namespace {

// file: URI of a path, every byte outside the unreserved set percent-encoded.
std::string uriOf(const std::filesystem::path& file, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    for (const char c : (ec ? file : absolute).string()) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                           (b >= '0' && b <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[b >> 4];
            uri += kHex[b & 15];
        }
    }
    return uri + query;
}

}  // namespace

Failure classify(int resultCode) {
    switch (resultCode & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return Failure::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Failure::Locked;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Failure::Damaged;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_NOMEM:
            return Failure::CannotOpen;
        default:  // SQLITE_FULL, SQLITE_READONLY, SQLITE_IOERR and the rest
            return Failure::CannotWrite;
    }
}

Connection::~Connection() {
    sqlite3_close(db_);
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        sqlite3_close(db_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

Connection Connection::open(const std::filesystem::path& file, Mode mode,
                            std::chrono::milliseconds lockWait, int& resultCode) {
    sqlite3* db = nullptr;
    switch (mode) {
        case Mode::ReadWrite:
            resultCode = sqlite3_open_v2(file.c_str(), &db,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            break;
        case Mode::ReadOnly:
            resultCode = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
            break;
        case Mode::Immutable:
            resultCode = sqlite3_open_v2(uriOf(file, "?immutable=1").c_str(), &db,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            break;
    }
    Connection connection(db);
    if (resultCode != SQLITE_OK)
        return Connection();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(lockWait.count()));
    return connection;
}

int Connection::exec(const char* sql, std::string& error, int (*onRow)(void*, int, char**, char**),
                     void* rowData) const {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, onRow, rowData, &message);
    if (rc != SQLITE_OK)
        error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc;
}

std::string Connection::lastMessage() const {
    return db_ ? sqlite3_errmsg(db_) : "not open";
}

Statement::Statement(const Connection& db, const char* sql) {
    prepareCode_ = sqlite3_prepare_v2(db.get(), sql, -1, &stmt_, nullptr);
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

}  // namespace lapline::sqlite
