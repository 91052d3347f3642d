// Entry point of Meadow Archer on the desktop: reads the command line, opens the device (a
// window, or none with --headless), and hands over to the application delegate.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <utility>

#include "app/AppDelegate.h"
#include "app/GameOptions.h"
#include "app/ZvAssetValidator.h"
#include "app/ZvGameUtils.h"
#include "battle/ZvAutoPlayer.h"
#include "engine/app/InputRecording.h"
#include "engine/app/RecordingBackend.h"
#include "engine/app/ReplayBackend.h"
#include "engine/app/RunReport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/WindowBackend.h"
#include "engine/scene/Director.h"
#include "platform/ZvDesktopHost.h"
#include "platform/ZvDesktopPaths.h"
#include "platform/ZvSettingsFile.h"
#include "platform/ZvWindowState.h"
#include "save/ZvGameDatas.h"

namespace {

// The exit status of a command line that cannot be followed, as for other command-line tools.
constexpr int USAGE_ERROR = 2;
// In the save folder, locked while a game plays with it.
const char* const SAVE_LOCK_FILE = ".meadow-lock";

bool parseWindowSize(const std::string& text, lark::Size& size) {
    // Digits only, as the help shows it: scanf's reading let " 800x+600" through too.
    auto side = [](std::string_view digits, int& out) {
        const char* end = digits.data() + digits.size();
        const auto [stop, error] = std::from_chars(digits.data(), end, out);
        // The sides a remembered window may have: a smaller one cannot be used, a larger one
        // has no screen, and the system's refusal would come only when the window opens.
        return !digits.empty() && digits.front() != '-' && error == std::errc() && stop == end &&
               out >= ZvWindowState::MIN_SIDE && out <= ZvWindowState::MAX_SIDE;
    };
    const size_t by = text.find('x');
    int w = 0, h = 0;
    if (by == std::string::npos || !side(std::string_view(text).substr(0, by), w) ||
        !side(std::string_view(text).substr(by + 1), h)) {
        return false;
    }
    size = lark::Size(float(w), float(h));
    return true;
}

bool parseScreenshot(const std::string& text, lark::ScreenshotRequest& request) {
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        return false;
    }
    unsigned frame = 0;
    if (!lark::InputRecording::parseFrame(text.substr(0, colon), frame)) {
        return false;  // a sign or a frame past the largest would name another frame
    }
    request = {frame, text.substr(colon + 1)};
    return true;
}

// True when a file can be written at `path`; a file made only to find out is removed again.
bool canWrite(const std::string& path) {
    std::error_code error;
    const bool existed = std::filesystem::exists(path, error);
    const bool writable = std::ofstream(path, std::ios::app).is_open();
    if (writable && !existed) {
        std::filesystem::remove(path, error);
    }
    return writable;
}

// Every screenshot asked for must have been written during the run; one of a frame the run
// never reached (the player quit before it) is missing too, and said so.
int checkScreenshots(const std::vector<lark::ScreenshotRequest>& requests, unsigned framesRun,
                     std::filesystem::file_time_type start) {
    int status = 0;
    for (const lark::ScreenshotRequest& request : requests) {
        std::error_code error;
        auto written = std::filesystem::last_write_time(request.path, error);
        if (request.frame >= framesRun) {
            std::fprintf(stderr,
                         "the run ended after %u frames, before the screenshot of frame %u\n",
                         framesRun, request.frame);
            status = 1;
        } else if (error || written < start) {
            std::fprintf(stderr, "the screenshot of frame %u was not written to %s\n",
                         request.frame, request.path.c_str());
            status = 1;
        }
    }
    return status;
}

// One game per save folder: each keeps the progress in memory and writes all of it at every
// checkpoint, so of two games over one folder the later save would wipe the other's. A lock
// the system drops when the process ends, however it ends. False only when another game holds
// it; a folder that takes no lock file plays as before.
bool holdSaveFolder(const std::string& folder) {
    const std::string path = folder + SAVE_LOCK_FILE;
    const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    int lock = ::open(path.c_str(), flags, 0644);
    if (lock < 0 && errno == ELOOP) {
        // A link in its place would lock, or create, a file wherever it leads: it goes.
        ::unlink(path.c_str());
        lock = ::open(path.c_str(), flags, 0644);
    }
    if (lock < 0) {
        return true;
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(lock);
        return false;
    }
    return true;  // kept open, and so held, until the process ends
}

// A start that cannot go on: the reason on the error output and, started from the desktop's
// launcher where no one reads that, in a box too. Returns `status`.
int refuseStart(const GameOptions& options, int status, const std::string& reason) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    if (!options.headless && status != USAGE_ERROR) {
        lark::Device::showStartError("Meadow Archer cannot start", reason);
    }
    return status;
}

