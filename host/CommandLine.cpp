/*
 * Turns the program's arguments into a CommandLine or one line of error text. parse works in three
 * stages: a scan for help and version, a loop that reads each option and its values with the help
 * of the small parsers, and a row of checks on which options may go together. Values are tested
 * for form and range, but whether a named file or folder exists is not looked at. Modes are told
 * apart by which fields are filled, such as tourDir or soakSeconds.
 */
#include "host/CommandLine.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/TextParse.h"

namespace pwhost {

namespace {

bool parseWindow(const std::string& v, eng::Size& out) {
    int w = 0, h = 0;
    // Each side may be 16384 at most: 1136x640 passes, 20000x640 does not. The result is written
    // only after every test, so a refused text leaves it alone.
    if (!eng::parseDimensions(v, w, h) || w > 16384 || h > 16384) return false;
    out = eng::Size(float(w), float(h));
    return true;
}

bool parseSeconds(const std::string& v, double& out) {
    // The finite test keeps out infinity and NaN, whatever the number parser lets through. Zero
    // passes, so an option that needs a positive time has to test for that itself, as --soak does.
    // A negative number is already stored when it is refused, so the result counts only after
    // true.
    return eng::parseNumber(v, out) && std::isfinite(out) && out >= 0;
}

// Seeds travel through scenario files, whose numbers are doubles: keep them exact.
bool parseSeed(const std::string& v, uint64_t& out) {
    // A double holds every whole number up to 2^53, about 9.007e15, and fifteen digits stay below
    // that: 999999999999999 passes, while sixteen digits fail even with leading zeros. The digit
    // test also refuses signs and leading spaces, which strtoull would accept, and the length
    // limit means the conversion cannot overflow.
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos || v.size() > 15) return false;
    out = std::strtoull(v.c_str(), nullptr, 10);
    return true;
}

// Language codes land in scenario lines and file lookups: one word of letters, '_' or '-'.
bool parseLanguage(const std::string& v) {
    // pt_BR passes, while en_US.UTF-8 is refused whole, for its dot and digit, and not cut down to
    // its first part.
    if (v.empty() || v.size() > 16) return false;
    // The cast inside matters: isalpha is undefined for negative values, and bytes of non-ASCII
    // text are negative where char is signed.
    for (char c : v)
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

}  // namespace

// Written by hand, apart from the parser: a new option in parse, or a changed default, needs its
// line here too.
const char* CommandLine::usage() {
    return "usage: pemblewick [OPTION]...                            play in a window\n"
           "       pemblewick --headless --script FILE [OPTION]...   play a scenario file headless\n"
           "       pemblewick --tour DIR                             screenshots of the whole game\n"
           "       pemblewick --check-assets DIR                     list what the pack in DIR lacks\n"
           "       pemblewick --soak SECONDS [--seed N]              random play of every screen\n"
           "\n"
           "  --window WxH           window size in pixels (default 1024x768); the game reads the\n"
           "                         screen's shape from it\n"
           "  --language CODE        device language, e.g. en, fr, pt_BR (default: from LANG)\n"
           "  --seed N               random seed, a whole number (default: a fresh one)\n"
           "  --assets DIR           the asset pack to play with (default: the pack beside the\n"
           "                         binary, then the installed one)\n"
           "  --data DIR             where settings, photos and shared pictures go\n"
           "                         (default: $XDG_DATA_HOME/pemblewick)\n"
           "  --record FILE          write the session as a scenario file that replays headless\n"
           "  --shot-at SECONDS FILE write the frame shown after SECONDS of play to FILE (PNG)\n"
           "  --headless             no window: play the --script FILE on a manual clock\n"
           "  --script FILE          the scenario file a headless run plays\n"
           "  --shots DIR            where a headless run's `shot` lines write (default: the\n"
           "                         current folder)\n"
           "  --check-assets DIR     list every asset of the manifest missing or unreadable in DIR;\n"
           "                         exit 1 when any is\n"
           "  --tour DIR             play every level headless and leave a screenshot of each\n"
           "                         step in DIR, with contact_sheet.png and index.html\n"
           "  --soak SECONDS         play every screen at random for SECONDS of game time on the\n"
           "                         manual clock; fails on an unexpected warning or error line\n"
           "                         or on memory that grows from round to round\n"
           "  --keep-going           with --headless or --tour: a missing asset or a failed line\n"
           "                         is reported and the run goes on to the end\n"
           "  --verbose              log everything, debug lines included\n"
           "  --full-redraw          in the window, compose and upload every frame whole instead\n"
           "                         of only what changed (to compare the two)\n"
           "  -h, --help             show this help and exit\n"
           "  --version              show the version and exit\n"
           "\n"
           "In the window the left mouse button is a finger (Ctrl or the right button adds a\n"
           "mirrored second one), Escape or Backspace is the back key (on the title screen it\n"
           "closes the game), F11 or Alt+Enter toggles full screen, F12 saves a screenshot into\n"
           "the data folder, F2 toggles a banner, Ctrl+Q quits.\n";
}

const char* CommandLine::version_text() {
#ifdef PW_VERSION
    // The literals are joined at compile time, so PW_VERSION has to be defined as a quoted string,
    // not as a bare number.
    return "pemblewick " PW_VERSION "\n";
#else
    return "pemblewick (development build)\n";
#endif
}

// Stops at the first problem, and leaves `error` untouched on success. An option given twice is no
// error: the later value replaces the earlier one.
std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    // Asking for help or the version answers that whatever else the line holds, even a bad option.
    for (const std::string& a : args) {
        // This scan does not tell options from values, so `--script -h` asks for help as well.
        if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--version") c.version = true;
    }
    // Leaves before the other options are read: the result then holds nothing but these two flags,
    // and no later check can fail it.
    if (c.help || c.version) return c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // `what` names the missing value, so the error says what to add.
        auto value = [&](std::string& out, const char* what) {
            // A following option is not a value: `--record --verbose` lacks its FILE.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs " + what;
                return false;
            }
            // Advances the outer loop's own index, so the value is not read again as an option. A
            // branch that calls this twice takes two words, as --shot-at does.
            out = args[++i];
            return true;
        };
        // Holds values that must be parsed before they are stored; plain file and folder names go
        // straight into their fields.
        std::string v;
        if (a == "--headless") c.headless = true;
        else if (a == "--check-assets") { if (!value(c.checkAssetsDir, "DIR")) return std::nullopt; }
        else if (a == "--tour") { if (!value(c.tourDir, "DIR")) return std::nullopt; }
        else if (a == "--verbose") c.verbose = true;
        else if (a == "--keep-going") c.keepGoing = true;
        else if (a == "--soak") {
            double s = 0;
            if (!value(v, "SECONDS")) return std::nullopt;
            // `--soak -5` gets as far as this, because only two dashes mark a following option,
            // and parseSeconds refuses it. Zero needs its own test, as parseSeconds accepts it.
            // The ceiling of 1e7 seconds is nearly 116 days of game time and is itself allowed.
            if (!parseSeconds(v, s) || s <= 0 || s > 1e7) {
                error = "bad --soak " + v + " (want seconds of game time, e.g. 3600)";
                return std::nullopt;
            }
            c.soakSeconds = s;
        }
        else if (a == "--full-redraw") c.fullRedraw = true;
        else if (a == "--script") { if (!value(c.script, "FILE")) return std::nullopt; }
        else if (a == "--assets") { if (!value(c.assetsDir, "DIR")) return std::nullopt; }
        else if (a == "--data") { if (!value(c.dataDir, "DIR")) return std::nullopt; }
        else if (a == "--shots") { if (!value(c.shotsDir, "DIR")) return std::nullopt; }
        else if (a == "--record") { if (!value(c.recordFile, "FILE")) return std::nullopt; }
        else if (a == "--window") {
            eng::Size s;
            if (!value(v, "WxH (e.g. 1136x640)")) return std::nullopt;
            if (!parseWindow(v, s)) {
                error = "bad --window " + v + " (want WxH, e.g. 1136x640)";
                return std::nullopt;
            }
            c.window = s;
        } else if (a == "--language") {
            if (!value(v, "CODE (e.g. en)")) return std::nullopt;
            if (!parseLanguage(v)) {
                error = "bad --language " + v + " (want a code such as en or pt_BR)";
                return std::nullopt;
            }
            c.language = v;
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!value(v, "N")) return std::nullopt;
            if (!parseSeed(v, s)) {
                error = "bad --seed " + v + " (want a whole number of at most 15 digits)";
                return std::nullopt;
            }
            c.seed = s;
        } else if (a == "--shot-at") {
            double s = 0;
            if (!value(v, "SECONDS FILE")) return std::nullopt;
            if (!parseSeconds(v, s)) {
                error = "bad --shot-at " + v + " (want seconds, then a file)";
                return std::nullopt;
            }
            // `--shot-at 5 --verbose` ends here with "--shot-at needs FILE after its SECONDS".
            if (!value(c.shotFile, "FILE after its SECONDS")) return std::nullopt;
            // Set only when both words have been read, so the checks below can take shotAt alone
            // as the sign of the whole option.
            c.shotAt = s;
        } else {
            // A word without dashes lands here too: no option takes loose arguments, so a scenario
            // file has to follow --script.
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // The order of the checks from here on matters. Each special mode is tested against the
    // options it cannot share and then returns at once, so the rules further down concern only
    // window and headless runs.
    if (!c.checkAssetsDir.empty() && (c.headless || !c.script.empty() || !c.recordFile.empty() || c.shotAt)) {
        error = "--check-assets DIR runs alone: it plays nothing";
        return std::nullopt;
    }
    if (!c.checkAssetsDir.empty()) return c;
    if (!c.tourDir.empty() && (c.headless || !c.script.empty() || !c.recordFile.empty() || c.shotAt)) {
        error = "--tour DIR plays its own scenarios: give it alone (with --assets DIR at most)";
        return std::nullopt;
    }
    // Returning here is what lets `--tour DIR --keep-going` through: the later --keep-going rule
    // would refuse it for lack of --headless.
    if (!c.tourDir.empty()) return c;
    // Testing for presence is enough, since the loop stores no soak time of zero or less.
    if (c.soakSeconds && (c.headless || !c.script.empty() || !c.recordFile.empty() || c.shotAt || c.keepGoing)) {
        error = "--soak SECONDS plays on its own: give it with --seed, --assets, --data, --shots at most";
        return std::nullopt;
    }
    if (c.soakSeconds) return c;
    if (c.keepGoing && !c.headless) {
        error = "--keep-going belongs to --headless or --tour runs";
        return std::nullopt;
    }
    // This test and the next work as a pair: past both, a script is named exactly when the run is
    // headless.
    if (c.headless && c.script.empty()) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    if (!c.headless && !c.script.empty()) {
        error = "--script runs headless: add --headless";
        return std::nullopt;
    }
    if (c.headless && (!c.recordFile.empty() || c.shotAt)) {
        error = "--record and --shot-at belong to the window; a headless run writes shots with `shot` lines";
        return std::nullopt;
    }
    return c;
}

}  // namespace pwhost
