// meadow-leaderboard: the online leaderboard the game registers players with, submits scores
// to and reads ranking pages from.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <thread>

#include "server/HttpFrontEnd.h"
#include "server/LeaderboardService.h"
#include "server/ServerLog.h"
#include "server/ServerOptions.h"
#include "server/SqlLeaderboardStore.h"

namespace {

// Exit statuses besides 0 (stopped by a signal, or --help): the service could not start or
// serve (storage, address), or a setting is wrong and retrying will not help.
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_BAD_SETTINGS = 2;

// SIGINT and SIGTERM are taken by a thread of their own (sigwait), so stopping needs no
// signal handler: the front end stops taking connections and answers what it has. SIGHUP,
// which log rotators and closing terminals send, is taken there too and only logged: the log
// goes to standard error, so there is no file of ours to reopen, and it must not end the service.
sigset_t awaitedSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}

// Waits for a signal that stops the service, logging and ignoring every SIGHUP before it.
int awaitStopSignal(const sigset_t& signals) {
    for (;;) {
        int received = 0;
        sigwait(&signals, &received);
        if (received != SIGHUP) {
            return received;
        }
        ServerLog::write(LogLevel::Info,
                         "SIGHUP ignored (nothing to reopen: the log is standard error)");
    }
}

}  // namespace

int main(int argc, char** argv) {
    ServerOptions options;
    CLI::App cli{"meadow-leaderboard: the Meadow Archer leaderboard service."};
    ServerOptions::registerOptions(cli, options);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& refusal) {
        // --help is a ParseError too, answered with 0; every refused setting exits with 2, as
        // a wrong --listen does, so a unit can tell settings to mend from a failure to retry.
        return cli.exit(refusal) == 0 ? 0 : EXIT_BAD_SETTINGS;
    }

    LogLevel level = LogLevel::Info;
    ServerLog::parseLevel(options.logLevel, level);
    ServerLog::setLevel(level);
    if (!ServerOptions::parseListen(options.listen, options.http.host, options.http.port)) {
        std::fprintf(stderr, "--listen: expected HOST:PORT, got \"%s\"\n", options.listen.c_str());
        return EXIT_BAD_SETTINGS;
    }
    if (options.db.empty()) {
        options.db = "sqlite:" + ServerOptions::defaultDatabase();
    }

    // A client that hangs up while its reply is written must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    // Blocked before any thread starts, so every thread inherits the mask.
    sigset_t signals = awaitedSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    std::string error;
    auto store = SqlLeaderboardStore::openUrl(
        options.db, options.dbConnections, error,
        options.sqliteSync == "full" ? SqliteSync::Full : SqliteSync::Normal);
    if (!store) {
        ServerLog::write(LogLevel::Error, error);
        return EXIT_FAILED;
    }
    LeaderboardService service(*store, options.prefix, LeaderboardService::systemClockMs);
    HttpFrontEnd front(service, options.http);
    if (!front.bind(error)) {
        ServerLog::write(LogLevel::Error, error);
        return EXIT_FAILED;
    }
    // An SQLite file is named, so the operator sees which one the default found; a database
    // address may carry a password: of that only the kind is logged.
    const bool sqlite = options.db.rfind("sqlite:", 0) == 0;
    ServerLog::write(LogLevel::Warn,
                     "listening on " + options.http.host + ":" + std::to_string(front.port()) +
                         options.http.basePath + " with " +
                         (sqlite ? options.db : options.db.substr(0, options.db.find(':'))));

    std::thread stopper([&front, signals] {
        const int received = awaitStopSignal(signals);
        ServerLog::write(LogLevel::Warn,
                         std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
        front.stop();
    });
    bool served = front.run();
    if (!served) {
        // The front end ended on its own: wake the stopper so it can be joined.
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    stopper.join();
    ServerLog::write(LogLevel::Warn, "stopped");
    return served ? 0 : EXIT_FAILED;
}
