// A PostgreSQL address where something takes the connection and never answers (a hung server,
// or another program on its port): the service gives up after its connect time-out instead of
// waiting for as long as the other side keeps the connection open.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "server/SqlLeaderboardStore.h"

namespace {

TEST(PostgresDatabaseTest, AServerThatNeverAnswersIsGivenUpOn) {
    // Listens, never accepts: the system completes each connection and nothing ever answers.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url =
        "postgresql://keeper@127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/board";

    // After 30 s the listener closes, which ends a connection that waits without a time-out
    // too, but as one the other side closed.
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::thread closer([&] {
        std::unique_lock lock(mutex);
        answered.wait_for(lock, std::chrono::seconds(30), [&] { return done; });
        close(listener);
    });
    std::string error;
    auto store = SqlLeaderboardStore::openUrl(url, 1, error);
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    answered.notify_one();
    closer.join();
    EXPECT_FALSE(store);
    EXPECT_NE(error.find("timeout expired"), std::string::npos) << error;
}

}  // namespace
