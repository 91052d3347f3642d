// meadow-leaderboard as operators run it: its options, a clean stop on SIGTERM, and no
// answered submission lost when the process is killed outright.
#include <gtest/gtest.h>
#include <pwd.h>
#include <rapidjson/document.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include <httplib.h>

#include "server/ServerLog.h"
#include "server/SqlLeaderboardStore.h"
#include "server/tests/ServiceProcess.h"
#include "tests/support/TempFolder.h"

namespace {

rapidjson::Document parsed(const std::optional<std::string>& reply) {
    rapidjson::Document document;
    document.Parse(reply.value_or("").c_str());
    return document;
}

int errCode(const std::optional<std::string>& reply) {
    rapidjson::Document document = parsed(reply);
    return document.IsObject() && document.HasMember("err_code") ? document["err_code"].GetInt()
                                                                 : -1;
}

int registerPlayer(int port, const std::string& name) {
    rapidjson::Document reply = parsed(postOperation(
        port, "RegPlayer", R"({"app_id":1,"player_name":")" + name + R"(","platform_code":1})"));
    return reply.IsObject() && reply["err_code"].GetInt() == 0 ? reply["data"]["player_id"].GetInt()
                                                               : 0;
}

std::string submitBody(int player, int score) {
    return R"({"lb_id":1,"player_id":)" + std::to_string(player) +
           R"(,"player_name":"P","score":)" + std::to_string(score) + R"(,"player_level":1})";
}

// Runs the program with `arguments` to the end, after the words of `before` (a command that
// runs it); what it wrote to standard output, and its wait status.
std::string serviceOutput(const std::string& arguments, int& status,
                          const std::string& before = "") {
    const std::string command = before + MEADOW_LEADERBOARD_BINARY + " " + arguments;
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return output;
    }
    char chunk[256];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
        output.append(chunk, n);
    }
    status = pclose(pipe);
    return output;
}

TEST(ServiceProcess, HelpListsEveryOption) {
    int status = -1;
    const std::string help = serviceOutput("--help", status);
    EXPECT_EQ(status, 0);
    for (const char* option :
         {"--listen", "--db", "--prefix", "--base-path", "--rate-limit", "--rate-burst",
          "--connections-per-address", "--threads", "--timeout", "--keep-alive", "--max-body",
          "--db-connections", "--sqlite-sync", "--log-level", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

// A unit tells a setting to mend (2: starting again will not help) from a start that failed
// (1); a refusal never repeats the secret it refused.
TEST(ServiceProcess, ARefusedSettingExitsWithTwoAndAFailedStartWithOne) {
    struct Case {
        const char* arguments;
        int status;
    };
    const Case cases[] = {
        {"--threads 0", 2},        {"--no-such-option", 2},
        {"--log-level loud", 2},   {"--listen nowhere", 2},
        {"--prefix Secret123", 2}, {"--db sqlite:/proc/no-such-folder/board.db", 1},
    };
    for (const Case& c : cases) {
        int status = -1;
        const std::string said =
            serviceOutput(std::string("--listen 127.0.0.1:0 ") + c.arguments + " 2>&1", status);
        ASSERT_TRUE(WIFEXITED(status)) << c.arguments;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.arguments << "\n" << said;
        EXPECT_FALSE(said.empty()) << c.arguments << ": refused without a word";
        EXPECT_EQ(said.find("Secret123"), std::string::npos) << said;
    }
}

TEST(ServiceProcess, AStorageSettingItCannotUseIsRefusedSayingWhatWasGiven) {
    struct Case {
        const char* db;
        const char* said;
    };
    const Case cases[] = {
        {"board.db", "got \"board.db\" (sqlite: in front names a file)"},
        {"sqlite:", "got \"sqlite:\" with no path or address after it"},
        {"mysql://keeper:hunter2@db.example/board", "got \"mysql:...\""},
        // Addresses libpq cannot read: its own message quotes the password, or all of it.
        {"postgresql://keeper:hunter2%zz@127.0.0.1:1/board",
         "cannot read the PostgreSQL address (postgresql://USER@HOST:PORT/DB?...): invalid "
         "percent-encoded token: \"...\""},
        {"postgresql://keeper:hunter2@[::1:1/board", "cannot read the PostgreSQL address"},
        // Read, but nobody listens there.
        {"postgresql://keeper:hunter2@127.0.0.1:1/board", "cannot connect to PostgreSQL"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        ServiceProcess service({"--db", c.db}, folder.file("log"));
        EXPECT_FALSE(service.ok()) << c.db;
        const std::string log = service.log();
        EXPECT_NE(log.find(c.said), std::string::npos) << c.db << "\n" << log;
        EXPECT_EQ(log.find("hunter2"), std::string::npos) << "a password is never logged";
    }
}

// A database file the service's user may only read opens read-only all the same: the service
// must refuse to start on it (1, as for any storage it cannot use) rather than serve and fail
// every submission. Root writes through file modes, so as root the service runs as "nobody".
TEST(ServiceProcess, ADatabaseItCannotWriteIsRefusedAtStart) {
    TempFolder folder;
    const std::string db = folder.file("board.db");
    {
        std::string error;
        ASSERT_TRUE(SqlLeaderboardStore::openUrl("sqlite:" + db, 1, error)) << error;
    }
    std::string asUser;
    if (geteuid() == 0) {
        ASSERT_TRUE(getpwnam("nobody")) << "no user \"nobody\" to run the service as";
        asUser = "runuser -u nobody -- ";
    }
    // The folder is the user's to write (the log files could be made there); the file is not.
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(db.c_str(), 0444), 0);
    int status = -1;
    const std::string said = serviceOutput("--listen 127.0.0.1:0 --db sqlite:" + db + " 2>&1",
                                           status, "timeout 20 " + asUser);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 1) << "124: it served on until the time-out\n" << said;
    EXPECT_NE(said.find("cannot write " + db), std::string::npos) << said;
}

// On a full disk every refused request says so (1500) and the service serves on; its
// checkpoints fail too, pass after pass, which must not fill the log (and the disk it may be
// on) with a line each: 20 a second while the service was idle. The service runs in a mount
// namespace of its own with its database on a 400 KiB tmpfs.
TEST(ServiceProcess, AFullDiskFailsRequestsWithoutFloodingTheLog) {
    if (std::system("unshare -m mount -t tmpfs tmpfs /mnt >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no mount namespaces or tmpfs mounts for this user here";
    }
    TempFolder folder;
    const std::string disk = folder.file("disk");
    ASSERT_TRUE(std::filesystem::create_directory(disk));
    ServiceProcess service({"--db", "sqlite:" + disk + "/board.db", "--rate-limit", "0"},
                           folder.file("log"),
                           {"unshare", "-m", "sh", "-c",
                            "mount -t tmpfs -o size=400k tmpfs \"$0\" && exec \"$@\"", disk});
    ASSERT_TRUE(service.ok()) << service.log();
    int registered = 0, refused = 0;
    for (int i = 0; i < 5000 && refused < 50; ++i) {
        const int code =
            errCode(postOperation(service.port(), "RegPlayer",
                                  R"({"app_id":1,"player_name":"Filler )" + std::to_string(i) +
                                      std::string(40, 'x') + R"(","platform_code":1})"));
        ASSERT_TRUE(code == 0 || code == 1500) << code;
        (code == 0 ? registered : refused) += 1;
    }
    ASSERT_EQ(refused, 50) << "the disk never filled";
    ASSERT_GT(registered, 0);
    // Idle for a second on the full disk: 20 failed checkpoints.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(errCode(postOperation(
                  service.port(), "QueryScore",
                  R"({"lb_id":1,"lb_type":0,"player_id":1,"start_rank":1,"end_rank":5})")),
              0)
        << "pages are still read";
    EXPECT_EQ(service.stop(SIGTERM), 0) << service.log();
    const std::string log = service.log();
    size_t failures = 0;
    for (size_t at = log.find("checkpoint failed"); at != std::string::npos;
         at = log.find("checkpoint failed", at + 1)) {
        ++failures;
    }
    EXPECT_LE(failures, 2u) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
}

