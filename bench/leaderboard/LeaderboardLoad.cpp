// Load benchmark of the leaderboard service: a board of a million players, 64 clients over
// loopback HTTP with keep-alive connections, on SQLite (a file in a temporary folder) or on an
// empty PostgreSQL database that --db names.
//
//   build/bin/leaderboard_load [--players N] [--clients N] [--seconds S] [--sqlite-sync full]
//                              [--db postgresql://... [--db-connections N]]
//
// Measured in one run, against the same server and board:
//   floor        requests the service refuses at once (a wrong checksum): HTTP, routing,
//                checksum and reply, no storage. What the storage adds is the rest.
//   submissions  SubmitScore of a random player with a random score: one transaction each.
//   page+rank    QueryScore of a random player on the all-time board for the page of 30
//                ranks around its own rank (so your_rank is counted every time).
//   mixed        half submissions, half page+rank queries, and the largest size of the log.
// Then how one rank lookup's cost grows with the board: the store's counted lookup against a
// plain COUNT over the score index, at 10 000, 100 000 and 1 000 000 players.
#include <httplib.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "protocol/LeaderboardWire.h"
#include "server/HttpFrontEnd.h"
#include "server/LeaderboardService.h"
#include "server/PostgresDatabase.h"
#include "server/ServerLog.h"
#include "server/SqlLeaderboardStore.h"
#include "server/SqliteDatabase.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int MAX_SCORE = 100000;   // a million players on 100 001 scores: about ten per score
constexpr int64_t DAY_SPREAD = 30;  // seeded submissions spread over the last 30 days

struct Request {
    std::string path;
    std::string body;
};
using MakeRequest = std::function<Request(std::mt19937&)>;

struct LoadResult {
    size_t requests = 0;
    size_t failures = 0;
    double seconds = 0;
    double p50Ms = 0, p99Ms = 0, maxMs = 0;
};

double percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) {
        return 0;
    }
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()))];
}

Request operation(const std::string& name, std::string body) {
    std::string checksum =
        leaderboard_wire::checksum(MEADOW_LEADERBOARD_PREFIX, body.data(), body.size());
    return {"/Game/" + name + "?checksum=" + checksum, std::move(body)};
}

