/*
 * Plays scenario scripts against a game, line by line, and reports failures with the script's name
 * and line number. splitScenarioLine cuts a line into words, Run::line picks the command by the
 * first word and drives the Harness, and Run::expect compares the game's state with what the
 * script says. A script sets options with `config`, then creates the Harness with `launch`; the
 * remaining commands need one. runText stops at the first failure unless keep-going is set, while
 * playInputs sends only the input lines to a game that is running already.
 */
#include "engine/testing/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/base/TextParse.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/native/NativeBridge.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/NodeTargets.h"

namespace eng {

// Quoted words keep their quotes, so that later code can tell the text "3" from the number 3; it
// also means no word is ever empty. There is no escape for a quote inside quotes. On an unclosed
// quote `ok` turns false and the words read so far are returned.
std::vector<std::string> splitScenarioLine(const std::string& line, bool& ok) {
    std::vector<std::string> words;
    ok = true;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Reached only at the start of a word, so `a#b` stays one word while `a #b` ends after
        // `a`.
        if (c == '#') break;
        if (c == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                ok = false;
                return words;
            }
            words.push_back(line.substr(i, end - i + 1));
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

namespace {

// Infinity and NaN are refused here, so the range checks and rounding further on deal with finite
// values only.
bool number(const std::string& s, double& out) {
    return parseNumber(s, out) && std::isfinite(out);
}

std::string unquote(const std::string& s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// Digits with at most a sign in front.
bool wholeNumber(const std::string& s) {
    // An empty text or a lone sign fails, because `i` then already equals the size.
    size_t i = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    return i < s.size() && s.find_first_not_of("0123456789", i) == std::string::npos;
}

bool quoted(const std::string& s) { return s.size() >= 2 && s.front() == '"' && s.back() == '"'; }

// The commands that need a launched game. A known command with the wrong words is reported as
// malformed, so a typo in an argument is not mistaken for a typo in the command.
bool knownCommand(const std::string& cmd) {
    // `config` and `launch` are not in the list because Run::line deals with them before it asks.
    // A new command has to be added here too, or it is reported as unknown.
    static const char* const kCommands[] = {"restart", "wait", "tap", "down", "move", "up", "drag", "rub", "pinch",
                                            "back", "background", "foreground", "host", "shot", "expect"};
    for (const char* k : kCommands)
        if (cmd == k) return true;
    return false;
}

std::string fmt(double v) {
    char b[64];
    // %g keeps six significant digits, so 1234567 comes out as 1.23457e+06. Whole numbers that
    // must stay exact need another way to text.
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// Values compare as numbers within 0.001 when both are numbers, otherwise as text.
bool sameValue(const std::string& expected, const std::string& actual) {
    double a, b;
    if (number(expected, a) && number(actual, b)) return std::fabs(a - b) <= 0.001;
    // Quotes are dropped on both sides, so an expected "en" matches a global that reads en.
    return unquote(expected) == unquote(actual);
}

// A point as a line gives it: "X Y", or a picture's node with an optional place within its
// box and an offset in points. A node is looked up when the command runs, not when it is read.
struct PointArg {
    bool node = false;
    Vec2 at;  // the literal point
    std::string picture;
    // Kept apart from the value of `within`, since a given 0.5 0.5 looks like the default; rub
    // refuses a point that names a place.
    bool hasWithin = false;
    Vec2 within{0.5f, 0.5f};
    Vec2 by;
};

// Reads a point from w[i...] and moves i past it. False when the words there make none.
bool readPoint(const std::vector<std::string>& w, size_t& i, PointArg& out) {
    double x, y;
    // The literal form is tried first and takes exactly two words. For `tap node "a" within 0.5 1
    // by 0 -10`, `i` goes from 1 to 3, then 6, then 9, the end of the line.
    if (i + 1 < w.size() && number(w[i], x) && number(w[i + 1], y)) {
        out = {};
        out.at = {float(x), float(y)};
        i += 2;
        return true;
    }
    if (i + 1 >= w.size() || w[i] != "node" || !quoted(w[i + 1])) return false;
    out = {};
    out.node = true;
    out.picture = unquote(w[i + 1]);
    i += 2;
    // `within` has to come before `by`. In the other order, or with too few numbers behind it, the
    // word stays unread and the callers, which check where `i` stopped, reject the line.
    if (i + 2 < w.size() && w[i] == "within") {
        if (!number(w[i + 1], x) || !number(w[i + 2], y)) return false;
        out.hasWithin = true;
        out.within = {float(x), float(y)};
        i += 3;
    }
    if (i + 2 < w.size() && w[i] == "by") {
        if (!number(w[i + 1], x) || !number(w[i + 2], y)) return false;
        out.by = {float(x), float(y)};
        i += 3;
    }
    return true;
}

// The state of one pass through a script. It either creates its own Harness at `launch` or borrows
// a running one, and `harness_` points at whichever is in use. The message list and the played
// time are references to the caller's variables, so these must outlive the Run.
class Run {
public:
    Run(const HarnessOptions& base, std::string file, std::vector<std::string>& msgs, std::string shotDir,
        long frameLimit, double& playedSeconds)
        : options_(base),
          file_(std::move(file)),
          msgs_(msgs),
          shotDir_(std::move(shotDir)),
          playedSeconds_(playedSeconds),
          frameLimit_(frameLimit) {}
    // Input only, on a game that runs already: what sets up or checks a game is passed over, and
    // a line that cannot be done is left quietly (the game may stand elsewhere than the script
    // thought).
    Run(Harness& running, std::string file, std::vector<std::string>& msgs, double& playedSeconds)
        : options_(running.options()),
          file_(std::move(file)),
          msgs_(msgs),
          playedSeconds_(playedSeconds),
          harness_(&running),
          inputsOnly_(true) {}
    ~Run() {
        // The members still exist while this body runs, so the owned harness can be asked for its
        // time. A borrowed harness adds nothing.
        if (owned_ && Director::exists()) playedSeconds_ += owned_->time();
    }

    bool line(int n, const std::string& text);
    bool failed() const { return failed_; }
    bool launched() const { return harness_ != nullptr; }

private:
    // The result is false in both modes, so a caller can return it directly. In input-only mode
    // nothing is printed or stored and `failed_` stays false.
    bool fail(int n, const std::string& what) {
        if (inputsOnly_) return false;
        std::string m = file_ + ":" + std::to_string(n) + ": " + what;
        std::fprintf(stderr, "%s\n", m.c_str());
        msgs_.push_back(m);
        failed_ = true;
        return false;
    }
    bool point(const std::vector<std::string>& w, size_t at, Vec2& p) {
        double x, y;
        if (w.size() < at + 2 || !number(w[at], x) || !number(w[at + 1], y)) return false;
        p = {float(x), float(y)};
        return true;
    }
    bool needLaunch(int n) {
        if (harness_) return true;
        return fail(n, "'launch' must come before this command");
    }
    // A line's playing time past kLongestLine fails the line: it would not end in any useful
    // time, and past the range of a frame count it would not play at all.
    bool within(int n, const std::string& word, double seconds) {
        if (seconds <= ScenarioRunner::kLongestLine) return true;
        return fail(n, "a line may play for at most " + fmt(ScenarioRunner::kLongestLine) + " s, not " + word);
    }
    // Frames of a drag or pinch: the finger down, the moves, the finger up.
    static long gestureFrames(double seconds) { return std::max(1L, Harness::framesFor(seconds)) + 2; }
    // Counts the frames a command is about to play against the run's limit.
    bool spend(int n, long frames) {
        // The frames are added before the check and stay added when it refuses. With a limit of
        // 100 and 90 played, a wait of 0.5 s brings the count to 120 and fails; with keep-going, a
        // later single-frame command fails as well. A limit of 0 or less means none.
        played_ += frames;
        if (frameLimit_ <= 0 || played_ <= frameLimit_) return true;
        return fail(n, "the run would play more than its limit of " + std::to_string(frameLimit_) + " frames");
    }
    bool expect(int n, const std::vector<std::string>& w);
    // The sprite a picture's name picks and its box on the screen; fails the line if none.
    bool pickNode(int n, const std::string& picture, PictureChoice& out);
    bool resolve(int n, const PointArg& arg, Vec2& out);
    // A single-point command (tap, down, move, up) in its node form; false for other words.
    bool pointCommand(int n, const std::string& cmd, const std::vector<std::string>& w, bool& handled);
    bool dragTo(int n, const std::vector<std::string>& w, bool& handled);
    bool rub(int n, const std::vector<std::string>& w, bool& handled);

    // A copy, which the `config` lines change until `launch` hands it to the harness; the options
    // of the caller stay as they were.
    HarnessOptions options_;
    std::string file_;
    std::vector<std::string>& msgs_;
    std::string shotDir_;
    double& playedSeconds_;
    std::unique_ptr<Harness> owned_;
    Harness* harness_ = nullptr;
    bool inputsOnly_ = false;
    // Index of the first audio event that the next `expect played` or `expect silent` looks at.
    size_t soundCursor_ = 0;
    // Index just past the last host call that an `expect host` matched.
    size_t hostCursor_ = 0;
    // Where the first finger last touched, for an 'up' that names no point.
    Vec2 finger_;
    bool failed_ = false;
    long frameLimit_ = 0;
    long played_ = 0;
};

bool Run::line(int n, const std::string& text) {
    bool ok;
    auto w = splitScenarioLine(text, ok);
    if (!ok) return fail(n, "unclosed quote");
    // Blank lines and lines holding only a comment succeed, so playInputs counts them as done.
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    if (inputsOnly_ && (cmd == "config" || cmd == "launch" || cmd == "restart" || cmd == "expect" || cmd == "shot"))
        return true;
    auto bad = [&] { return fail(n, "malformed '" + cmd + "' line: " + text); };
    Vec2 a, b, c, d;
    double s;

    if (cmd == "config") {
        // The harness takes its options by value when it is created, so a later change would not
        // reach it.
        if (harness_) return fail(n, "'config' must come before 'launch'");
        if (w.size() == 3 && w[1] == "window") {
            int ww = 0, hh = 0;
            if (!parseDimensions(w[2], ww, hh)) return bad();
            options_.window = Size(float(ww), float(hh));
            return true;
        }
        if (w.size() == 3 && w[1] == "language") {
            options_.language = w[2];
            return true;
        }
        if (w.size() == 3 && w[1] == "seed") {
            uint64_t seed = 0;
            // Parsed as a 64-bit integer and not through `number`, because a double cannot hold
            // every whole number above 2^53. front() is valid here since no word is empty.
            if (w[2].front() == '+' || !parseNumber(w[2], seed))
                return fail(n, "config seed takes a whole number from 0 to 18446744073709551615, not " + w[2]);
            options_.seed = seed;
            return true;
        }
        if (w.size() == 4 && w[1] == "store") {
            std::string why;
            // Checked while the line is read, so that a bad literal is reported at its own line
            // and not at `launch`. The key loses its quotes but the literal keeps them, as they
            // mark it as a string.
            if (!isStoreLiteral(w[3], why)) return fail(n, "config store " + w[2] + ": " + why);
            options_.store.emplace_back(unquote(w[2]), w[3]);
            return true;
        }
        return bad();
    }
    if (cmd == "launch") {
        if (w.size() != 1) return bad();
        if (harness_) return fail(n, "already launched (use 'restart')");
        owned_ = std::make_unique<Harness>(options_);
        harness_ = owned_.get();
        if (!harness_->launch()) return fail(n, "launch failed");
        return true;
    }
    // Asked before the launch check, so a mistyped command is called unknown even when no game has
    // been launched yet.
    if (!knownCommand(cmd)) return fail(n, "unknown command '" + cmd + "'");
    if (!needLaunch(n)) return false;
    Harness& h = *harness_;

    if (cmd == "restart" && w.size() == 1) {
        // Expectations after a restart search the recorded sounds and calls from the first entry,
        // and a bare `up` no longer refers to a touch made in the ended game.
        soundCursor_ = hostCursor_ = 0;
        finger_ = {};
        // Added before the restart, while the harness still shows the time of the game about to
        // end; the destructor adds what it shows at the end of the run.
        playedSeconds_ += h.time();
        if (!h.restart()) return fail(n, "restart failed");
        return true;
    }
    // The checks run from left to right and the first false ends the chain, so nothing is played
    // when the line is too long or the frame limit is passed. The comma expression turns the void
    // call into a true result. A wait of 0.5 s spends 30 frames.
    if (cmd == "wait" && w.size() == 2 && number(w[1], s) && s >= 0)
        return within(n, w[1], s) && spend(n, Harness::framesFor(s)) && (h.advance(s), true);
    if (cmd == "up" && w.size() == 1) return spend(n, 1) && (h.up(finger_), h.frame(), true);
    if (cmd == "drag" && w.size() == 6 && point(w, 1, a) && point(w, 3, b) && number(w[5], s) && s >= 0)
        return within(n, w[5], s) && spend(n, gestureFrames(s)) && (h.drag(a, b, s), finger_ = b, true);
    // The fingers start at a and b and end at c and d. The first finger's end, c, is remembered
    // for a later bare `up`.
    if (cmd == "pinch" && w.size() == 11 && point(w, 1, a) && point(w, 3, b) && w[5] == "TO" && point(w, 6, c) &&
        point(w, 8, d) && number(w[10], s) && s >= 0)
        return within(n, w[10], s) && spend(n, gestureFrames(s)) && (h.pinch(a, b, c, d, s), finger_ = c, true);
    // Each helper leaves `handled` false when the words do not fit its form, and the next one gets
    // its turn. Once it is true the result stands, failure included, so a line is not reported a
    // second time as malformed.
    bool handled = false;
    if (bool ok = pointCommand(n, cmd, w, handled); handled) return ok;
    if (bool ok = dragTo(n, w, handled); handled) return ok;
    if (bool ok = rub(n, w, handled); handled) return ok;
    if (cmd == "back" && w.size() == 1) return h.back(), true;
    if (cmd == "background" && w.size() == 1) return h.background(), true;
    if (cmd == "foreground" && w.size() == 1) return h.foreground(), true;
    if (cmd == "host" && (w.size() == 2 || w.size() == 3)) {
        if (!h.inbound(w[1], w.size() == 3 ? unquote(w[2]) : "")) return fail(n, "unknown host call " + w[1]);
        return true;
    }
    if (cmd == "shot" && w.size() == 2) {
        std::filesystem::path p = unquote(w[1]);
        // An absolute path is used as given; a relative one goes under the shot directory when
        // there is one.
        if (p.is_relative() && !shotDir_.empty()) p = std::filesystem::path(shotDir_) / p;
        if (!h.shot(p.string())) return fail(n, "could not write shot " + p.string());
        return true;
    }
    if (cmd == "expect") return expect(n, w);
    return bad();
}

bool Run::pickNode(int n, const std::string& picture, PictureChoice& out) {
    // Two failures are told apart: no sprite shows the picture at all, or some do but none has a
    // box on the screen. For the second the message gives the unclipped box of the sprite drawn
    // last, to show where it went.
    const auto sprites = harness_->spritesShowing(picture);
    if (sprites.empty()) return fail(n, "no node shows \"" + picture + "\"");
    out = choosePicture(sprites, Director::get().getWinSize());
    if (!out.sprite) {
        const Rect box = worldBoundingBox(*sprites.back());
        return fail(n, "node \"" + picture + "\" lies off the screen (its box at " + fmt(box.minX()) + " " +
                           fmt(box.minY()) + ", " + fmt(box.size.width) + " x " + fmt(box.size.height) + ")");
    }
    return true;
}

bool Run::resolve(int n, const PointArg& arg, Vec2& out) {
    if (!arg.node) {
        out = arg.at;
        return true;
    }
    PictureChoice c;
    if (!pickNode(n, arg.picture, c)) return false;
    // The fractions apply to the part of the box on the screen, not to the whole. If only x 0 to
    // 30 of a wider picture is visible, the default 0.5 touches x 15.
    out = pointInBox(c.box, arg.within, arg.by, Director::get().getWinSize());
    return true;
}

bool Run::pointCommand(int n, const std::string& cmd, const std::vector<std::string>& w, bool& handled) {
    if (cmd != "tap" && cmd != "down" && cmd != "move" && cmd != "up") return false;
    size_t i = 1;
    PointArg arg;
    // Words left over after the point make the line malformed, because `handled` is still false
    // here.
    if (!readPoint(w, i, arg) || i != w.size()) return false;
    handled = true;
    Vec2 p;
    if (!resolve(n, arg, p)) return false;
    // Spent only after the point is found, so a missing picture costs no frames. A tap is counted
    // as two frames and gets no h.frame() below; the others count one and run it.
    if (!spend(n, cmd == "tap" ? 2 : 1)) return false;
    Harness& h = *harness_;
    finger_ = p;
    if (cmd == "tap") h.tap(p);
    else {
        if (cmd == "down") h.down(p);
        else if (cmd == "move") h.move(p);
        else h.up(p);
        h.frame();
    }
    return true;
}

bool Run::dragTo(int n, const std::vector<std::string>& w, bool& handled) {
    if (w[0] != "drag") return false;
    size_t i = 1;
    PointArg from, to;
    double s;
    // For `drag node "a" to 100 200 0.5` the first point ends at word 3, which must be `to`; the
    // second ends at word 6, which must be the last and hold the seconds.
    if (!readPoint(w, i, from) || i >= w.size() || w[i] != "to") return false;
    ++i;
    if (!readPoint(w, i, to) || i + 1 != w.size() || !number(w[i], s) || s < 0) return false;
    handled = true;
    if (!within(n, w[i], s) || !spend(n, gestureFrames(s))) return false;
    // Both ends are found before the finger goes down: the dragged picture moves under it.
    Vec2 a, b;
    if (!resolve(n, from, a) || !resolve(n, to, b)) return false;
    harness_->drag(a, b, s);
    finger_ = b;
    return true;
}

bool Run::rub(int n, const std::vector<std::string>& w, bool& handled) {
    if (w[0] != "rub") return false;
    size_t i = 1;
    PointArg arg;
    double count;
    // Takes a picture only, without `within` since the path covers the whole box, and a whole
    // count from 1 to 100000. A count such as 2.5 leaves the line malformed.
    if (!readPoint(w, i, arg) || !arg.node || arg.hasWithin || i + 1 != w.size() || !number(w[i], count) ||
        count < 1 || count != std::floor(count) || count > 100000)
        return false;
    handled = true;
    if (!spend(n, static_cast<long>(count))) return false;
    PictureChoice c;
    if (!pickNode(n, arg.picture, c)) return false;
    const Size screen = Director::get().getWinSize();
    Harness& h = *harness_;
    // The box is read once before the first move, so the path stays where it was even if the
    // rubbed picture moves or disappears meanwhile. Only moves are sent: the script itself puts
    // the finger down before and lifts it after.
    for (Vec2 p : rubPath(c.box, static_cast<int>(count))) {
        // The point is passed as a box without size, so pointInBox merely adds the offset and
        // keeps the result on the screen.
        finger_ = pointInBox(Rect(p.x, p.y, 0, 0), {0, 0}, arg.by, screen);
        h.move(finger_);
        h.frame();
    }
    return true;
}

// Checks one fact about the game and returns true if it holds. Apart from the two cursors, nothing
// in the run changes on success. Needs a harness, which Run::line has made sure of.
bool Run::expect(int n, const std::vector<std::string>& w) {
    Harness& h = *harness_;
    auto bad = [&] { return fail(n, "malformed 'expect' line"); };
    if (w.size() < 3) return bad();
    const std::string& what = w[1];

    if (what == "scene" && w.size() == 3) {
        std::string got = h.sceneName();
        if (got != w[2]) return fail(n, "expected scene " + w[2] + ", got " + (got.empty() ? "none" : got));
        return true;
    }
    if (what == "overlay" && w.size() == 3) {
        if (!h.hasOverlay(w[2])) return fail(n, "expected overlay " + w[2] + ", got none");
        return true;
    }
    if ((what == "played" || what == "silent") && w.size() == 3 && quoted(w[2])) {
        std::string file = unquote(w[2]);
        auto* audio = h.audio();
        if (!audio) return fail(n, "no recording audio engine");
        const auto& ev = audio->events();
        bool heard = false;
        for (size_t i = soundCursor_; i < ev.size(); ++i)
            if ((ev[i].kind == RecordingAudioEngine::Event::Kind::PlayEffect ||
                 ev[i].kind == RecordingAudioEngine::Event::Kind::PlayMusic) && ev[i].file == file)
                heard = true;
        if (what == "played") {
            // Moves past all sounds so far, whether the file was heard or not, so a second
            // `played` sees only sounds made since this one. `silent` leaves the cursor alone, and
            // several of them in a row cover the same stretch.
            soundCursor_ = ev.size();
            if (!heard) return fail(n, "expected played \"" + file + "\", got not played");
        } else if (heard) {
            return fail(n, "expected silent \"" + file + "\", got played");
        }
        return true;
    }
    if (what == "host" && w.size() == 3) {
        const auto& calls = h.native().calls();
        // Calls must be expected in the order they were made, though others may lie between. After
        // A, B, C, expecting B moves the cursor to 2; expecting A then fails, while C still
        // succeeds. A failed search leaves the cursor where it was.
        for (size_t i = hostCursor_; i < calls.size(); ++i)
            if (calls[i].method == w[2]) {
                hostCursor_ = i + 1;
                return true;
            }
        return fail(n, "expected host " + w[2] + ", got " +
                           (calls.size() > hostCursor_ ? "other calls (last " + calls.back().method + ")" : "no call"));
    }
    if (what == "store" && w.size() == 4) {
        std::string key = unquote(w[2]);
        SettingsStore& st = h.store();
        if (!st.has(key)) return fail(n, "expected store " + key + " " + w[3] + ", got missing");
        std::string got;
        // The form of the expected literal decides which getter is used, as the store is asked for
        // a bool, a string or a number. For 16777217 the integer path gives that exact text,
        // whereas the float path would round it and print 1.67772e+07.
        if (w[3] == "true" || w[3] == "false") got = st.getBool(key) ? "true" : "false";
        else if (quoted(w[3])) got = "\"" + st.getString(key) + "\"";
        else if (const int i = st.getInt(key); static_cast<float>(i) == st.getFloat(key) && wholeNumber(w[3]))
            got = std::to_string(i);  // exact: a float would round a large integer
        else got = fmt(st.getFloat(key));
        if (!sameValue(w[3], got)) return fail(n, "expected store " + key + " " + w[3] + ", got " + got);
        return true;
    }
    if (what == "global" && w.size() == 4) {
        auto got = h.global(w[2]);
        // An unknown name has its own message, so a misspelled global is not taken for a wrong
        // value.
        if (!got) return fail(n, "expected global " + w[2] + " " + w[3] + ", got unknown global");
        if (!sameValue(w[3], *got)) return fail(n, "expected global " + w[2] + " " + w[3] + ", got " + *got);
        return true;
    }
    if (what == "file" && w.size() == 3) {
        std::filesystem::path p = std::filesystem::path(h.dataDir()) / unquote(w[2]);
        if (!std::filesystem::exists(p)) return fail(n, "expected file " + unquote(w[2]) + ", got missing");
        return true;
    }
    if (what == "node" && w.size() >= 4 && quoted(w[2])) {
        std::string pic = unquote(w[2]);
        auto sprites = h.spritesShowing(pic);
        if (sprites.empty()) return fail(n, "expected node \"" + pic + "\", got no sprite showing it");
        // Looks at the visible flags of the sprite and its parents only. Unlike isShownOnScreen it
        // ignores opacity, so a fully transparent sprite counts as visible here.
        auto shown = [](Node* s) {
            for (Node* p = s; p; p = p->getParent())
                if (!p->isVisible()) return false;
            return true;
        };
        if (w[3] == "visible" && w.size() == 4) {
            // One shown sprite is enough for `visible`, while `hidden` needs all of them hidden.
            // `running` and `still` are split the same way.
            for (auto* s : sprites)
                if (shown(s)) return true;
            return fail(n, "expected node \"" + pic + "\" visible, got hidden");
        }
        if (w[3] == "hidden" && w.size() == 4) {
            for (auto* s : sprites)
                if (shown(s)) return fail(n, "expected node \"" + pic + "\" hidden, got visible");
            return true;
        }
        // A picture on an image button moves with its button, so the button's actions count.
        auto running = [](Node* s) {
            if (s->getNumberOfRunningActions() > 0) return true;
            // Only the direct parent is looked at. A sprite without a parent gives null, which
            // dynamic_cast passes on, and so counts as still.
            Node* p = s->getParent();
            return dynamic_cast<MenuItemImage*>(p) && p->getNumberOfRunningActions() > 0;
        };
        if (w[3] == "running" && w.size() == 4) {
            for (auto* s : sprites)
                if (running(s)) return true;
            return fail(n, "expected node \"" + pic + "\" running an action, got still");
        }
        if (w[3] == "still" && w.size() == 4) {
            for (auto* s : sprites)
                if (running(s)) return fail(n, "expected node \"" + pic + "\" still, got running an action");
            return true;
        }
        Vec2 at;
        if (w[3] == "at" && w.size() == 6 && point(w, 4, at)) {
            // Compares the sprite's own position, not its world box, and allows half a point on
            // each axis: 100.4 matches 100, 100.6 does not. When none fits, the message gives the
            // position of the first sprite in drawing order.
            for (auto* s : sprites)
                if (std::fabs(s->getPositionX() - at.x) <= 0.5f && std::fabs(s->getPositionY() - at.y) <= 0.5f)
                    return true;
            Vec2 p = sprites.front()->getPosition();
            return fail(n, "expected node \"" + pic + "\" at " + fmt(at.x) + " " + fmt(at.y) + ", got " + fmt(p.x) +
                               " " + fmt(p.y));
        }
        return bad();
    }
    return bad();
}

}  // namespace

// Returns 0 when the lines succeeded and no asset was found missing, otherwise 1.
int ScenarioRunner::runText(const std::string& text, const std::string& name) {
    // The list is process state: what an earlier run (or test) left in it is not this run's.
    log::clearMissingAssets();
    Run run(base_, name, messages_, shotDir_, frameLimit_, playedSeconds_);
    std::istringstream in(text);
    std::string l;
    int n = 0;
    size_t missingSeen = 0;
    bool failed = false;
    while (std::getline(in, l)) {
        ++n;
        if (!run.line(n, l)) {
            failed = true;
            // A line that cannot be done is reported; with keep-going the rest still runs,
            // so one bad file does not hide what the rest of the pack does to the game.
            if (!keepGoing_ || !run.launched()) break;
        }
        // The manifest and the code must not drift apart: any missing asset fails the run.
        const auto& missing = log::missingAssets();
        // `missingSeen` carries over from line to line, so each entry is reported once, under the
        // line after which it appeared. Without keep-going the first one ends the run; with it,
        // they are only gathered in the messages.
        for (; missingSeen < missing.size(); ++missingSeen) {
            std::string m = name + ":" + std::to_string(n) + ": missing asset \"" + missing[missingSeen] + "\"";
            failed = true;
            if (!keepGoing_) {
                std::fprintf(stderr, "%s\n", m.c_str());
                messages_.push_back(m);
                return 1;
            }
            messages_.push_back(m);
        }
    }
    return failed || run.failed() ? 1 : 0;
}

// Returns how many lines succeeded, with blank and passed-over lines among them. A failing line
// does not stop the loop, and the callback runs after it too. No frame limit applies.
int ScenarioRunner::playInputs(Harness& running, const std::string& text, const std::string& name,
                               const std::function<void()>& afterEachLine) {
    double played = 0;
    Run run(running, name, messages_, played);
    std::istringstream in(text);
    std::string l;
    int n = 0, done = 0;
    while (std::getline(in, l)) {
        if (run.line(++n, l)) ++done;
        if (afterEachLine) afterEachLine();
    }
    return done;
}

int ScenarioRunner::runFile(const std::string& path) {
    // Binary mode leaves line ends untouched; a carriage return before the newline is treated as a
    // space when the line is split.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::string m = path + ": cannot read the scenario file";
        std::fprintf(stderr, "%s\n", m.c_str());
        messages_.push_back(m);
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return runText(ss.str(), path);
}

}  // namespace eng
