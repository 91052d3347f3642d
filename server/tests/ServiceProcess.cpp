#include "server/tests/ServiceProcess.h"

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "protocol/LeaderboardWire.h"

ServiceProcess::ServiceProcess(const std::vector<std::string>& args, const std::string& logFile,
                               const std::vector<std::string>& launcher)
    : logFile_(logFile) {
    std::vector<std::string> argv = launcher;
    argv.insert(argv.end(), {MEADOW_LEADERBOARD_BINARY, "--listen", "127.0.0.1:0"});
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) {
        int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(log, STDERR_FILENO);
        std::vector<char*> raw;
        for (std::string& arg : argv) {
            raw.push_back(arg.data());
        }
        raw.push_back(nullptr);
        execvp(raw[0], raw.data());
        _exit(127);
    }
    // The program says where it listens once it does; a restart appends to the same log.
    static const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
    size_t seenBefore = log().size();
    for (int attempt = 0; attempt < 1000 && port_ == 0; ++attempt) {
        std::string text = log().substr(std::min(seenBefore, log().size()));
        std::smatch match;
        if (std::regex_search(text, match, listening)) {
            port_ = std::stoi(match[1]);
        } else if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

ServiceProcess::~ServiceProcess() {
    if (pid_ > 0) {
        stop(SIGKILL);
    }
}

void ServiceProcess::signal(int signal) {
    if (pid_ > 0) {
        kill(pid_, signal);
    }
}

int ServiceProcess::stop(int signal) {
    if (pid_ <= 0) {
        return -1;
    }
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::string ServiceProcess::log() const {
    std::ifstream in(logFile_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<std::string> postOperation(int port, const std::string& operation,
                                         const std::string& body) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(5, 0);
    std::string path =
        "/Game/" + operation + "?checksum=" +
        leaderboard_wire::checksum(MEADOW_LEADERBOARD_PREFIX, body.data(), body.size());
    auto result = client.Post(path.c_str(), body, "application/json");
    if (!result || result->status != 200) {
        return std::nullopt;
    }
    return result->body;
}
