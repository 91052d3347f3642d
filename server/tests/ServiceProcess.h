// meadow-leaderboard as its own process, for the tests that stop or kill it: started on a
// free loopback port, its log kept in a file.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

class ServiceProcess {
  public:
    /// Starts the program with `args` (plus a free port) and waits until it serves. A
    /// `launcher` (a command and its arguments) runs the program, given as its last words.
    ServiceProcess(const std::vector<std::string>& args, const std::string& logFile,
                   const std::vector<std::string>& launcher = {});
    ~ServiceProcess();

    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    /// Sends `signal` and goes on without waiting.
    void signal(int signal);
    /// Sends `signal`; returns the exit status (or -signal when it died of a signal).
    int stop(int signal);
    std::string log() const;

  private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string logFile_;
};

/// POSTs one operation with the right checksum; the reply body, or nothing without a reply.
std::optional<std::string> postOperation(int port, const std::string& operation,
                                         const std::string& body);