std::unique_ptr<lark::Backend> openDevice(GameOptions& options, const lark::WindowConfig& config) {
    std::unique_ptr<lark::Backend> device =
        options.headless ? std::make_unique<lark::HeadlessBackend>(config.size)
                         : lark::createWindowBackend(config);
    if (!device) {
        // The log says why; started from the launcher, no one reads it.
        if (!options.headless) {
            lark::Device::showStartError("Meadow Archer cannot start",
                                         "The game's window cannot open on this desktop.");
        }
        return nullptr;
    }
    // The automatic player's touches join the device's input below the recorder.
    if (options.autoplay || options.autoplayKeys) {
        device = std::make_unique<ZvAutoPlayer>(std::move(device), options.autoplayKeys);
    }
    // Replaying while recording writes the replayed input again: a record of a record.
    if (!options.replayPath.empty()) {
        auto replayer =
            std::make_unique<lark::ReplayBackend>(std::move(device), options.replayPath);
        if (!replayer->isLoaded()) {
            std::fprintf(stderr, "cannot replay %s: %s\n", options.replayPath.c_str(),
                         replayer->getError().c_str());
            return nullptr;
        }
        if (size_t skipped = replayer->getSkippedLineCount()) {
            std::fprintf(
                stderr,
                "replay %s: %zu line(s) could not be read and were skipped (the first: line %zu)\n",
                options.replayPath.c_str(), skipped, replayer->getFirstSkippedLine());
        }
        if (const auto& recorded = replayer->getRecordedFrameSize()) {
            options.replayFrameWidth = recorded->width;
            options.replayFrameHeight = recorded->height;
        }
        device = std::move(replayer);
    }
    if (!options.recordPath.empty()) {
        auto recorder =
            std::make_unique<lark::RecordingBackend>(std::move(device), options.recordPath);
        if (!recorder->isOpen()) {
            std::fprintf(stderr, "cannot write the record file %s\n", options.recordPath.c_str());
            return nullptr;
        }
        device = std::move(recorder);
    }
    return device;
}

}  // namespace

