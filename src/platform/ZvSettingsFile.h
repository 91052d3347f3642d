// "settings.ini" in the settings folder: settings a player or operator edits by hand, one
// "key = value" line each ('#' starts a comment line). Today it holds one key:
//   leaderboard = http://127.0.0.1:8765/Game/    the leaderboard service's base address
#pragma once

#include <map>
#include <string>

class ZvSettingsFile {
  public:
    static constexpr const char* FILE_NAME = "settings.ini";
    static constexpr const char* LEADERBOARD_KEY = "leaderboard";

    /// The "key=value" lines of a file, key and value without surrounding spaces; blank lines,
    /// comments and lines without '=' are skipped. Empty when the file is missing.
    static std::map<std::string, std::string> readValues(const std::string& path);

    /// The leaderboard base address to use: `option` (the command line) when given, else the
    /// file's "leaderboard" line, else `buildSetting`. A value that is no http:// or https://
    /// address is passed over; the result ends with '/', as operation names follow it.
    static std::string leaderboardUrl(const std::string& option, const std::string& path,
                                      const std::string& buildSetting);
    /// True for an http:// or https:// address with a host.
    static bool isServiceUrl(const std::string& url);
};
