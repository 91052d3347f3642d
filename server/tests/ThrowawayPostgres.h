// A PostgreSQL server for the tests: a fresh cluster in a temporary folder on a free port,
// started once per test run (as an unprivileged user when the tests run as root, since
// PostgreSQL refuses root) and stopped at exit. Each test takes a database of its own.
#pragma once

#include <sys/types.h>
#include <string>

class ThrowawayPostgres {
  public:
    /// The shared server, started on first use; null when it cannot run here, with the
    /// reason in `whyNot`.
    static ThrowawayPostgres* get(std::string& whyNot);
    ~ThrowawayPostgres();

    /// Creates an empty database and returns its connection URI; empty on failure.
    std::string freshDatabase();
    /// The same on the shared server; empty with `whyNot` set when there is no server here.
    static std::string freshDatabase(std::string& whyNot);

  private:
    ThrowawayPostgres() = default;
    bool start(std::string& whyNot);

    std::string folder_;
    std::string binaries_;
    int port_ = 0;
    pid_t server_ = -1;
    int databases_ = 0;
};
