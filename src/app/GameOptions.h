// The command line of the game. To add an option: add a field here and one line to
// GameOptions::registerOptions; code anywhere reads it through GameOptions::current().
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

struct GameOptions {
    bool headless = false;
    bool fast = false;
    unsigned frames = 0;  ///< 0 = run until quit
    bool hasSeed = false;
    long seed = 0;
    std::string assetsDir;
    std::string saveDir;
    std::string reportPath;
    std::string recordPath;
    std::string replayPath;
    std::string window;  ///< "WxH" in pixels; empty = the default
    bool fullscreen = false;
    std::vector<std::string> screenshots;  ///< "FRAME:PATH", repeatable
    bool validateAssets = false;           ///< check the content, print each problem, exit
    std::string store;    ///< "sandbox" = a desktop store that grants purchases; empty = none
    std::string start;    ///< "free" or "stage:N": open that battle, skipping the menus
    bool editor = false;  ///< open the editor scene, skipping the menus
    /// The leaderboard service's base address; main() settles it from this option, the
    /// settings file and the build setting (ZvSettingsFile::leaderboardUrl).
    std::string leaderboardUrl;
    bool autoplay = false;      ///< the automatic player plays the battles
    bool autoplayKeys = false;  ///< ... by keys alone
    bool noMotion = false;      ///< no screen shakes nor hit stop this run, whatever the setting
    bool verbose = false;       ///< the log also gets its detail lines
    /// The drawing surface a --replay record was made on (0 x 0 when none or not said): the
    /// play area is shaped after it, so the replay plays the recorded battle on any surface.
    float replayFrameWidth = 0;
    float replayFrameHeight = 0;

    /// Declares every option on `cli`, bound to the fields of `options`.
    static void registerOptions(CLI::App& cli, GameOptions& options);
    /// The options of this run (defaults until main() has parsed the command line).
    static GameOptions& current();
    /// `$XDG_DATA_HOME/meadow-archer/`, else `~/.local/share/meadow-archer/`.
    static std::string defaultSaveDir();
};
