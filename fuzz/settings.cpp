// The settings folder's hand-edited files: the same text read as settings.ini, for the
// leaderboard's address, and as window.ini, for the window's place and size.
#include "FuzzSupport.h"
#include "platform/ZvSettingsFile.h"
#include "platform/ZvWindowState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratchFile("settings.ini", fuzz::asText(data, size));
    ZvSettingsFile::leaderboardUrl("", path, "http://leaderboard.invalid/Game/");
    lark::WindowPlacement placement;
    ZvWindowState::load(path, placement);
    return 0;
}
