#include "server/SqliteCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

#include "server/ServerLog.h"

SqliteCheckpointer::SqliteCheckpointer(const std::string& path, int intervalMs) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        ServerLog::write(LogLevel::Warn, "no background checkpoints for " + path);
        return;
    }
    sqlite3_busy_timeout(db_, 1000);
    thread_ = std::thread([this, intervalMs] { run(intervalMs); });
}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    sqlite3_close(db_);
}

void SqliteCheckpointer::run(int intervalMs) {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(intervalMs),
                           [this] { return stopping_; })) {
        // Passive: copies what it can without waiting for readers or writers.
        int status =
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (status != SQLITE_OK && status != SQLITE_BUSY) {
            ServerLog::write(LogLevel::Warn,
                             std::string("checkpoint failed: ") + sqlite3_errmsg(db_));
        }
    }
}
