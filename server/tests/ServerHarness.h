// A running leaderboard service for the tests, in this process: a store (SQLite in a temporary
// folder, or a database of the throw-away PostgreSQL), the service with a clock the test sets,
// and the HTTP front end on a free loopback port.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "server/HttpFrontEnd.h"
#include "server/LeaderboardService.h"
#include "server/SqlLeaderboardStore.h"
#include "tests/support/TempFolder.h"

enum class Backend { Sqlite, Postgres };

/// Names the instances of a test parameterised by backend.
inline std::string backendTestName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

class ServerHarness {
  public:
    /// Starts the service; check ok() (or skipReason() for a backend this machine lacks).
    explicit ServerHarness(Backend backend, HttpSettings settings = quietSettings());
    ~ServerHarness();

    static HttpSettings quietSettings();

    bool ok() const { return front_ != nullptr; }
    const std::string& skipReason() const { return skip_; }
    const std::string& error() const { return error_; }
    /// "http://127.0.0.1:PORT/Game/"
    std::string baseUrl() const;
    int port() const { return front_ ? front_->port() : 0; }
    SqlLeaderboardStore& store() { return *store_; }

    /// The service's clock, in milliseconds.
    void setNow(int64_t ms) { now_ = ms; }
    void advance(int64_t ms) { now_ += ms; }

  private:
    TempFolder folder_;
    std::atomic<int64_t> now_{1'800'000'000'000};
    std::string skip_, error_;
    std::unique_ptr<SqlLeaderboardStore> store_;
    std::unique_ptr<LeaderboardService> service_;
    std::unique_ptr<HttpFrontEnd> front_;
    std::thread serving_;
};
