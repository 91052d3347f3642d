#include "server/tests/ServerHarness.h"

#include "server/ServerLog.h"
#include "server/tests/ThrowawayPostgres.h"

ServerHarness::ServerHarness(Backend backend, HttpSettings settings) {
    ServerLog::setLevel(LogLevel::Warn);  // a line per request would bury the test's output
    std::string url = "sqlite:" + folder_.file("board.db");
    if (backend == Backend::Postgres) {
        ThrowawayPostgres* postgres = ThrowawayPostgres::get(skip_);
        if (!postgres) {
            return;
        }
        url = postgres->freshDatabase();
        if (url.empty()) {
            error_ = "cannot create a database on the throw-away PostgreSQL";
            return;
        }
    }
    store_ = SqlLeaderboardStore::openUrl(url, 4, error_);
    if (!store_) {
        return;
    }
    service_ = std::make_unique<LeaderboardService>(*store_, MEADOW_LEADERBOARD_PREFIX,
                                                    [this] { return now_.load(); });
    auto front = std::make_unique<HttpFrontEnd>(*service_, settings);
    if (!front->bind(error_)) {
        return;
    }
    front_ = std::move(front);
    serving_ = std::thread([this] { front_->run(); });
}

ServerHarness::~ServerHarness() {
    if (front_) {
        front_->stop();
        serving_.join();
    }
}

HttpSettings ServerHarness::quietSettings() {
    HttpSettings settings;
    settings.port = 0;
    settings.threads = 4;
    settings.rate = 0;                   // the tests send from one address faster than players do
    settings.connectionsPerAddress = 0;  // and with more connections at once
    return settings;
}

std::string ServerHarness::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port()) + "/Game/";
}
