// The game started from a terminal or a session manager ends on SIGINT, SIGTERM and SIGHUP as
// it does when its window closes: through the normal end, which saves and writes the report.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/QuitSignals.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Starts the game with the three signals at their defaults, whatever this test process was
// given: a runner that ignores Ctrl+C would hand that on to the game.
pid_t startGame(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string binary = MEADOW_GAME_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    if (posix_spawn(&pid, binary.c_str(), nullptr, &attributes, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// The game has launched once its first save is on disk; bounded so a broken start fails
// instead of hanging the suite.
bool waitForFile(const fs::path& path, pid_t game) {
    for (int tries = 0; tries < 6000; ++tries) {
        if (fs::exists(path)) {
            return true;
        }
        if (waitpid(game, nullptr, WNOHANG) == game) {
            return false;  // it ended by itself
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(QuitSignalTest, EachQuitSignalEndsTheGameNormallyWithAReport) {
    struct Case {
        int signal;
        bool windowed;
    };
    const Case cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGTERM, true}};
    for (const Case& c : cases) {
        TempFolder temp;
        const std::string report = temp.file("report.json");
        std::vector<std::string> arguments = {"--save-dir", temp.file("save"), "--report", report};
        if (!c.windowed) {
            arguments.push_back("--headless");
        }
        const pid_t game = startGame(arguments);
        ASSERT_GT(game, 0);
        ASSERT_TRUE(waitForFile(temp.file("save/gdt.xml"), game)) << strsignal(c.signal);
        ASSERT_EQ(kill(game, c.signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(game, &status, 0), game);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << strsignal(c.signal) << (c.windowed ? " in a window" : " headless") << ": status "
            << status;
        EXPECT_TRUE(fs::exists(report)) << strsignal(c.signal) << ": no normal end";
    }
}

TEST(QuitSignalTest, AnIgnoredSignalStaysIgnoredAndTheOthersAreTaken) {
    const int signals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction before[3]{};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(sigaction(signals[i], nullptr, &before[i]), 0);
    }
    // nohup ignores the hang-up on purpose; the game must not take it back.
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    lark::QuitSignals::install();
    struct sigaction now {};
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_DFL);

    // Raised here, the signal only asks: the next look at the devices' input takes it once.
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_TRUE(lark::QuitSignals::takeRequest());
    EXPECT_FALSE(lark::QuitSignals::takeRequest());
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "a second signal ends the process at once";
    for (int i = 0; i < 3; ++i) {
        sigaction(signals[i], &before[i], nullptr);
    }
}

}  // namespace