int main(int argc, char** argv) {
    GameOptions& options = GameOptions::current();
    options.assetsDir = ZvDesktopPaths::findAssetsDir();
    options.saveDir = GameOptions::defaultSaveDir();

    CLI::App cli{"Meadow Archer: hold the meadow against the raiders."};
    GameOptions::registerOptions(cli, options);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help is an answer; anything else refused on the command line is a usage error, with
        // one status whatever the library's own code for the kind of mistake.
        return cli.exit(error) == 0 ? 0 : USAGE_ERROR;
    }
    lark::setLogVerbose(options.verbose);
    options.leaderboardUrl = ZvSettingsFile::leaderboardUrl(
        options.leaderboardUrl, ZvDesktopPaths::configDir() + ZvSettingsFile::FILE_NAME,
        MEADOW_LEADERBOARD_URL);
    if (options.validateAssets) {
        int found = ZvAssetValidator::runFromCommandLine(options.assetsDir);
        lark::AutoreleasePool::getInstance().clear();  // what the checker made, as a frame would
        return found;
    }

    // Without its assets the game would open on an empty screen and play on in silence.
    if (!ZvDesktopPaths::holdsAssets(options.assetsDir)) {
        const bool given = cli.count("--assets") > 0;
        return refuseStart(options, given ? USAGE_ERROR : 1,
                           (given ? "--assets: " : "") + options.assetsDir +
                               " holds no game assets (no md.dat there)");
    }

    // The headless device is the tall phone the game is designed on; a window starts smaller
    // so it fits a desktop screen, with the same proportions.
    lark::WindowConfig config;
    config.title = "Meadow Archer";
    config.iconPath = options.assetsDir + "/icons/meadow-archer-64.png";
    config.size = options.headless ? lark::Size(640, 1136) : lark::Size(540, 960);
    const std::string windowState = ZvDesktopPaths::configDir() + ZvWindowState::FILE_NAME;
    lark::WindowPlacement placement;
    if (!options.headless && ZvWindowState::load(windowState, placement)) {
        config.size = lark::Size(float(placement.width), float(placement.height));
        config.hasPosition = true;
        config.x = placement.x;
        config.y = placement.y;
        // A size asked for on the command line is a plain window of that size.
        config.fullscreen = placement.fullscreen && options.window.empty();
        config.maximized = placement.maximized && options.window.empty();
    }
    if (!options.window.empty() && !parseWindowSize(options.window, config.size)) {
        std::fprintf(stderr, "--window: expected WxH, each from %d to %d pixels, got \"%s\"\n",
                     ZvWindowState::MIN_SIDE, ZvWindowState::MAX_SIDE, options.window.c_str());
        return USAGE_ERROR;
    }
    config.fullscreen = config.fullscreen || options.fullscreen;
    for (const std::string& text : options.screenshots) {
        lark::ScreenshotRequest request;
        if (!parseScreenshot(text, request)) {
            std::fprintf(stderr, "--screenshot: expected FRAME:PATH, got \"%s\"\n", text.c_str());
            return USAGE_ERROR;
        }
        if (options.frames > 0 && request.frame >= options.frames) {
            std::fprintf(stderr, "--screenshot: frame %u is past the run's last (--frames %u)\n",
                         request.frame, options.frames);
            return USAGE_ERROR;
        }
        if (!canWrite(request.path)) {
            std::fprintf(stderr, "--screenshot: cannot write %s\n", request.path.c_str());
            return USAGE_ERROR;
        }
        config.screenshots.push_back(request);
    }

    // A report or a record that cannot be written is told now, not after a whole run.
    const std::pair<const char*, const std::string&> outputs[] = {{"--report", options.reportPath},
                                                                  {"--record", options.recordPath}};
    for (const auto& [option, path] : outputs) {
        if (!path.empty() && !canWrite(path)) {
            std::fprintf(stderr, "%s: cannot write %s\n", option, path.c_str());
            return USAGE_ERROR;
        }
    }

    if (options.headless && !config.screenshots.empty()) {
        std::fprintf(stderr,
                     "--screenshot needs a window, and --headless has none "
                     "(SDL_VIDEODRIVER=offscreen draws without a display)\n");
        return USAGE_ERROR;
    }

    lark::logDetail("assets: %s", options.assetsDir.c_str());
    lark::FileUtils* files = lark::FileUtils::getInstance();
    files->setAssetsRoot(options.assetsDir);
    files->setWritablePath(options.saveDir);
    // As for --assets: a folder named on the command line that cannot be used is a usage error.
    const bool saveDirGiven = cli.count("--save-dir") > 0;
    const std::string saveOption = saveDirGiven ? "--save-dir: " : "";
    const int saveStatus = saveDirGiven ? USAGE_ERROR : 1;
    if (!files->isDirectoryExist(files->getWritablePath())) {
        return refuseStart(options, saveStatus,
                           saveOption + "cannot create the save folder " + options.saveDir);
    }
    if (!canWrite(files->getWritablePath() + ".meadow-write-test")) {
        return refuseStart(options, saveStatus,
                           saveOption + "cannot write in the save folder " + options.saveDir);
    }
    if (!holdSaveFolder(files->getWritablePath())) {
        return refuseStart(options, 1,
                           "Meadow Archer is already playing with the save folder " +
                               options.saveDir +
                               ": a second game would overwrite its progress when either one "
                               "saves");
    }

    // Ctrl+C, a logout or `kill` end the game as closing its window does: with a save.
    lark::QuitSignals::install();
    AppDelegate app;
    app.initGLContextAttrs();
    config.contextAttrs = lark::Application::getGLContextAttrs();
    // A headless run opens no sound device either.
    lark::AudioEngine::getInstance()->setDeviceAllowed(!options.headless);
    std::unique_ptr<lark::Backend> device = openDevice(options, config);
    if (!device) {
        return 1;
    }
    lark::Director* director = lark::Director::getInstance();
    director->setBackend(std::move(device));

    // Fields are set first so that they lead the report in this order.
    lark::RunReport& report = lark::RunReport::getInstance();
    report.set("frames", 0);
    report.set("seed", 0);
    report.set("scenes", lark::ValueVector{});

    ZvDesktopHost::install(options.store == "sandbox");
    // File times lag the clock by a tick: a second's margin still tells this run's pictures
    // from older ones.
    const auto runStart = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(1);
    int status = app.run({options.fast, options.frames});
    if (app.refusedCommandLine()) {
        status = USAGE_ERROR;
    }
    if (!options.headless) {
        status = std::max(
            status, checkScreenshots(config.screenshots, director->getTotalFrames(), runStart));
    }
    if (director->getBackend()->getWindowPlacement(placement) &&
        !ZvWindowState::save(windowState, placement)) {
        lark::log("cannot remember the window in %s", windowState.c_str());
    }
    // The normal end of the game is a save checkpoint.
    ZvGameDatas::destroyInstance();
    lark::HostBridge::getInstance().setHost(nullptr);  // joins the host's answering threads

    report.set("seed", ZvGameUtils::getRandomSeed());
    if (!options.reportPath.empty() && !report.writeToFile(options.reportPath)) {
        lark::log("cannot write the report to %s", options.reportPath.c_str());
        status = status ? status : 1;
    }
    director->reset();
    lark::AudioEngine::destroyInstance();
    lark::AutoreleasePool::getInstance().clear();  // the last frame's objects
    return status;
}
