// Opens a battle straight from the command line ("--start free" or "--start stage:N"),
// setting the game mode and target stage as the main menu or the stage selector would.
#pragma once

#include <string>

class ZvBattleLauncher {
  public:
    /// Reads "free" or "stage:N" (N ≥ 0); false for anything else.
    static bool parseStart(const std::string& text, int& mode, int& stageId);
    /// Opens the battle that `start` names; false (and nothing done) when it names none or a
    /// stage the catalog lacks.
    static bool startBattle(const std::string& start);
};
