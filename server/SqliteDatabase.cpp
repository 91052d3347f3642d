#include "server/SqliteDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::string& path, std::string& error,
                                                     bool writer, SqliteSync sync) {
    std::error_code ignored;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ignored);
    }
    // Memory statistics take one process-wide lock on every allocation, which would make the
    // readers on their several connections take turns. Only possible before SQLite starts.
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase());
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &database->db_, flags, nullptr) != SQLITE_OK) {
        error = "cannot open " + path + ": " +
                (database->db_ ? sqlite3_errmsg(database->db_) : "out of memory");
        return nullptr;
    }
    // WAL keeps readers off the writer's back. Either syncing keeps every committed
    // transaction through a crash of the process; NORMAL syncs only at checkpoints.
    const std::string setup =
        std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") +
        (sync == SqliteSync::Full ? "FULL" : "NORMAL") +
        "; PRAGMA busy_timeout=5000;"
        "PRAGMA foreign_keys=ON;"
        // Reads go through mmap; the cache holds the pages a connection changed or finds newer
        // in the log: 32 MiB each, 256 MiB for the writer, which changes random pages of a large
        // board with every submission and would otherwise copy them in again and again.
        "PRAGMA mmap_size=1073741824;"
        // Commits leave checkpoints (each syncs the file) to the store's checkpointer thread.
        // The log starts over only at a write that finds it all copied, which never happens
        // while writes follow each other; so a commit that finds it past 64 MiB copies the
        // rest itself: little, the checkpointer being close behind.
        "PRAGMA wal_autocheckpoint=16384;";
    const std::string cache = writer ? "PRAGMA cache_size=-262144;" : "PRAGMA cache_size=-32768;";
    char* message = nullptr;
    if (sqlite3_exec(database->db_, (setup + cache).c_str(), nullptr, nullptr, &message) !=
        SQLITE_OK) {
        error = "cannot set up " + path + ": " + (message ? message : "");
        sqlite3_free(message);
        return nullptr;
    }
    if (writer) {
        database->checkpointer_ = std::make_unique<SqliteCheckpointer>(path, 50);
    }
    return database;
}

SqliteDatabase::~SqliteDatabase() {
    for (auto& [sql, statement] : statements_) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
}

sqlite3_stmt* SqliteDatabase::prepared(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) {
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        return nullptr;
    }
    statements_.emplace(sql, statement);
    return statement;
}

bool SqliteDatabase::fail(const std::string& what) {
    error_ = what + ": " + sqlite3_errmsg(db_);
    return false;
}

bool SqliteDatabase::execute(const std::string& sql, const std::vector<SqlValue>& params,
                             std::vector<SqlRow>* rows) {
    sqlite3_stmt* statement = prepared(sql);
    if (!statement) {
        return fail("cannot prepare \"" + sql + "\"");
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (size_t i = 0; i < params.size(); ++i) {
        int index = static_cast<int>(i) + 1;
        if (const int64_t* number = std::get_if<int64_t>(&params[i])) {
            sqlite3_bind_int64(statement, index, *number);
        } else if (const std::string* text = std::get_if<std::string>(&params[i])) {
            sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
        }
    }
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!rows) {
            continue;
        }
        SqlRow& row = rows->emplace_back();
        int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER:
                    row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(statement, c)));
                    break;
                case SQLITE_NULL:
                    row.emplace_back();
                    break;
                default: {
                    const unsigned char* text = sqlite3_column_text(statement, c);
                    int length = sqlite3_column_bytes(statement, c);
                    row.emplace_back(std::string(reinterpret_cast<const char*>(text), length));
                }
            }
        }
    }
    bool done = status == SQLITE_DONE;
    if (!done) {
        fail("\"" + sql + "\" failed");
    }
    sqlite3_reset(statement);  // ends the statement, so a transaction's COMMIT is not held back
    return done;
}
