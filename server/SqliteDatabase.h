// An SQLite file as leaderboard storage: write-ahead log, prepared statements kept for reuse.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "server/SqlDatabase.h"
#include "server/SqliteCheckpointer.h"

struct sqlite3;
struct sqlite3_stmt;

/// When an SQLite commit is on disk. Both keep every committed transaction through a crash of
/// the process; Normal may lose the last commits to a power cut (never the file), Full syncs
/// the log at each commit.
enum class SqliteSync { Normal, Full };

class SqliteDatabase : public SqlDatabase {
  public:
    /// Opens (creating when needed) the file at `path`; null with `error` set on failure.
    /// Set `writer` on the one connection of a store that writes: it also keeps a checkpointer
    /// running for the file, and a larger cache.
    static std::unique_ptr<SqliteDatabase> open(const std::string& path, std::string& error,
                                                bool writer = false,
                                                SqliteSync sync = SqliteSync::Normal);
    ~SqliteDatabase() override;
    /// The statements that set a connection's journal: the write-ahead log, synced as `sync`
    /// says. Every connection to a file runs them, the checkpointer's too.
    static std::string journalSettings(SqliteSync sync);

    bool execute(const std::string& sql, const std::vector<SqlValue>& params,
                 std::vector<SqlRow>* rows) override;
    std::string serialIdType() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
    std::string keyedTableOptions() const override { return " WITHOUT ROWID"; }
    std::string beginWrite() const override { return "BEGIN IMMEDIATE"; }
    const std::string& lastError() const override { return error_; }

  private:
    SqliteDatabase() = default;
    sqlite3_stmt* prepared(const std::string& sql);
    bool fail(const std::string& what);
    /// The writer's hook after each commit, with the frames now in the log.
    static int restartLongLog(void*, sqlite3* db, const char* name, int frames);

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
    std::string error_;
    std::unique_ptr<SqliteCheckpointer> checkpointer_;
};
