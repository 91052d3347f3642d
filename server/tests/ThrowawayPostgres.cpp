#include "server/tests/ThrowawayPostgres.h"

#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Debian keeps the server programs out of the PATH, under a folder per major version.
std::string findBinaries() {
    std::vector<fs::path> candidates;
    std::error_code ignored;
    // The folder need not exist: with an error code the iterator simply starts at its end, and the
    // two plain folders below are still tried.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ignored)) {
        candidates.push_back(entry.path() / "bin");
    }
    // Sorting through reverse iterators leaves the vector in descending order, so 16/bin is tried
    // before 15/bin.
    std::sort(candidates.rbegin(), candidates.rend());  // the newest version first
    for (const char* dir : {"/usr/local/bin", "/usr/bin"}) {
        candidates.emplace_back(dir);
    }
    // Both programs must sit in the same folder: one that has only initdb is passed over.
    for (const fs::path& dir : candidates) {
        if (fs::exists(dir / "initdb", ignored) && fs::exists(dir / "postgres", ignored)) {
            return dir.string();
        }
    }
    return {};
}

// Binds to port 0, which makes the kernel pick an unused port, and reads the choice back with
// getsockname; returns 0 when either call fails. The socket is closed before returning so that
// postgres can bind the port itself.
int freePort() {
    int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(sock);
    return port;
}

// Runs `argv` as `user` (when given) with its output sent to `logFile`; returns the child.
pid_t spawn(const std::vector<std::string>& argv, const passwd* user, const std::string& logFile) {
    pid_t child = fork();
    if (child != 0) {
        return child;
    }
    // Only the child gets here. The log is opened before the change of user, and its descriptors
    // outlive both that change and the exec. Append mode keeps the output of initdb when postgres
    // writes to the same log.
    FILE* log = std::fopen(logFile.c_str(), "a");
    if (log) {
        dup2(fileno(log), STDOUT_FILENO);
        dup2(fileno(log), STDERR_FILENO);
    }
    // The group goes first: after setuid the process no longer has the right to change it.
    if (user && (setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)) {
        // _exit, not exit: the forked copy must not run the test program's exit handlers and
        // static destructors.
        _exit(126);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    // execv needs a null at the end of the list, and it returns only when it failed.
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

// Blocks until the child ends; gives its exit code, or -1 when a signal ended it.
int waitFor(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string adminUri(int port) {
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port) + "/postgres";
}

// Fits statements that return no rows: a SELECT ends in another status and would count as a
// failure. PQfinish is due even when the connection failed, since libpq hands out an object then
// too.
bool execAdmin(int port, const std::string& sql) {
    PGconn* connection = PQconnectdb(adminUri(port).c_str());
    bool ok = PQstatus(connection) == CONNECTION_OK;
    if (ok) {
        PGresult* result = PQexec(connection, sql.c_str());
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    PQfinish(connection);
    return ok;
}

}  // namespace

ThrowawayPostgres* ThrowawayPostgres::get(std::string& whyNot) {
    static std::string reason;
    // Runs once, on the first call. A failed start leaves the pointer null for the rest of the
    // run, and the static `reason` lets every later caller learn why.
    static std::unique_ptr<ThrowawayPostgres> server = [] {
        std::unique_ptr<ThrowawayPostgres> started(new ThrowawayPostgres());
        if (!started->start(reason)) {
            started.reset();
        }
        return started;
    }();
    whyNot = reason;
    return server.get();
}

bool ThrowawayPostgres::start(std::string& whyNot) {
    binaries_ = findBinaries();
    if (binaries_.empty()) {
        whyNot =
            "PostgreSQL server programs (initdb, postgres) are not installed: "
            "tools/deps.sh installs them";
        return false;
    }
    // PostgreSQL will not run as root: then the cluster belongs to "nobody".
    const passwd* user = geteuid() == 0 ? getpwnam("nobody") : nullptr;
    if (geteuid() == 0 && !user) {
        whyNot = "running as root and there is no user \"nobody\" to run PostgreSQL as";
        return false;
    }
    // "nobody" must reach the folder: /tmp rather than a TMPDIR that may be private to root.
    const fs::path parent = user ? fs::path("/tmp") : fs::temp_directory_path();
    // mkdtemp replaces the six X in place, so the pattern must be a writable string; afterwards it
    // holds the real path.
    std::string pattern = (parent / "meadow-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        whyNot = "cannot make a temporary folder";
        return false;
    }
    folder_ = pattern;
    // mkdtemp opens the folder to its owner alone, so "nobody" could not enter it without becoming
    // that owner.
    if (user && chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
        whyNot = "cannot hand the temporary folder to \"nobody\"";
        return false;
    }
    const std::string data = folder_ + "/data", log = folder_ + "/log";
    // The cluster must be complete before postgres starts on it, hence the wait. "trust" is what
    // lets the URIs go without a password, and --no-locale gives the same sort order on every
    // machine.
    if (waitFor(spawn({binaries_ + "/initdb", "-D", data, "-U", "postgres", "-A", "trust", "-E",
                       "UTF8", "--no-sync", "--no-locale"},
                      user, log)) != 0) {
        whyNot = "initdb failed; see " + log;
        return false;
    }
    port_ = freePort();
    // Durability is the database's business, not this test's: no syncing to disk.
    server_ = spawn({binaries_ + "/postgres", "-D", data, "-p", std::to_string(port_), "-k",
                     folder_, "-c", "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c",
                     "synchronous_commit=off", "-c", "full_page_writes=off"},
                    user, log);
    // Up to 300 tries 50 ms apart: about 15 seconds, plus the time the pings take.
    for (int attempt = 0; attempt < 300; ++attempt) {
        if (PQping(adminUri(port_).c_str()) == PQPING_OK) {
            return true;
        }
        // With WNOHANG waitpid returns 0 while the server runs, and its id once it has exited.
        // That call also reaps it, so the id is cleared to keep the destructor from signalling or
        // awaiting it again.
        if (waitpid(server_, nullptr, WNOHANG) == server_) {
            server_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    whyNot = "postgres did not start; see " + log;
    return false;
}

ThrowawayPostgres::~ThrowawayPostgres() {
    if (server_ > 0) {
        kill(server_, SIGINT);  // fast shutdown: ends the sessions, then stops
        // The server uses its data folder until it exits, so the folder may go only after this
        // wait.
        waitFor(server_);
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
}

std::string ThrowawayPostgres::freshDatabase() {
    // The counter moves on even when the creation fails, so a name is not tried twice: test1,
    // test2 and so on.
    std::string name = "test" + std::to_string(++databases_);
    if (!execAdmin(port_, "CREATE DATABASE " + name)) {
        return {};
    }
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

// An empty result with an empty `whyNot` means that the server runs but the database could not be
// created.
std::string ThrowawayPostgres::freshDatabase(std::string& whyNot) {
    ThrowawayPostgres* postgres = get(whyNot);
    return postgres ? postgres->freshDatabase() : std::string();
}
