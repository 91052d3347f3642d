#include "server/SqliteDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>

namespace {

// How long a statement waits for a lock another connection holds.
constexpr int BUSY_TIMEOUT_MS = 5000;

}  // namespace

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
    // A file this user may only read opens all the same, read-only: the service would start,
    // answer every submission with a storage failure and report nothing until then.
    if (sqlite3_db_readonly(database->db_, "main") == 1) {
        error = "cannot write " + path + ": the file is read-only to this user";
        return nullptr;
    }
    // The wait for locks comes first: switching the journal takes the file's lock, and a
    // second service starting on the file at the same moment failed at once without it.
    const std::string setup = "PRAGMA busy_timeout=" + std::to_string(BUSY_TIMEOUT_MS) + "; " +
                              journalSettings(sync) + " PRAGMA foreign_keys=ON;";
    // The writer reads through a memory map of the file and keeps 256 MiB of cache: it
    // changes random pages of a large board with every submission and would otherwise copy
    // them in again and again. A reader drops its cache and its map at the start of every
    // query that follows a commit; unmapping a large map at each would stall every thread of
    // the process, so readers read with plain system calls into 32 MiB of cache each.
    const std::string cache = writer ? "PRAGMA cache_size=-262144; PRAGMA mmap_size=1073741824;"
                                     : "PRAGMA cache_size=-32768; PRAGMA mmap_size=0;";
    char* message = nullptr;
    if (sqlite3_exec(database->db_, (setup + cache).c_str(), nullptr, nullptr, &message) !=
        SQLITE_OK) {
        error = "cannot set up " + path + ": " + (message ? message : "");
        sqlite3_free(message);
        return nullptr;
    }
    if (writer) {
        database->checkpointer_ =
            std::make_unique<SqliteCheckpointer>(path, 50, journalSettings(sync));
        sqlite3_wal_hook(database->db_, restartLongLog, nullptr);
    }
    return database;
}

std::string SqliteDatabase::journalSettings(SqliteSync sync) {
    // WAL keeps readers off the writer's back. Either syncing keeps every committed
    // transaction through a crash of the process; NORMAL syncs only at checkpoints.
    return std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") +
           (sync == SqliteSync::Full ? "FULL" : "NORMAL") + ";";
}

int SqliteDatabase::restartLongLog(void*, sqlite3* db, const char* name, int frames) {
    // Commits leave checkpoints (each syncs the file) to the checkpointer thread. But the log
    // starts over only at a write that finds it all copied while no reader still reads from
    // it, which under steady writes and reads never happens by itself. So a commit that
    // leaves it past 64 MiB waits for the readers of older snapshots (each a query of a
    // millisecond or so; at most 50 ms here, else the next commit tries again) and copies the
    // rest, little since the checkpointer is close behind; the next write starts the log
    // over. (A plain passive copy at each commit instead, as SQLite's own, leaves the log long
    // under readers and makes every commit sync the file until it starts over.)
    constexpr int LOG_LIMIT_FRAMES = 16384;
    constexpr int READER_WAIT_MS = 50;
    if (frames >= LOG_LIMIT_FRAMES) {
        sqlite3_busy_timeout(db, READER_WAIT_MS);
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    }
    return SQLITE_OK;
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
