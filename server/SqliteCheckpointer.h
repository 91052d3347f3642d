// Moves the write-ahead log of an SQLite file back into the file, on a thread and connection
// of its own, so that no submission waits for a checkpoint (each syncs the file to disk).
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

class SqliteCheckpointer {
  public:
    /// Starts checkpointing `path`: pass after pass while the log grows, every `idleMs` when
    /// a pass found nothing new. It stops when destroyed. With `idleMs` 0 it passes only when
    /// checkpoint() is called. `journalSettings` are the statements the file's other
    /// connections set its journal with (SqliteDatabase::journalSettings).
    SqliteCheckpointer(const std::string& path, int idleMs, const std::string& journalSettings);
    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

    struct Pass {
        int logFrames = -1;     ///< frames in the log; -1 when the pass did not run
        int copiedFrames = -1;  ///< of those, frames now copied into the file
        bool busy = false;      ///< another checkpoint was running
        bool operator==(const Pass&) const = default;
    };
    /// One passive pass: copies what it can without waiting for readers or the writer.
    Pass checkpoint();

  private:
    void run(int idleMs);

    sqlite3* db_ = nullptr;
    std::mutex passing_;    // one pass at a time on the connection
    bool failing_ = false;  // under passing_: the last pass failed
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};
