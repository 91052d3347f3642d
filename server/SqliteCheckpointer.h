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
    /// Starts checkpointing `path` every `intervalMs`; it stops when destroyed.
    SqliteCheckpointer(const std::string& path, int intervalMs);
    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

  private:
    void run(int intervalMs);

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};
