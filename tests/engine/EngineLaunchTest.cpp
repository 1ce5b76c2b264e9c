/*
 * Checks that launchEngine sets up the Director, runs the launch steps in a fixed order and passes
 * the application's own verdict back in its result. Probe and both hooks write into one log vector
 * owned by the test, so the order can be compared as a single list. The fixture destroys the
 * Director singleton after each test, so its state does not reach the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EngineLaunch.h"
#include "engine/io/FileUtils.h"
#include "engine/native/NativeBridge.h"

using namespace eng;

namespace {

struct Probe : Application {
    explicit Probe(std::vector<std::string>* log, bool succeeds) : log_(log), succeeds_(succeeds) {}
    bool applicationDidFinishLaunching() override {
        // The language comes from the Director, so this entry also shows that config.language was
        // applied before the application launched.
        log_->push_back("launched in " + Director::get().deviceLanguage());
        return succeeds_;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    // Not owned: the test's vector has to outlive the probe.
    std::vector<std::string>* log_;
    bool succeeds_;
};

struct EngineLaunchTest : ::testing::Test {
    ~EngineLaunchTest() override { Director::destroy(); }
};

}  // namespace

TEST_F(EngineLaunchTest, SetsTheDirectorUpThenRunsTheStepsInOrder) {
    std::vector<std::string> log;
    EngineConfig config;
    config.window = {1136, 640};
    config.language = "fr";
    config.seed = 99;
    config.dataDir = "/tmp/pemblewick-launch-test";
    config.registerHost = [&](NativeBridge&) { log.push_back("host"); };
    EngineLaunch r = launchEngine(
        config, [&] { return std::make_unique<Probe>(&log, true); },
        [&](Director& d) { log.push_back("before app, frame " + std::to_string(int(d.getFrameSize().width))); });
    EXPECT_TRUE(r.ok);
    ASSERT_NE(r.app, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"host", "before app, frame 1136", "launched in fr"}));
    Director& d = Director::get();
    EXPECT_EQ(d.files().writablePath().rfind("/tmp/pemblewick-launch-test", 0), 0u);
    // A second generator with the same seed must give the same first number, which also means that
    // nothing drew from the Director's generator during the launch.
    Random same(99);
    EXPECT_EQ(d.random().next32(), same.next32()) << "seeded as configured";
}

TEST_F(EngineLaunchTest, ReportsWhetherTheApplicationLaunched) {
    struct Case {
        const char* name;
        bool hasApp, succeeds, ok;
    };
    // With no application there is nothing that can fail, so the launch counts as ok. The factory
    // is then an empty std::function, and the result carries a null app.
    for (const Case c : {Case{"no application", false, false, true}, Case{"launches", true, true, true},
                         Case{"fails to launch", true, false, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        std::function<std::unique_ptr<Application>()> make;
        if (c.hasApp) make = [&] { return std::make_unique<Probe>(&log, c.succeeds); };
        EngineLaunch r = launchEngine(EngineConfig{}, make);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.app != nullptr, c.hasApp);
    }
}