LoadResult runLoad(int port, int clients, double seconds, const MakeRequest& make,
                   bool expectSuccess) {
    std::vector<std::vector<double>> latencies(clients);
    std::atomic<size_t> failures{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    auto start = Clock::now();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            std::mt19937 random(1000 + c);
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            while (!stop) {
                Request request = make(random);
                auto sent = Clock::now();
                auto reply = client.Post(request.path.c_str(), request.body, "application/json");
                double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
                bool ok = reply && reply->status == 200 &&
                          (reply->body.rfind("{\"err_code\":0,", 0) == 0) == expectSuccess;
                if (!ok) {
                    ++failures;
                    std::fprintf(stderr, "failed: %s, HTTP %d, %.1f ms\n",
                                 httplib::to_string(reply.error()).c_str(),
                                 reply ? reply->status : 0, ms);
                }
                latencies[c].push_back(ms);
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    LoadResult result;
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& list : latencies) {
        all.insert(all.end(), list.begin(), list.end());
    }
    std::sort(all.begin(), all.end());
    result.requests = all.size();
    result.failures = failures;
    result.p50Ms = percentile(all, 0.50);
    result.p99Ms = percentile(all, 0.99);
    result.maxMs = all.empty() ? 0 : all.back();
    return result;
}

void printLoad(const char* name, const LoadResult& r) {
    std::printf(
        "%-12s %9.0f req/s  p50 %6.2f ms  p99 %6.2f ms  max %7.1f ms  (%zu requests, "
        "%zu failed)\n",
        name, r.requests / r.seconds, r.p50Ms, r.p99Ms, r.maxMs, r.requests, r.failures);
}

int64_t nowMs() {
    return LeaderboardService::systemClockMs();
}

// Adds players until the board holds `target`, `perCommit` to a transaction. Their
// submissions are spread over the last 30 days in time order, as they would have come, so that
// the store's pruning keeps only the last day's in the submissions table.
void seed(SqlLeaderboardStore& store, int& players, int target, int total, int perCommit,
          std::mt19937& random) {
    auto start = Clock::now();
    int from = players;
    const int64_t now = nowMs(), first = now - DAY_SPREAD * DAY_MS;
    while (players < target) {
        const int last = std::min(target, players + perCommit);
        store.inOneTransaction([&] {
            for (; players < last; ++players) {
                std::string name = "P" + std::to_string(players);
                int64_t at = first + DAY_SPREAD * DAY_MS * players / total;
                int id = store.registerPlayer({name, 1, 1, at});
                store.submitScore(
                    {BOARD_FREE_MODE, id, name, 10, int(random() % (MAX_SCORE + 1)), at});
            }
        });
    }
    std::printf("seeded %d players in %.1f s\n", players - from,
                std::chrono::duration<double>(Clock::now() - start).count());
}

// Mean and 99th percentile of one rank lookup through the store, and of a plain COUNT.
void rankCost(SqlLeaderboardStore& store, SqlDatabase& plain, int players, std::mt19937& random) {
    std::vector<double> counted, counting;
    for (int i = 0; i < 2000; ++i) {
        int player = 1 + int(random() % players);
        RankPage page;
        auto start = Clock::now();
        store.queryPage({BOARD_FREE_MODE, PERIOD_ALL_TIME, player, 1, 1, nowMs()}, page);
        counted.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    for (int i = 0; i < 100; ++i) {
        int64_t player = 1 + int(random() % players);
        std::vector<SqlRow> rows;
        auto start = Clock::now();
        plain.execute("SELECT score, seq FROM standings WHERE board = 1 AND player_id = ?",
                      {player}, &rows);
        int64_t score = sqlInt(rows.at(0)[0]), seq = sqlInt(rows.at(0)[1]);
        rows.clear();
        plain.execute(
            "SELECT (SELECT COUNT(*) FROM standings WHERE board = 1 AND score > ?)"
            " + (SELECT COUNT(*) FROM standings WHERE board = 1 AND score = ?"
            " AND seq < ?)",
            {score, score, seq}, &rows);
        counting.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(counted.begin(), counted.end());
    std::sort(counting.begin(), counting.end());
    std::printf(
        "rank lookup at %8d players: counted p50 %.3f ms p99 %.3f ms;"
        " plain COUNT p50 %.2f ms p99 %.2f ms\n",
        players, percentile(counted, 0.5), percentile(counted, 0.99), percentile(counting, 0.5),
        percentile(counting, 0.99));
}

}  // namespace

int main(int argc, char** argv) {
    int players = 1000000, clients = 64;
    double seconds = 5;
    CLI::App cli{"Load benchmark of meadow-leaderboard on SQLite or PostgreSQL"};
    cli.add_option("--players", players, "Players on the board")->capture_default_str();
    cli.add_option("--clients", clients, "Concurrent clients")->capture_default_str();
    cli.add_option("--seconds", seconds, "Length of each load phase")->capture_default_str();
    std::string sync = "normal";
    cli.add_option("--sqlite-sync", sync, "As the service's option: normal or full")
        ->capture_default_str()
        ->check(CLI::IsMember({"normal", "full"}));
    std::string postgres;
    int connections = 8;
    cli.add_option("--db", postgres, "An empty PostgreSQL database (default: an SQLite file)")
        ->check([](const std::string& url) {
            return url.rfind("postgresql://", 0) == 0 ? "" : "expected postgresql://...";
        });
    cli.add_option("--db-connections", connections, "As the service's option")
        ->capture_default_str();
    CLI11_PARSE(cli, argc, argv);
    ServerLog::setLevel(LogLevel::Warn);

    char folder[] = "/tmp/meadow-lb-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        return 1;
    }
    const std::string path = std::string(folder) + "/board.db";
    std::string error;
    std::unique_ptr<SqlLeaderboardStore> store;
    std::unique_ptr<SqlDatabase> plain;
    if (postgres.empty()) {
        store = SqlLeaderboardStore::openUrl(
            "sqlite:" + path, 1, error, sync == "full" ? SqliteSync::Full : SqliteSync::Normal);
        plain = SqliteDatabase::open(path, error);
    } else {
        store = SqlLeaderboardStore::openUrl(postgres, connections, error);
        plain = PostgresDatabase::open(postgres, error);
    }
    if (!store || !plain) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::vector<SqlRow> existing;
    if (!plain->execute("SELECT COUNT(*) FROM players", {}, &existing) ||
        sqlInt(existing.at(0)[0]) != 0) {
        std::fprintf(stderr, "the database is not empty: the board's player ids must be 1..N\n");
        return 1;
    }
    // One transaction for the whole board on SQLite. PostgreSQL keeps every version of a row
    // changed in a transaction until it ends, and the few top rank counts change with every
    // player: in one transaction each change would walk all the versions before it.
    const int perCommit = postgres.empty() ? players : 1000;
    std::mt19937 random(42);
    int seeded = 0;
    for (int size : {10000, 100000, 1000000}) {
        if (size > players) {
            break;
        }
        seed(*store, seeded, size, players, perCommit, random);
        rankCost(*store, *plain, seeded, random);
    }
    if (seeded < players) {
        seed(*store, seeded, players, players, perCommit, random);
    }

    LeaderboardService service(*store, MEADOW_LEADERBOARD_PREFIX, nowMs);
    HttpSettings settings;
    settings.port = 0;
    settings.rate = 0;
    settings.connectionsPerAddress = 0;  // every client comes from this machine's address
    settings.threads = clients;
    HttpFrontEnd front(service, settings);
    if (!front.bind(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::thread serving([&front] { front.run(); });

    const int board = seeded;
    printLoad("floor", runLoad(
                           front.port(), clients, seconds,
                           [](std::mt19937& r) {
                               Request request = operation(
                                   "SubmitScore", "{\"lb_id\":1,\"player_id\":" +
                                                      std::to_string(1 + r() % 1000) + "}");
                               request.path.back() =
                                   request.path.back() == '0' ? '1' : '0';  // spoil the checksum
                               return request;
                           },
                           false));
    auto submission = [board](std::mt19937& r) {
        // As the game sends it: the player's own name and level with each score.
        int player = 1 + int(r() % board);
        return operation("SubmitScore",
                         "{\"lb_id\":1,\"player_id\":" + std::to_string(player) +
                             ",\"player_name\":\"P" + std::to_string(player - 1) + "\",\"score\":" +
                             std::to_string(r() % (MAX_SCORE + 1)) + ",\"player_level\":10}");
    };
    printLoad("submissions", runLoad(front.port(), clients, seconds, submission, true));
    auto pageQuery = [board](std::mt19937& r) {
        int player = 1 + int(r() % board);
        // The page of the player's rank is unknown to the client, so it asks for a page
        // spread over the board: the service counts your_rank whatever the page.
        int start = 1 + int(r() % board) / 30 * 30;
        return operation("QueryScore",
                         "{\"lb_id\":1,\"lb_type\":0,\"player_id\":" + std::to_string(player) +
                             ",\"start_rank\":" + std::to_string(start) +
                             ",\"end_rank\":" + std::to_string(start + 29) + "}");
    };
    printLoad("page+rank", runLoad(front.port(), clients, seconds, pageQuery, true));
    {
        // Both at once, as a live service gets them; and how long the log grows meanwhile.
        std::atomic<bool> done{false};
        uintmax_t longestLog = 0;
        std::thread watch([&] {
            for (; !done; std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
                std::error_code missing;
                longestLog =
                    std::max(longestLog, std::filesystem::file_size(path + "-wal", missing));
            }
        });
        printLoad(
            "mixed",
            runLoad(
                front.port(), clients, seconds,
                [&](std::mt19937& r) { return r() % 2 ? pageQuery(r) : submission(r); }, true));
        done = true;
        watch.join();
        if (postgres.empty()) {
            std::printf("%-12s %9.1f MiB at most\n", "log", longestLog / 1048576.0);
        }
    }
    printLoad("page+rank/1", runLoad(front.port(), 1, seconds, pageQuery, true));
    printLoad("day page/1", runLoad(
                                front.port(), 1, seconds,
                                [board](std::mt19937& r) {
                                    return operation("QueryScore",
                                                     "{\"lb_id\":1,\"lb_type\":1,\"player_id\":" +
                                                         std::to_string(1 + r() % board) +
                                                         ",\"start_rank\":1,\"end_rank\":30}");
                                },
                                true));

    front.stop();
    serving.join();
    store.reset();
    plain.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
