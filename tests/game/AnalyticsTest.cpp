#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>
#include <thread>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "tests/support/Loopback.h"
#include "engine/scene/Layer.h"
#include "game/menus/LevelScreen.h"
#include "game/shell/GoogleAnalytics.h"
#include "tests/game/ShellTestKit.h"
#include "tests/support/TempDir.h"

namespace {

// A collector on the loopback interface that records the query of every hit.
class Collector {
public:
    Collector() {
        server_.Get("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            targets_.push_back(req.target);
            params_.push_back(req.params);
            res.status = status_;
            res.set_content(body_, "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~Collector() {
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }
    // What the collector answers from now on.
    void answer(int status, std::string body) {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    size_t hits() {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_.size();
    }
    std::string target(size_t i) {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_.at(i);
    }
    std::string param(size_t i, const std::string& key) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = params_.at(i).find(key);
        return it == params_.at(i).end() ? "<missing>" : it->second;
    }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> targets_;
    std::vector<httplib::Params> params_;
    int status_ = 200;
    std::string body_ = "ok";
};

using loopback::closedPort;

// A directory holding only a deployment file, searched before the asset pack.
class DeploymentDir {
public:
    explicit DeploymentDir(const std::string& endpoint) {
        EXPECT_TRUE(dir_.ok());
        std::ofstream(dir_.path() / "analytics.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            << "<key>endpoint</key><string>" << endpoint << "</string>"
            << "<key>tracking_id</key><string>PW-TEST-7</string>"
            << "<key>app_id</key><string>com.korvell.pemblewick.test</string></dict></plist>\n";
    }
    void searchFirst() const {
        eng::FileUtils& files = eng::Director::get().files();
        std::vector<std::string> old = files.searchPaths();
        files.clearSearchPaths();
        files.addSearchPath(dir_.path().string());
        for (auto& p : old) files.addSearchPath(p);
    }

private:
    testsupport::TempDir dir_{"pw-analytics"};
};

// Runs frames until `done` holds, a bounded number of times. The completion is handed over
// by the worker thread, so the loop yields between frames instead of reading a clock.
template <class Done>
bool framesUntil(eng::Harness& h, Done done) {
    for (int i = 0; i < 2000000; ++i) {
        if (done()) return true;
        h.frame();
        eng::HttpClient::get().pollCompletions();
        std::this_thread::yield();
    }
    return done();
}

// Each test starts and ends with no client, so no answer of another test can reach it.
struct AnalyticsTest : ::testing::Test {
    void SetUp() override { eng::HttpClient::destroy(); }
    void TearDown() override { eng::HttpClient::destroy(); }
};

// A probe that tells when the reporter node is finally released.
class ProbeAnalytics : public GoogleAnalytics {
public:
    ProbeAnalytics(AnalyticsSettings s, bool* gone) : GoogleAnalytics(std::move(s)), gone_(gone) {}
    ~ProbeAnalytics() override { *gone_ = true; }

private:
    bool* gone_;
};

}  // namespace

TEST(AnalyticsHit, AddressHoldsTheFixedFieldsInOrder) {
    AnalyticsSettings s{"http://collector.invalid/collect", "TID-1", "com.example.app"};
    EXPECT_EQ(GoogleAnalytics::hitUrl(s, "TRUVO_LevelScreen", {1024, 768}),
              "http://collector.invalid/collect?v=1&ul=en-us&t=appview&sr=1024x768&an=Pemblewick&a=448166238"
              "&tid=TID-1&aid=com.example.app&cid=PemblewickTID-1&_u=.sB&av=1.0.0&_v=ma1b3"
              "&cd=TRUVO_LevelScreen&qt=2500&z=185");
    // Sizes are truncated to whole points.
    EXPECT_NE(GoogleAnalytics::hitUrl(s, "X", {1023.9f, 767.5f}).find("&sr=1023x767&"), std::string::npos);
}

// The main screen's build sends one GET whose query names the screen and the window size.
TEST_F(AnalyticsTest, TheMainScreenReportsItselfToTheCollector) {
    Collector collector;
    DeploymentDir deploy("http://127.0.0.1:" + std::to_string(collector.port()) + "/collect");
    eng::Harness h(shelltest::options());
    ASSERT_TRUE(h.launch());
    deploy.searchFirst();
    shelltest::LogCapture log;
    h.advance(1.6);
    ASSERT_EQ(h.sceneName(), "MainScreen");
    ASSERT_TRUE(framesUntil(h, [&] { return log.has("Success. Thank You"); }));

    ASSERT_EQ(collector.hits(), 1u);
    EXPECT_EQ(collector.param(0, "cd"), "TRUVO_MainScreen");
    EXPECT_EQ(collector.param(0, "sr"), "1024x768");
    EXPECT_EQ(collector.param(0, "t"), "appview");
    EXPECT_EQ(collector.param(0, "tid"), "PW-TEST-7");
    EXPECT_EQ(collector.param(0, "aid"), "com.korvell.pemblewick.test");
    EXPECT_EQ(collector.param(0, "cid"), "PemblewickPW-TEST-7");
    EXPECT_EQ(collector.target(0).rfind("/collect?v=1&ul=en-us&t=appview&sr=1024x768&an=Pemblewick&", 0), 0u);
    EXPECT_TRUE(log.has("POST test1 completed"));
    EXPECT_TRUE(log.has("response code: 200"));
    EXPECT_TRUE(log.has("response code: HTTP Status Code: 200, tag = POST test1"));
    EXPECT_FALSE(log.has("response failed"));
}

// Building the level screen sends exactly one GET naming it, with the design window size.
TEST_F(AnalyticsTest, TheLevelScreenReportsItsOwnName) {
    Collector collector;
    DeploymentDir deploy("http://127.0.0.1:" + std::to_string(collector.port()) + "/collect");
    eng::Harness h(shelltest::options());
    ASSERT_TRUE(h.launch());
    deploy.searchFirst();
    shelltest::LogCapture log;
    // Straight from the splash, which reports nothing, so the only hit is the level screen's.
    eng::Director::get().replaceScene(LevelScreen::scene().get());
    h.frame();
    ASSERT_EQ(h.sceneName(), "LevelScreen");
    ASSERT_TRUE(framesUntil(h, [&] { return log.has("Success. Thank You"); }));
    ASSERT_EQ(collector.hits(), 1u);
    EXPECT_EQ(collector.param(0, "cd"), "TRUVO_LevelScreen");
    EXPECT_EQ(collector.param(0, "sr"), "1024x768");
}

// With nothing listening the screen plays on and only "response failed" is logged.
TEST_F(AnalyticsTest, NoCollectorOnlyLogsResponseFailed) {
    DeploymentDir deploy("http://127.0.0.1:" + std::to_string(closedPort()) + "/collect");
    eng::Harness h(shelltest::options());
    ASSERT_TRUE(h.launch());
    deploy.searchFirst();
    shelltest::LogCapture log;
    h.advance(1.6);
    ASSERT_EQ(h.sceneName(), "MainScreen");
    ASSERT_TRUE(framesUntil(h, [&] { return log.has("response failed"); }));
    EXPECT_TRUE(log.hasPart("error buffer: "));
    EXPECT_FALSE(log.has("Success. Thank You"));
    h.advance(2.5);
    EXPECT_TRUE(h.mainLayer()->isTouchEnabled());
    EXPECT_EQ(eng::HttpClient::get().pendingCount(), 0u);
}

// The pending request keeps the reporter alive after its scene is gone, and lets go of it
// once the completion has run.
TEST_F(AnalyticsTest, ThePendingRequestHoldsTheReporterAlive) {
    Collector collector;
    eng::Harness h(shelltest::options());
    ASSERT_TRUE(h.launch());
    h.advance(1.6);
    bool gone = false;
    shelltest::LogCapture log;
    {
        AnalyticsSettings s{"http://127.0.0.1:" + std::to_string(collector.port()) + "/collect", "T", "A"};
        eng::RefPtr<ProbeAnalytics> probe = eng::make<ProbeAnalytics>(s, &gone);
        h.mainLayer()->addChild(probe.get(), 0);
        probe->call_google_analytics("TRUVO_Probe");
    }
    // The scene (and the layer that owned the reporter) goes away before any answer is read.
    eng::Director::get().replaceScene(eng::Scene::create().get());
    h.frame();
    EXPECT_FALSE(gone);
    ASSERT_TRUE(framesUntil(h, [&] { return gone; }));
    EXPECT_TRUE(log.has("POST test1 completed"));
    EXPECT_EQ(collector.param(0, "cd"), "TRUVO_Probe");
}

// Only a 200 is a success; any other answer is still an answer, not a failed request.
TEST_F(AnalyticsTest, EachAnswerOfTheCollectorGivesItsOwnLogLines) {
    struct Case {
        int status;
        const char* body;
        std::vector<std::string> logged, notLogged;
    } cases[] = {
        {200, "thanks",
         {"POST test1 completed", "response code: 200", "response code: HTTP Status Code: 200, tag = POST test1",
          "Success. Thank You", "Http Test, dump data: thanks"},
         {"response failed"}},
        {404, "no such page",
         {"POST test1 completed", "response code: 404", "response code: HTTP Status Code: 404, tag = POST test1",
          "Http Test, dump data: no such page"},
         {"Success. Thank You", "response failed"}},
        {500, "broken",
         {"POST test1 completed", "response code: 500", "response code: HTTP Status Code: 500, tag = POST test1",
          "Http Test, dump data: broken"},
         {"Success. Thank You", "response failed"}},
    };
    Collector collector;
    eng::Harness h(shelltest::options());
    ASSERT_TRUE(h.launch());
    eng::Layer* layer = h.runPlainScene();
    h.frame();
    for (const Case& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status));
        collector.answer(c.status, c.body);
        shelltest::LogCapture log;
        AnalyticsSettings s{"http://127.0.0.1:" + std::to_string(collector.port()) + "/collect", "T", "A"};
        eng::RefPtr<GoogleAnalytics> ga = eng::make<GoogleAnalytics>(s);
        layer->addChild(ga.get(), 0);
        ga->call_google_analytics("TRUVO_Answer");
        const std::string last = "response code: HTTP Status Code: " + std::to_string(c.status) + ", tag = POST test1";
        ASSERT_TRUE(framesUntil(h, [&] { return log.has(last) && eng::HttpClient::get().pendingCount() == 0; }));
        for (const std::string& line : c.logged) EXPECT_TRUE(log.has(line)) << line;
        for (const std::string& line : c.notLogged) EXPECT_FALSE(log.has(line)) << line;
        ga->removeFromParent();
    }
}

// Without a usable deployment file nothing is sent, once logged.
TEST_F(AnalyticsTest, NoDeploymentSendsNothing) {
    eng::Harness h(shelltest::options());
    ASSERT_TRUE(h.launch());
    shelltest::LogCapture log;
    for (const char* endpoint : {"", "file:///etc/hostname", "ftp://127.0.0.1/collect"}) {
        eng::RefPtr<GoogleAnalytics> ga = eng::make<GoogleAnalytics>(AnalyticsSettings{endpoint, "T", "A"});
        ga->call_google_analytics("TRUVO_X");
        EXPECT_EQ(eng::HttpClient::get().pendingCount(), 0u) << endpoint;
    }
    EXPECT_TRUE(log.hasPart("screen views are not sent"));
}
