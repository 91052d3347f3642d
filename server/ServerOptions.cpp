/*
 * Declares the service's command line with CLI11 and holds the text rules behind it. Parsing
 * writes into the fields of a ServerOptions, whose initial values serve as the defaults, and range
 * or membership checks refuse bad values during the parse. The base path is also normalised then,
 * while the listen address is stored as plain text, to be split by a separate call to
 * parseListen().
 */
#include "server/ServerOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>

#include "protocol/LeaderboardWire.h"

// CLI11 keeps references to the fields of `o` and fills them during the parse, so `o` must outlive
// `cli` being parsed and must not move.
void ServerOptions::registerOptions(CLI::App& cli, ServerOptions& o) {
    cli.add_option("--listen", o.listen, "Address to serve on, HOST:PORT (port 0: any free port)")
        ->capture_default_str();
    // The default path appears only in the help text: without the option or its environment
    // variable, o.db stays empty.
    cli.add_option("--db", o.db,
                   "Storage: sqlite:PATH or postgresql://USER@HOST:PORT/DB (default: sqlite:" +
                       defaultDatabase() + ")")
        ->envname("MEADOW_LEADERBOARD_DB");
    cli.add_option("--prefix", o.prefix,
                   "The 8-byte checksum secret shared with the game (default: the build setting)")
        ->envname("MEADOW_LEADERBOARD_PREFIX")
        ->check(CLI::Validator(
            [](std::string& text) {
                // An empty string tells CLI11 that the value passes; anything else is its error
                // message. size() counts bytes, so a letter that takes two in UTF-8 counts twice.
                return text.size() <= leaderboard_wire::PREFIX_LENGTH
                           ? std::string()
                           : std::string("the prefix is at most 8 bytes");
            },
            "TEXT<=8 bytes"));
    // The transform replaces the given text before it is stored, so o.http.basePath receives the
    // form with both slashes.
    cli.add_option("--base-path", o.http.basePath, "Path the operations are served under")
        ->capture_default_str()
        ->transform([](const std::string& text) { return basePathOf(text); }, "", "");
    cli.add_option("--rate-limit", o.http.rate,
                   "Requests per second allowed per client address (0: no limit)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--rate-burst", o.http.burst, "Requests one address may send at once")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    cli.add_option("--connections-per-address", o.http.connectionsPerAddress,
                   "Connections one client address may hold open at once; each holds a worker"
                   " (0: no limit)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--threads", o.http.threads, "Worker threads")
        ->capture_default_str()
        ->check(CLI::Range(1, 1024));
    cli.add_option("--timeout", o.http.timeoutSeconds,
                   "Seconds a client may take to send a whole request, or to take each part of the"
                   " reply")
        ->capture_default_str()
        ->check(CLI::Range(1, 300));
    cli.add_option("--keep-alive", o.http.keepAliveSeconds, "Seconds an idle connection stays open")
        ->capture_default_str()
        ->check(CLI::Range(1, 300));
    // Both ends are allowed: 64 bytes up to 1 << 20 = 1048576.
    cli.add_option("--max-body", o.http.bodyLimit, "Largest request body in bytes")
        ->capture_default_str()
        ->check(CLI::Range(64, 1 << 20));
    cli.add_option("--db-connections", o.dbConnections,
                   "PostgreSQL connections of this process (SQLite uses 8)")
        ->capture_default_str()
        ->check(CLI::Range(1, 256));
    cli.add_option("--sqlite-sync", o.sqliteSync,
                   "SQLite: normal keeps every answered submission through a crash of the"
                   " service, full also through a power cut (a disk sync per commit)")
        ->capture_default_str()
        ->check(CLI::IsMember({"normal", "full"}));
    cli.add_option("--log-level", o.logLevel, "error, warn, info (one line per request) or debug")
        ->capture_default_str()
        ->check(CLI::IsMember({"error", "warn", "info", "debug"}));
}

std::string ServerOptions::defaultDatabase() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') {  // a relative one is invalid, as an unset one
        return std::string(dataHome) + "/meadow-leaderboard/leaderboard.db";
    }
    // With HOME unset or empty the path starts at ".", and so depends on the working directory.
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") +
           "/.local/share/meadow-leaderboard/leaderboard.db";
}

std::string ServerOptions::basePathOf(const std::string& text) {
    std::string path = text;
    // This test comes first because it leaves `path` non-empty, which back() below requires. ""
    // becomes "/" here and already ends in a slash, so it gets no second one.
    if (path.empty() || path.front() != '/') {
        path.insert(path.begin(), '/');
    }
    if (path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// The outputs may be changed even when the result is false: "h:70000" sets `host` to "h" and
// `port` to 70000 before it is refused.
bool ServerOptions::parseListen(const std::string& text, std::string& host, int& port) {
    // The last colon separates the port, since a v6 address has colons of its own: "[::1]:8765"
    // splits at the one before 8765, and the brackets then come off to leave "::1".
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        return false;
    }
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    std::string digits = text.substr(colon + 1);
    // At most five digits keeps atoi within int: the largest, 99999, still converts and is then
    // refused by the range check. `digits` is not empty, as a colon at the end was refused above.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 5) {
        return false;
    }
    port = std::atoi(digits.c_str());
    return port <= 65535;
}
