// Where the game's files live on a Linux desktop: the assets (installed next to the program,
// in the XDG data folders, or in the source tree of a build) and the settings folder.
#pragma once

#include <string>
#include <vector>

class ZvDesktopPaths {
  public:
    /// The folder of the running program, "" when the system does not say.
    static std::string executableDir();

    /// The folders tried for the assets, in order: PREFIX/share/meadow-archer for a program
    /// in PREFIX/bin; the source tree for the program of the build itself; each entry of
    /// `xdgDataDirs` (null or empty: /usr/local/share:/usr/share) with /meadow-archer; the
    /// source tree last.
    static std::vector<std::string> assetCandidates(const std::string& exeDir,
                                                    const char* xdgDataDirs,
                                                    const std::string& buildBinDir,
                                                    const std::string& sourceAssets);
    /// True when `folder` holds the game's catalog, as every folder of its assets does.
    static bool holdsAssets(const std::string& folder);
    /// The first folder of `candidates` that holds the game's catalog; else the last one.
    static std::string firstWithAssets(const std::vector<std::string>& candidates);
    /// The assets of this program, found as above.
    static std::string findAssetsDir();

    /// The user's home: $HOME when it is an absolute path, else the account's home folder.
    static std::string homeDir();
    /// `$VARIABLE/meadow-archer/` for an absolute value, else `HOME/UNDER_HOME/meadow-archer/`.
    static std::string xdgHome(const char* variable, const char* underHome);
    /// `$XDG_CONFIG_HOME/meadow-archer/`, else `~/.config/meadow-archer/`.
    static std::string configDir();
};
