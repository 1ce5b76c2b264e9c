/*
 * Drives ScenarioRunner with short scripts and checks its result code, its exact messages and the
 * effects of each command. The first half needs no game: scripts read the frame count through one
 * hook and record host calls through another. The second half launches ProbeApp, whose scene holds
 * pictures at known places and a layer that writes touches into a log owned by the fixture.
 * NodeScenarios::play links the two: it clears that log, runs the script on a new app and returns
 * the touches for comparison. Expected coordinates therefore depend on the layout built in
 * applicationDidFinishLaunching.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/native/NativeBridge.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/ScenarioRunner.h"

using namespace eng;

namespace {

// No game: the hooks only expose the frame count as a global and record host calls, which is
// enough to watch the runner's own commands.
struct Scenarios : ::testing::Test {
    // Filled through the fixture pointer captured by the inbound hook, so the fixture must outlive
    // the runner.
    std::vector<std::pair<std::string, std::string>> hostCalls;

    HarnessOptions options() {
        HarnessOptions o;
        o.hooks.global = [](const std::string& name) -> std::optional<std::string> {
            if (name == "frames") return std::to_string(Director::get().frames());
            return std::nullopt;
        };
        o.hooks.inbound = [this](const std::string& name, const std::string& arg) {
            // Returning false makes the runner fail the line with "unknown host call", which the
            // "host nope" case relies on.
            if (name != "ping") return false;
            hostCalls.emplace_back(name, arg);
            return true;
        };
        return o;
    }
    // Runs a script and returns its messages.
    std::vector<std::string> run(const std::string& text, int expectedResult) {
        ScenarioRunner r(options());
        EXPECT_EQ(r.runText(text, "t.scn"), expectedResult) << text;
        return r.messages();
    }
};

}  // namespace

// The 72 frames are 60 for the wait, 5 for the pinch, 5 for the drag and 2 for the tap. A gesture
// of 0.05 s takes 3 frames of movement plus one for the press and one for the release.
TEST_F(Scenarios, AGoodScriptPassesQuietly) {
    auto msgs = run("# waits a second\n"
                    "\n"
                    "config window 800x600   # before launch\n"
                    "launch\n"
                    "wait 1\n"
                    "expect global frames 60\n"
                    "pinch 100 100 200 200 TO 50 50 250 250 0.05\n"
                    "drag 10 10 30 30 0.05\n"
                    "tap 5 5\n"
                    "expect global frames 72\n"
                    "host ping \"a b\"\n",
                    0);
    EXPECT_TRUE(msgs.empty());
    ASSERT_EQ(hostCalls.size(), 1u);
    // The quotes are gone and the space is kept, so a quoted text arrives as one argument.
    EXPECT_EQ(hostCalls[0].second, "a b");
}

TEST_F(Scenarios, WaitRoundsToWholeFrames) {
    // At 60 frames a second 0.008 s is 0.48 frames and gives 0, while 0.99 s is 59.4 and gives 59.
    // The script's own expectation checks the count, which works because it starts from 0 at
    // launch.
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"0.008", 0}, {"0.02", 1}, {"0.1", 6}, {"0.99", 59}, {"2.5", 150},
    };
    for (auto [seconds, frames] : cases) {
        SCOPED_TRACE(seconds);
        run("launch\nwait " + std::string(seconds) + "\nexpect global frames " + std::to_string(frames) + "\n", 0);
    }
}

TEST_F(Scenarios, BadLinesNameTheFileAndLine) {
    struct Case {
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"launch\nfly 1 2\n", "t.scn:2: unknown command 'fly'"},
        {"fly\n", "t.scn:1: unknown command 'fly'"},
        {"launch\n\n# note\ntap 10\n", "t.scn:4: malformed 'tap' line: tap 10"},
        {"launch\nwait -1\n", "t.scn:2: malformed 'wait' line: wait -1"},
        {"launch\nwait soon\n", "t.scn:2: malformed 'wait' line: wait soon"},
        {"launch\ndrag 1 2 3 4\n", "t.scn:2: malformed 'drag' line: drag 1 2 3 4"},
        {"launch\nback now\n", "t.scn:2: malformed 'back' line: back now"},
        {"launch\nexpect store\n", "t.scn:2: malformed 'expect' line"},
        {"launch\nexpect nothing at all\n", "t.scn:2: malformed 'expect' line"},
        {"launch\nexpect store \"k 1\n", "t.scn:2: unclosed quote"},
        {"config window 800by600\n", "t.scn:1: malformed 'config' line: config window 800by600"},
        {"wait 1\n", "t.scn:1: 'launch' must come before this command"},
        {"launch\nconfig language fr\n", "t.scn:2: 'config' must come before 'launch'"},
        {"launch\nlaunch\n", "t.scn:2: already launched (use 'restart')"},
        {"launch\nhost nope\n", "t.scn:2: unknown host call nope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto msgs = run(c.script, 1);
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0], c.message);
    }
}

TEST_F(Scenarios, AFailedExpectationSaysWhatWasExpectedAndWhatCame) {
    struct Case {
        std::string script;
        std::string message;
    };
    // A failed expectation names the value found: 0.1 s plays 6 frames, so expecting 5 reports
    // "got 6". An absent key or global has its own wording in place of a value.
    const Case cases[] = {
        {"config store \"lives\" 3\nlaunch\nexpect store \"lives\" 4\n", "t.scn:3: expected store lives 4, got 3"},
        {"launch\nexpect store \"missing\" true\n", "t.scn:2: expected store missing true, got missing"},
        {"launch\nwait 0.1\nexpect global frames 5\n", "t.scn:3: expected global frames 5, got 6"},
        {"launch\nexpect global nobody 1\n", "t.scn:2: expected global nobody 1, got unknown global"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto msgs = run(c.script, 1);
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0], c.message);
    }
    // The same checks hold when the values agree.
    run("config store \"lives\" 3\nconfig store \"name\" \"Ann\"\nlaunch\nexpect store \"lives\" 3\n"
        "expect store \"name\" \"Ann\"\n",
        0);
}

// Missing assets fail a run, but only its own: one reported before the run started (by an
// earlier run or test in the same process) does not count against it.
TEST_F(Scenarios, AMissingAssetFromBeforeTheRunDoesNotFailIt) {
    log::missingAsset("left-over.png", "picture");
    run("# nothing missing here\nlaunch\nwait 0.1\n", 0);
}

TEST_F(Scenarios, AMissingFileFails) {
    ScenarioRunner r(options());
    EXPECT_EQ(r.runFile("/nonexistent/dir/none.scn"), 1);
    ASSERT_EQ(r.messages().size(), 1u);
    // Looks for a part of the message, so the rest of its wording can change without breaking the
    // test.
    EXPECT_NE(r.messages()[0].find("cannot read"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Commands addressed to pictures, on a probe scene whose layer writes down every touch.

namespace {

using TouchLog = std::vector<std::string>;

// Turns each touch event into text for exact comparison. The log is borrowed, not owned, and must
// outlive the layer.
class TouchNotes : public Layer {
public:
    explicit TouchNotes(TouchLog* log) : log_(log) { setTouchEnabled(true); }
    void onTouchesBegan(const std::vector<Touch*>& t) override { note("began", t); }
    void onTouchesMoved(const std::vector<Touch*>& t) override { note("moved", t); }
    void onTouchesEnded(const std::vector<Touch*>& t) override { note("ended", t); }

private:
    void note(const char* phase, const std::vector<Touch*>& touches) {
        char b[64];
        for (Touch* t : touches) {
            // One entry per touch, so a frame that moves two fingers adds two entries. One decimal
            // is kept, and an exact tie goes to the even digit: 281.25 is expected as 281.2 and
            // 343.75 as 343.8.
            std::snprintf(b, sizeof b, "%s %.1f %.1f", phase, t->getLocation().x, t->getLocation().y);
            log_->push_back(b);
        }
    }
    TouchLog* log_;
};

// Adds nothing to Layer but a class name of its own, which "expect overlay ProbeOverlay" looks
// for; renaming it breaks that check.
class ProbeOverlay : public Layer {};

// A probe of the runner: at launch it switches multi-touch on, plays "ping.wav", calls the
// host's "probeCall", writes "probe.txt" and shows a scene with an overlay and pictures made in
// memory, each placed to show one rule of the choice of a node ("shy.png" is the one hidden
// picture, "spin.png" the one that runs an action).
class ProbeApp : public Application {
public:
    explicit ProbeApp(TouchLog* log) : log_(log) {}
    bool applicationDidFinishLaunching() override {
        Director& d = Director::get();
        // The pinch case expects touches from two fingers at once.
        d.touchDispatcher().setMultiTouch(true);
        d.audio().playEffect("ping.wav");
        d.native().call("probe/Host", "probeCall", "()V");
        // The unnamed stream is closed at the end of this statement, so the text is written out
        // before a script line looks for the file.
        std::ofstream(d.files().writableFullPath("probe.txt")) << "probe";
        RefPtr<Scene> scene = Scene::create();
        RefPtr<TouchNotes> layer = make<TouchNotes>(log_);
        scene->addChild(layer.get());
        RefPtr<ProbeOverlay> overlay = make<ProbeOverlay>();
        scene->addChild(overlay.get());
        // Repeats without end, so "expect node \"spin.png\" running" holds however late it is
        // checked.
        add(layer.get(), "spin.png", 30, 30, {50, 700}, 0)->runAction(RepeatForever::create(RotateBy::create(1, 90).get()).get());
        // A plain box: 250..350 x 175..225.
        add(layer.get(), "box.png", 100, 50, {300, 200}, 0);
        // Several of one picture: the topmost seen one counts, not a hidden, transparent or
        // collapsed one above it, nor one drawn earlier.
        add(layer.get(), "twin.png", 40, 40, {100, 100}, 1);
        // This is the copy a script should reach, at 600 100. The four added after it have a
        // higher z but are hidden, fully transparent, scaled to nothing or far off the screen, and
        // the one before it has a lower z.
        add(layer.get(), "twin.png", 40, 40, {600, 100}, 2);
        add(layer.get(), "twin.png", 40, 40, {800, 100}, 3)->setVisible(false);
        add(layer.get(), "twin.png", 40, 40, {900, 100}, 4)->setOpacity(0);
        add(layer.get(), "twin.png", 40, 40, {700, 100}, 5)->setScale(0);
        add(layer.get(), "twin.png", 40, 40, {10000, 100}, 6);
        // Only hidden: still reachable, as hit tests ignore visibility.
        add(layer.get(), "shy.png", 40, 40, {500, 500}, 0)->setVisible(false);
        // The sole copy of this picture lies off the screen, so a command for it has to fail. Its
        // reported box starts at 10000 - 20 / 2 = 9990.
        add(layer.get(), "parked.png", 20, 20, {10000, 10000}, 0);
        // Half over the right edge: the part on the screen counts.
        add(layer.get(), "edge.png", 100, 100, {1000, 700}, 0);
        // Inside a moved and scaled parent: world points.
        RefPtr<Node> inner = Node::create();
        // With this offset and scale, deep.png's centre at 10 10 becomes 100 + 2 * 10 = 120 and 50
        // + 2 * 10 = 70. Its 20 x 10 box covers 100..140 x 60..80 on the screen.
        inner->setPosition(100, 50);
        inner->setScale(2);
        layer->addChild(inner.get());
        add(inner.get(), "deep.png", 20, 10, {10, 10}, 0);
        Director::get().runWithScene(scene.get());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    // Places a sprite of a picture made in memory and returns it, so that the caller can chain a
    // change such as setVisible.
    static RefPtr<Sprite> add(Node* parent, const std::string& name, int w, int h, Vec2 at, int z) {
        TextureCache& cache = Director::get().textureCache();
        // The texture is made once per name, so w and h count for the first sprite of a name and
        // are ignored for later ones. It must be in the cache before Sprite::create asks for it by
        // name, as there is no image file behind it.
        if (!cache.find(name)) {
            Image img;
            img.width = w;
            img.height = h;
            // The cast comes first so that the product is computed in size_t and not in int.
            img.pixels.assign(size_t(w) * h, 0xFFFFFFFFu);
            cache.add(name, make<Texture>(name, std::move(img)));
        }
        RefPtr<Sprite> s = Sprite::create(name);
        s->setPosition(at);
        parent->addChild(s.get(), z);
        return s;
    }
    TouchLog* log_;
};

struct NodeScenarios : Scenarios {
    TouchLog touches;
    // Runs a script on the probe scene and returns the touches it made.
    TouchLog play(const std::string& body, int expectedResult, std::vector<std::string>* messages = nullptr) {
        HarnessOptions o = options();
        o.hooks.createApp = [this] { return std::make_unique<ProbeApp>(&touches); };
        ScenarioRunner r(o);
        // Tests call this in a loop on one fixture, so touches from the previous script must go
        // first.
        touches.clear();
        EXPECT_EQ(r.runText("launch\n" + body, "t.scn"), expectedResult) << body;
        if (messages) *messages = r.messages();
        return touches;
    }
};

}  // namespace

TEST_F(NodeScenarios, ATapGoesToThePictureChosenByItsName) {
    struct Case {
        const char* line;
        const char* point;
    };
    // "within" picks a point as fractions of the picture's box, from 0 0 at the lower left to 1 1
    // at the upper right, and "by" then adds an offset: 1 0 by 5 5 on the box gives 350 + 5 and
    // 175 + 5. The result is held on the screen, so 300 - 1000 becomes 0. For edge.png the middle
    // of the visible part counts: (950 + 1024) / 2 = 987.
    const Case cases[] = {
        {"tap node \"box.png\"", "300.0 200.0"},
        {"tap node \"box.png\" within 0 1", "250.0 225.0"},
        {"tap node \"box.png\" by 10 -5", "310.0 195.0"},
        {"tap node \"box.png\" within 1 0 by 5 5", "355.0 180.0"},
        {"tap node \"box.png\" by -1000 0", "0.0 200.0"},
        {"tap node \"twin.png\"", "600.0 100.0"},
        {"tap node \"shy.png\"", "500.0 500.0"},
        {"tap node \"edge.png\"", "987.0 700.0"},
        {"tap node \"deep.png\"", "120.0 70.0"},
        {"tap 12 34", "12.0 34.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A tap is one press and one release at the same point, with no move between them.
        EXPECT_EQ(play(std::string(c.line) + "\n", 0),
                  (TouchLog{std::string("began ") + c.point, std::string("ended ") + c.point}));
    }
}

TEST_F(NodeScenarios, FingerCommandsDragAndRubFollowThePictures) {
    struct Case {
        const char* script;
        TouchLog touches;
    };
    // A drag of 0.05 s makes 3 moves, and one of 0 s still makes one. The rub with 9 points
    // follows a path of 100 across, 50 down and 100 back, 250 in all, in 8 steps of 31.25; its
    // fifth point is 125 along, 100 across and 25 down, at 350 200. With 2 points there is one
    // stroke along the longer side: box.png is crossed from 250 to 350 and edge.png from 750 to
    // 650.
    const Case cases[] = {
        // A bare 'up' lifts the finger where it last was.
        {"down node \"box.png\"\nmove node \"twin.png\" by 0 20\nup\n",
         {"began 300.0 200.0", "moved 600.0 120.0", "ended 600.0 120.0"}},
        {"down 5 6\nup node \"box.png\"\n", {"began 5.0 6.0", "ended 300.0 200.0"}},
        // Both fingers down, then moved together each frame, then both lifted.
        {"pinch 100 100 200 200 TO 40 40 260 260 0.05\n",
         {"began 100.0 100.0", "began 200.0 200.0", "moved 80.0 80.0", "moved 220.0 220.0", "moved 60.0 60.0",
          "moved 240.0 240.0", "moved 40.0 40.0", "moved 260.0 260.0", "ended 40.0 40.0", "ended 260.0 260.0"}},
        {"drag node \"box.png\" to node \"twin.png\" 0.05\n",
         {"began 300.0 200.0", "moved 400.0 166.7", "moved 500.0 133.3", "moved 600.0 100.0", "ended 600.0 100.0"}},
        {"drag 0 0 to node \"deep.png\" within 1 1 0\n", {"began 0.0 0.0", "moved 140.0 80.0", "ended 140.0 80.0"}},
        // Moves only: the finger is already down.
        {"down 0 0\nrub node \"box.png\" 9\nup\n",
         {"began 0.0 0.0", "moved 250.0 225.0", "moved 281.2 225.0", "moved 312.5 225.0", "moved 343.8 225.0",
          "moved 350.0 200.0", "moved 343.8 175.0", "moved 312.5 175.0", "moved 281.2 175.0", "moved 250.0 175.0",
          "ended 250.0 175.0"}},
        {"down 0 0\nrub node \"box.png\" by 0 -100 2\nup\n",
         {"began 0.0 0.0", "moved 250.0 100.0", "moved 350.0 100.0", "ended 350.0 100.0"}},
        // The part on the screen (950..1024 x 650..750) is rubbed, and the offset kept on it.
        {"down 0 0\nrub node \"edge.png\" by 100 0 2\nup\n",
         {"began 0.0 0.0", "moved 1024.0 750.0", "moved 1024.0 650.0", "ended 1024.0 650.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(play(c.script, 0), c.touches);
    }
}

TEST_F(NodeScenarios, BadNodeLinesFailWithTheirLine) {
    struct Case {
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"tap node \"nothing.png\"\n", "t.scn:2: no node shows \"nothing.png\""},
        {"wait 0.1\ndrag node \"box.png\" to node \"nothing.png\" 1\n", "t.scn:3: no node shows \"nothing.png\""},
        {"rub node \"nothing.png\" 3\n", "t.scn:2: no node shows \"nothing.png\""},
        {"tap node \"parked.png\"\n", "t.scn:2: node \"parked.png\" lies off the screen (its box at 9990 9990, 20 x 20)"},
        {"tap node box.png\n", "t.scn:2: malformed 'tap' line: tap node box.png"},
        {"tap node \"box.png\" within 1\n", "t.scn:2: malformed 'tap' line: tap node \"box.png\" within 1"},
        {"down node \"box.png\" by 1 2 3\n", "t.scn:2: malformed 'down' line: down node \"box.png\" by 1 2 3"},
        {"move node \"box.png\" by 1 2 within 0 0\n",
         "t.scn:2: malformed 'move' line: move node \"box.png\" by 1 2 within 0 0"},
        {"up 1\n", "t.scn:2: malformed 'up' line: up 1"},
        {"drag node \"box.png\" node \"twin.png\" 1\n",
         "t.scn:2: malformed 'drag' line: drag node \"box.png\" node \"twin.png\" 1"},
        {"drag node \"box.png\" to node \"twin.png\"\n",
         "t.scn:2: malformed 'drag' line: drag node \"box.png\" to node \"twin.png\""},
        {"drag node \"box.png\" to 1 2 -1\n", "t.scn:2: malformed 'drag' line: drag node \"box.png\" to 1 2 -1"},
        {"rub node \"box.png\"\n", "t.scn:2: malformed 'rub' line: rub node \"box.png\""},
        {"rub node \"box.png\" 0\n", "t.scn:2: malformed 'rub' line: rub node \"box.png\" 0"},
        {"rub node \"box.png\" 2.5\n", "t.scn:2: malformed 'rub' line: rub node \"box.png\" 2.5"},
        {"rub node \"box.png\" within 0 0 3\n", "t.scn:2: malformed 'rub' line: rub node \"box.png\" within 0 0 3"},
        {"rub 10 20 3\n", "t.scn:2: malformed 'rub' line: rub 10 20 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<std::string> msgs;
        const TouchLog made = play(c.script, 1, &msgs);
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0], c.message);
        // A failed line touches nothing: no finger goes down on a guess.
        EXPECT_TRUE(made.empty());
    }
}

TEST_F(Scenarios, NodeCommandsNeedALaunchedGame) {
    // Uses run and not play, because play would put a launch in front.
    auto msgs = run("tap node \"box.png\"\n", 1);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0], "t.scn:1: 'launch' must come before this command");
}

// Every kind of expectation fails when its condition does not hold, and says what came instead;
// each holds on the probe when it does.
TEST_F(NodeScenarios, EachKindOfExpectationFailsWhenItsConditionDoesNot) {
    struct Case {
        std::string script;
        std::string message;
    };
    // A matched sound or host call is used up, so the second identical expectation fails. For host
    // calls the message tells an empty list ("no call") from one that holds other names, and gives
    // the last of them. Node checks find a hidden picture too, which is how shy.png can be
    // reported as hidden.
    const Case cases[] = {
        {"expect played \"other.wav\"\n", "t.scn:2: expected played \"other.wav\", got not played"},
        // A sound counts for one 'expect played' only.
        {"expect played \"ping.wav\"\nexpect played \"ping.wav\"\n", "t.scn:3: expected played \"ping.wav\", got not played"},
        {"expect silent \"ping.wav\"\n", "t.scn:2: expected silent \"ping.wav\", got played"},
        {"expect host otherCall\n", "t.scn:2: expected host otherCall, got other calls (last probeCall)"},
        {"expect host probeCall\nexpect host probeCall\n", "t.scn:3: expected host probeCall, got no call"},
        {"expect overlay NoSuchLayer\n", "t.scn:2: expected overlay NoSuchLayer, got none"},
        {"expect file \"other.txt\"\n", "t.scn:2: expected file other.txt, got missing"},
        {"expect node \"shy.png\" visible\n", "t.scn:2: expected node \"shy.png\" visible, got hidden"},
        {"expect node \"box.png\" hidden\n", "t.scn:2: expected node \"box.png\" hidden, got visible"},
        {"expect node \"box.png\" at 300 201\n", "t.scn:2: expected node \"box.png\" at 300 201, got 300 200"},
        {"expect node \"box.png\" running\n", "t.scn:2: expected node \"box.png\" running an action, got still"},
        {"expect node \"spin.png\" still\n", "t.scn:2: expected node \"spin.png\" still, got running an action"},
        {"expect node \"nothing.png\" visible\n", "t.scn:2: expected node \"nothing.png\", got no sprite showing it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<std::string> msgs;
        play(c.script, 1, &msgs);
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0], c.message);
    }
    std::vector<std::string> msgs;
    // The order matters: "silent" passes for ping.wav because "expect played" has already used
    // that sound up, and would fail if it came first. A position may be off by 0.4, as in 200.4
    // for 200, while the failing case above is off by 1.
    play("expect played \"ping.wav\"\nexpect silent \"other.wav\"\nexpect silent \"ping.wav\"\n"
         "expect host probeCall\nexpect overlay ProbeOverlay\nexpect file \"probe.txt\"\n"
         "expect node \"box.png\" visible\nexpect node \"shy.png\" hidden\nexpect node \"box.png\" at 300 200.4\n"
         "expect node \"spin.png\" running\nexpect node \"box.png\" still\n",
         0, &msgs);
    EXPECT_TRUE(msgs.empty()) << (msgs.empty() ? "" : msgs.front());
}