// Stopped with SIGTERM or SIGINT it exits with 0, and started again on the same file it has
// everything it answered; its log names the file.
TEST(ServiceProcess, StopsCleanlyOnSigtermAndLogsEachRequest) {
    TempFolder folder;
    const std::vector<std::string> args = {"--db", "sqlite:" + folder.file("board.db")};
    int robin = 0;
    for (int signal : {SIGTERM, SIGINT}) {
        ServiceProcess service(args, folder.file("log"));
        ASSERT_TRUE(service.ok()) << service.log();
        if (robin == 0) {
            robin = registerPlayer(service.port(), "Robin");
            ASSERT_GT(robin, 0);
            ASSERT_EQ(errCode(postOperation(service.port(), "SubmitScore", submitBody(robin, 42))),
                      0);
        }
        const std::string page =
            postOperation(service.port(), "QueryScore",
                          R"({"lb_id":1,"lb_type":0,"player_id":)" + std::to_string(robin) +
                              R"(,"start_rank":1,"end_rank":5})")
                .value_or("");
        EXPECT_NE(page.find(R"("score":42,"player_id":)" + std::to_string(robin)),
                  std::string::npos)
            << page;
        EXPECT_EQ(service.stop(signal), 0) << service.log();
    }
    const std::string log = folder.read("log");
    EXPECT_NE(log.find("with sqlite:" + folder.file("board.db")), std::string::npos) << log;
    EXPECT_NE(log.find("POST /Game/RegPlayer 200 err=0"), std::string::npos) << log;
    EXPECT_NE(log.find("stopping on SIGINT"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped"), std::string::npos) << log;
}

// Log rotators and closing terminals send SIGHUP: the service notes it and serves on.
TEST(ServiceProcess, ShrugsOffSighupAndServesOn) {
    TempFolder folder;
    ServiceProcess service({"--db", "sqlite:" + folder.file("board.db")}, folder.file("log"));
    ASSERT_TRUE(service.ok()) << service.log();
    service.signal(SIGHUP);
    for (int attempt = 0; attempt < 1000 && service.log().find("SIGHUP") == std::string::npos;
         ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(service.log().find("info SIGHUP ignored"), std::string::npos) << service.log();
    EXPECT_GT(registerPlayer(service.port(), "Robin"), 0) << service.log();
    EXPECT_EQ(service.stop(SIGTERM), 0) << service.log();
    EXPECT_NE(service.log().find("stopping on SIGTERM"), std::string::npos) << service.log();
}

// A client chooses its request's path; decoded, a line break or an escape in it would write
// a forged line into the log, or colour the operator's terminal.
TEST(ServiceProcess, ARequestsPathCannotForgeLogLines) {
    TempFolder folder;
    ServiceProcess service({"--db", "sqlite:" + folder.file("board.db")}, folder.file("log"));
    ASSERT_TRUE(service.ok()) << service.log();
    httplib::Client client("127.0.0.1", service.port());
    auto result = client.Post("/Game/Reg%0A2026-01-01T00:00:00.000Z%20warn%20stopped%1B%5B31m",
                              "{}", "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
    EXPECT_EQ(service.stop(SIGTERM), 0);
    const std::string log = service.log();
    EXPECT_EQ(log.find("\n2026-01-01T"), std::string::npos) << log;
    EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
    EXPECT_NE(log.find("POST /Game/Reg\\x0a2026-01-01T00:00:00.000Z warn stopped\\x1b[31m 404"),
              std::string::npos)
        << log;
    EXPECT_EQ(ServerLog::oneLine("a\tb\x7f\xe4\xb8\xad"), "a\\x09b\\x7f\xe4\xb8\xad")
        << "UTF-8 stays as it is";
}

TEST(ServiceProcess, AnotherPrefixRefusesTheGamesChecksums) {
    TempFolder folder;
    ServiceProcess service({"--db", "sqlite:" + folder.file("board.db"), "--prefix", "NotOurs8"},
                           folder.file("log"));
    ASSERT_TRUE(service.ok()) << service.log();
    EXPECT_EQ(errCode(postOperation(service.port(), "RegPlayer",
                                    R"({"app_id":1,"player_name":"A","platform_code":1})")),
              1001);
    EXPECT_NE(service.stop(SIGKILL), 0);
    ServiceProcess tooLong({"--db", "sqlite:" + folder.file("other.db"), "--prefix", "NineBytes"},
                           folder.file("log2"));
    EXPECT_FALSE(tooLong.ok());  // refused at start: the prefix is at most 8 bytes
}

// Under either --sqlite-sync setting.
class ServiceProcessKill : public ::testing::TestWithParam<const char*> {};

TEST_P(ServiceProcessKill, EveryAnsweredSubmissionSurvivesAKill) {
    TempFolder folder;
    const std::vector<std::string> args = {"--db",          "sqlite:" + folder.file("board.db"),
                                           "--rate-limit",  "0",
                                           "--log-level",   "warn",
                                           "--sqlite-sync", GetParam()};
    auto service = std::make_unique<ServiceProcess>(args, folder.file("log"));
    ASSERT_TRUE(service->ok()) << service->log();
    const int port = service->port();

    constexpr int CLIENTS = 6;
    std::vector<int> players;
    for (int i = 0; i < CLIENTS; ++i) {
        players.push_back(registerPlayer(port, "P" + std::to_string(i)));
        ASSERT_GT(players.back(), 0);
    }
    // Each client raises its own best score by one per submission and remembers the last one
    // the service confirmed.
    std::vector<std::atomic<int>> confirmed(CLIENTS);
    std::atomic<int> answers{0};
    std::atomic<bool> killed{false};
    std::vector<std::thread> clients;
    for (int i = 0; i < CLIENTS; ++i) {
        clients.emplace_back([&, i] {
            for (int score = 1; !killed; ++score) {
                if (errCode(postOperation(port, "SubmitScore", submitBody(players[i], score))) ==
                    0) {
                    confirmed[i] = score;
                    ++answers;
                }
            }
        });
    }
    while (answers < 300) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(service->stop(SIGKILL), -SIGKILL);
    killed = true;
    for (std::thread& client : clients) {
        client.join();
    }

    service = std::make_unique<ServiceProcess>(args, folder.file("log"));
    ASSERT_TRUE(service->ok()) << service->log();
    rapidjson::Document page =
        parsed(postOperation(service->port(), "QueryScore",
                             R"({"lb_id":1,"lb_type":0,"player_id":)" + std::to_string(players[0]) +
                                 R"(,"start_rank":1,"end_rank":100})"));
    ASSERT_TRUE(page.IsObject());
    std::map<int, int> stored;
    for (const auto& row : page["data"]["score_items"].GetArray()) {
        stored[row["player_id"].GetInt()] = row["score"].GetInt();
    }
    for (int i = 0; i < CLIENTS; ++i) {
        EXPECT_GT(confirmed[i].load(), 0);
        EXPECT_GE(stored[players[i]], confirmed[i].load()) << "player " << players[i];
    }
}

INSTANTIATE_TEST_SUITE_P(SqliteSync, ServiceProcessKill, ::testing::Values("normal", "full"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
