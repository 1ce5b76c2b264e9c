#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/CommandLine.h"

namespace {

using pwhost::CommandLine;

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    auto c = CommandLine::parse({"--window", "1136x640", "--language", "pt_BR", "--seed", "42", "--assets", "/a",
                                 "--data", "/d", "--record", "s.scn", "--shot-at", "2.5", "f.png", "--verbose"},
                                error);
    ASSERT_TRUE(c) << error;
    EXPECT_FALSE(c->headless);
    ASSERT_TRUE(c->window);
    EXPECT_EQ(c->window->width, 1136);
    EXPECT_EQ(c->window->height, 640);
    EXPECT_EQ(c->language.value_or(""), "pt_BR");
    EXPECT_EQ(c->seed.value_or(0), 42u);
    EXPECT_EQ(c->assetsDir, "/a");
    EXPECT_EQ(c->dataDir, "/d");
    EXPECT_EQ(c->recordFile, "s.scn");
    EXPECT_DOUBLE_EQ(c->shotAt.value_or(-1), 2.5);
    EXPECT_EQ(c->shotFile, "f.png");
    EXPECT_TRUE(c->verbose);

    auto h = CommandLine::parse({"--headless", "--script", "x.scn", "--shots", "out"}, error);
    ASSERT_TRUE(h) << error;
    EXPECT_TRUE(h->headless);
    EXPECT_EQ(h->script, "x.scn");
    EXPECT_EQ(h->shotsDir, "out");
    EXPECT_FALSE(h->window);
    EXPECT_FALSE(h->seed);
}

TEST(CommandLine, RefusesBadInputWithAReason) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {{"--window", "1024"}, "bad --window"},
        {{"--window", "0x768"}, "bad --window"},
        {{"--window", "1024x768junk"}, "bad --window"},
        {{"--window", "-5x10"}, "bad --window"},
        {{"--window"}, "needs a value"},
        {{"--seed", "12ab"}, "bad --seed"},
        {{"--seed", "12345678901234567890"}, "bad --seed"},
        {{"--language", "en us"}, "bad --language"},
        {{"--language", "\"en\""}, "bad --language"},
        {{"--shot-at", "2"}, "needs a value"},
        {{"--shot-at", "soon", "f.png"}, "bad --shot-at"},
        {{"--headless"}, "needs --script"},
        {{"--script", "x.scn"}, "add --headless"},
        {{"--headless", "--script", "x.scn", "--record", "r.scn"}, "belong to the window"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    }
}

}  // namespace
