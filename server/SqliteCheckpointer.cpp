#include "server/SqliteCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

#include "server/ServerLog.h"

namespace {

// Pause between passes while the log grows: the passes keep what is left to copy small, so the
// commit that finds the log full and restarts it (copying the rest itself) is not held long.
constexpr int BUSY_MS = 2;

}  // namespace

SqliteCheckpointer::SqliteCheckpointer(const std::string& path, int idleMs,
                                       const std::string& journalSettings) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        ServerLog::write(LogLevel::Warn, "no background checkpoints for " + path);
        return;
    }
    sqlite3_busy_timeout(db_, 1000);
    // A connection that has not read the file yet does not know it has a log, and its
    // checkpoints would copy nothing; this one reads the file's mode (and keeps it WAL).
    char* message = nullptr;
    if (sqlite3_exec(db_, journalSettings.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        ServerLog::write(LogLevel::Warn,
                         "no background checkpoints for " + path + ": " + (message ? message : ""));
        sqlite3_free(message);
        return;
    }
    if (idleMs > 0) {
        thread_ = std::thread([this, idleMs] { run(idleMs); });
    }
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

SqliteCheckpointer::Pass SqliteCheckpointer::checkpoint() {
    std::lock_guard lock(passing_);
    Pass pass;
    int status = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &pass.logFrames,
                                           &pass.copiedFrames);
    pass.busy = status == SQLITE_BUSY;
    const bool failed = status != SQLITE_OK && !pass.busy;
    // Said once when passes start failing (a full disk fails every pass, 20 a second when
    // idle) and once when they work again.
    if (failed && !failing_) {
        ServerLog::write(LogLevel::Warn, std::string("checkpoint failed: ") + sqlite3_errmsg(db_) +
                                             " (said again only after checkpoints worked)");
    } else if (!failed && failing_) {
        ServerLog::write(LogLevel::Warn, "checkpoints work again");
    }
    failing_ = failed;
    return failed ? Pass() : pass;
}

void SqliteCheckpointer::run(int idleMs) {
    std::unique_lock lock(mutex_);
    Pass last;
    while (!stopping_) {
        lock.unlock();
        Pass pass = checkpoint();
        lock.lock();
        // Settled: all copied and nothing new since the last pass, or the pass failed.
        bool settled = !pass.busy && (pass.logFrames < 0 ||
                                      (pass == last && pass.copiedFrames == pass.logFrames));
        last = pass;
        wake_.wait_for(lock, std::chrono::milliseconds(settled ? idleMs : BUSY_MS),
                       [this] { return stopping_; });
    }
}
