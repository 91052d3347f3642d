// The command line of meadow-leaderboard.
#pragma once

#include <string>

#include "server/HttpFrontEnd.h"

namespace CLI {
class App;
}

struct ServerOptions {
    std::string listen = "127.0.0.1:8765";
    std::string db;  ///< empty: the default SQLite file
    std::string prefix = MEADOW_LEADERBOARD_PREFIX;
    std::string logLevel = "info";
    int dbConnections = 8;              ///< PostgreSQL connections per process
    std::string sqliteSync = "normal";  ///< "normal" or "full"
    HttpSettings http;

    /// Declares every option on `cli`, bound to the fields of `options`.
    static void registerOptions(CLI::App& cli, ServerOptions& options);
    /// `$XDG_DATA_HOME/meadow-leaderboard/leaderboard.db`, else under ~/.local/share.
    static std::string defaultDatabase();
    /// The path the operations are served under, as the game addresses them: "Game" and
    /// "/Game" are "/Game/" (without the slashes every request would miss), "" is "/".
    static std::string basePathOf(const std::string& text);
    /// Splits "HOST:PORT" (the host may be "[v6 address]"); false when it is not that.
    static bool parseListen(const std::string& text, std::string& host, int& port);
};
