/*
 * Binds the command line's options to the fields of GameOptions and refuses bad values while the
 * line is parsed. A check returns an empty string to accept a value and an error text to refuse
 * it. Several checks call the parser of the code that owns the format, such as the battle launcher
 * for --start, so the command line and that code agree on what is valid. The values land in the
 * object that registerOptions is given; current() holds the one the launch reads.
 */
#include "app/GameOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <climits>

#include "battle/ZvBattleLauncher.h"
#include "engine/app/InputRecording.h"
#include "platform/ZvDesktopPaths.h"
#include "platform/ZvSettingsFile.h"
#include "platform/ZvWindowState.h"

namespace {

// An empty value names nothing: a script's unset variable (--report "$OUT") taken as no option
// ended in success without the file the script asked for.
CLI::Validator namesSomething() {
    return CLI::Validator(
        [](std::string& text) {
            // CLI11 passes the text by reference because a validator may rewrite it; this one only
            // looks.
            return text.empty() ? std::string("expected a value, got nothing") : std::string();
        },
        "");
}

}  // namespace

void GameOptions::registerOptions(CLI::App& cli, GameOptions& o) {
    cli.set_version_flag("--version", std::string("Meadow Archer ") + MEADOW_VERSION,
                         "Print the game's version and exit");
    cli.add_flag("--headless", o.headless, "No window, no GPU, no audio device");
    cli.add_flag("--fast", o.fast, "Fixed 1/60 s steps with no waiting");
    cli.add_option("--frames", o.frames, "Stop after N frames")
        ->check(CLI::Validator(
            [](std::string& text) {
                unsigned frames = 0;
                // The number read here serves the check alone; CLI11 converts the text again for
                // the field. Zero is refused because the field uses it for "run until quit".
                return lark::InputRecording::parseFrame(text, frames) && frames > 0
                           ? std::string()
                           : "expected a number of frames from 1 to 4294967295, got " + text;
            },
            "N"));
    // Zero is a valid seed, so the value cannot tell whether the option was given: hasSeed does,
    // and without it the launch makes a seed of its own.
    cli.add_option("--seed", o.seed, "Seed of the random generator (reproducible runs)")
        ->check(CLI::Validator(
            [](std::string& text) {
                // The library would quietly clamp a seed past the range to its end: another
                // run than the one asked for.
                long seed = 0;
                const char* end = text.data() + text.size();
                // The reading must also end at the end of the text: "12abc" yields 12 but stops at
                // the "a" and is refused. A number too large for a long comes back as an error,
                // and "+5" is refused because from_chars takes no plus sign.
                const auto [stop, error] = std::from_chars(text.data(), end, seed);
                return error == std::errc() && stop == end
                           ? std::string()
                           : "expected a whole number from " + std::to_string(LONG_MIN) + " to " +
                                 std::to_string(LONG_MAX) + ", got " + text;
            },
            "S"))
        ->each([&o](const std::string&) { o.hasSeed = true; });
    // capture_default_str copies the field's value at this moment into the help, so assetsDir and
    // saveDir must be filled before registerOptions is called.
    cli.add_option("--assets", o.assetsDir, "Folder of the game's assets")->capture_default_str();
    cli.add_option("--save-dir", o.saveDir, "Writable folder for the save files")
        ->capture_default_str();
    cli.add_option("--report", o.reportPath, "Write a JSON report of the run to FILE")
        ->type_name("FILE")
        ->check(namesSomething());
    cli.add_option("--record", o.recordPath, "Record touches and keys to FILE")
        ->type_name("FILE")
        ->check(namesSomething());
    cli.add_option("--replay", o.replayPath, "Play back touches and keys from FILE")
        ->check(CLI::ExistingFile);
    cli.add_option("--start", o.start,
                   "Open a battle at once: free, or stage:N where stage:0 is Stage 1")
        ->check(CLI::Validator(
            [](std::string& text) {
                // Mode and stage are thrown away: only the form is checked here, and whether the
                // stage exists shows at launch, once the catalog is loaded.
                int mode = 0;
                int stage = 0;
                return ZvBattleLauncher::parseStart(text, mode, stage)
                           ? std::string()
                           : "expected free or stage:N, got " + text;
            },
            "free|stage:N"));
    // CLI11 looks the excluded name up at once, so --start has to be declared before this line.
    // The exclusion works in both directions.
    cli.add_flag("--editor", o.editor, "Open the editor scene (a development tool)")
        ->excludes("--start");
    // Kept in a variable so that --autoplay-keys can exclude it below. Both exclude --replay,
    // whose touches and keys come from a file.
    CLI::Option* autoplay = cli.add_flag("--autoplay", o.autoplay,
                                         "The battles play themselves, with the real controls")
                                ->excludes("--replay");
    cli.add_flag("--autoplay-keys", o.autoplayKeys,
                 "The battles play themselves with the keyboard alone")
        ->excludes("--replay")
        ->excludes(autoplay);
    cli.add_flag("--no-motion", o.noMotion,
                 "No screen shakes nor hit stop in this run (the saved setting is kept)");
    // The check refuses only an empty value; the limits from ZvWindowState are here for the help
    // text.
    cli.add_option("--window", o.window,
                   "Window size WxH in pixels, each from " +
                       std::to_string(ZvWindowState::MIN_SIDE) + " to " +
                       std::to_string(ZvWindowState::MAX_SIDE))
        ->type_name("WxH")
        ->check(namesSomething());
    cli.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
    // Every repeat is kept: two --screenshot options give two entries in the vector.
    cli.add_option("--screenshot", o.screenshots, "Write frame FRAME as a PNG: FRAME:PATH")
        ->take_all();
    cli.add_flag("--validate-assets", o.validateAssets,
                 "Check every data file, model and scene file; print each problem and exit");
    cli.add_option("--leaderboard", o.leaderboardUrl,
                   "Leaderboard service base URL, e.g. http://127.0.0.1:8765/Game/ (default: "
                   "the \"leaderboard\" line of settings.ini in the settings folder, else the "
                   "built-in address)")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ZvSettingsFile::isServiceUrl(text) ? std::string()
                                                          : "expected an http:// URL, got " + text;
            },
            "URL"));
    cli.add_option("--store", o.store, "Purchases on the desktop: sandbox (a pretend store)")
        ->check(CLI::IsMember({"sandbox"}));
    cli.add_flag("--verbose", o.verbose, "Also log what helps looking into a run");
}

// One object for the whole process, made on first use and returned by reference, so what is parsed
// into it is seen by every later caller.
GameOptions& GameOptions::current() {
    static GameOptions options;
    return options;
}

std::string GameOptions::defaultSaveDir() {
    return ZvDesktopPaths::xdgHome("XDG_DATA_HOME", ".local/share");
}
