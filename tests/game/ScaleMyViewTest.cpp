#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/shell/Globals.h"
#include "game/shell/InboundMethods.h"
#include "tests/game/ShellTestKit.h"

namespace {

struct ScaleMyViewTest : ::testing::Test {
    eng::Harness h{shelltest::options()};
    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        ASSERT_EQ(h.sceneName(), "MainScreen");
    }
    eng::Scene* scene() const { return h.runningScene(); }
    float topEdge() const { return scene()->convertToWorldSpace({512, 768}).y; }
    float bottomEdge() const { return scene()->convertToWorldSpace({512, 0}).y; }
};

}  // namespace

// "99" leaves 100 %: with the scene already at full height nothing runs and nothing is written.
TEST_F(ScaleMyViewTest, NinetyNineDoesNothingAtFullHeight) {
    h.store().setFloat("Scale_Ratio", 0.5f);  // a marker: a write would replace it
    ASSERT_TRUE(h.inbound("ScaleMyView", "99"));
    EXPECT_EQ(ScalePixels, 100.0f);
    EXPECT_EQ(scene()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(h.store().getFloat("Scale_Ratio"), 0.5f);
    h.advance(0.5);
    EXPECT_EQ(scene()->getScaleY(), 1.0f);
}

// "89" squeezes to 90 % within 0.5 s, keeping the top edge where it was.
TEST_F(ScaleMyViewTest, EightyNineSqueezesToNinetyPercentUnderAFixedTop) {
    shelltest::LogCapture log;
    ASSERT_TRUE(h.inbound("ScaleMyView", "89"));
    EXPECT_EQ(ScalePixels, 90.0f);
    EXPECT_TRUE(log.has("89 View Scale"));
    EXPECT_EQ(eng::SettingsStore(h.store().path()).getFloat("Scale_Ratio"), 0.9f);

    h.advance(0.25);
    EXPECT_LT(scene()->getScaleY(), 1.0f);
    EXPECT_GT(scene()->getScaleY(), 0.9f);
    EXPECT_NEAR(topEdge(), 768.0f, 1e-3);

    h.advance(0.25);
    EXPECT_EQ(scene()->getScaleY(), 0.9f);
    EXPECT_EQ(scene()->getScaleX(), 1.0f);
    EXPECT_NEAR(topEdge(), 768.0f, 1e-3);
    EXPECT_NEAR(bottomEdge(), 768.0f * 0.1f, 1e-3);
    EXPECT_EQ(scene()->getPosition(), eng::Vec2(0, 0));  // the anchor is a pivot only

    // The same value again differs from nothing: no new action, no write.
    h.store().setFloat("Scale_Ratio", 0.25f);
    ASSERT_TRUE(h.inbound("ScaleMyView", "89"));
    EXPECT_EQ(scene()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(h.store().getFloat("Scale_Ratio"), 0.25f);
}

// A second call while the first squeeze runs restarts from full height and ends on its own value.
TEST_F(ScaleMyViewTest, ALaterCallWins) {
    ASSERT_TRUE(h.inbound("ScaleMyView", "89"));
    h.advance(0.2);
    ASSERT_TRUE(h.inbound("ScaleMyView", "49"));
    EXPECT_EQ(scene()->getNumberOfRunningActions(), 1u);
    h.advance(0.5);
    EXPECT_EQ(scene()->getScaleY(), 0.5f);
    EXPECT_EQ(h.store().getFloat("Scale_Ratio"), 0.5f);
}

// Texts without a number change nothing; numbers outside 0..99 are brought into it, so the
// scene is never squeezed below 1 % nor turned upside down.
TEST_F(ScaleMyViewTest, BadTextsAreIgnoredOrBounded) {
    struct Case {
        const char* text;
        float scalePixels;  // after the call; 100 = unchanged
        float scaleY;       // after 0.5 s
    } cases[] = {
        {"", 100, 1.0f},          {"abc", 100, 1.0f},        {"   ", 100, 1.0f},
        {"-", 100, 1.0f},         {"+x5", 100, 1.0f},        {"px42", 100, 1.0f},
        {"-5", 1, 0.01f},         {"-2147483649", 1, 0.01f}, {"0", 1, 0.01f},
        {"250", 100, 1.0f},       {"99999999999999999999", 100, 1.0f},
        {"  42px", 43, 0.43f},    {"+74", 75, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        scene()->stopAllActions();
        scene()->setScaleY(1.0f);
        ScalePixels = 100;
        shelltest::LogCapture log;
        ASSERT_TRUE(h.inbound("ScaleMyView", c.text));
        EXPECT_EQ(ScalePixels, c.scalePixels);
        h.advance(0.5);
        EXPECT_FLOAT_EQ(scene()->getScaleY(), c.scaleY);
        EXPECT_GT(scene()->getScaleY(), 0.0f);
        if (!inbound::leadingInteger(c.text)) {
            EXPECT_TRUE(log.hasPart("holds no number"));
        }
    }
}

TEST(LeadingInteger, ReadsTheNumberAtTheStart) {
    struct Case {
        const char* text;
        std::optional<long long> value;
    } cases[] = {
        {"89", 89},         {" \t12", 12},      {"-3", -3},          {"+7", 7},
        {"12abc", 12},      {"007", 7},         {"", std::nullopt},  {"-", std::nullopt},
        {"- 3", std::nullopt}, {"a1", std::nullopt}, {"99999999999999999999", 2147483647LL},
        {"-99999999999999999999", -2147483648LL},
    };
    for (const Case& c : cases) EXPECT_EQ(inbound::leadingInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(OtherInboundCalls, StoreTheAdStateAndLog) {
    eng::Harness h(shelltest::options());
    ASSERT_TRUE(h.launch());
    shelltest::LogCapture log;
    ASSERT_TRUE(h.inbound("isAdColonyAdAvailable", ""));
    EXPECT_TRUE(eng::SettingsStore(h.store().path()).getBool("isAdColonyAdAvailable"));
    EXPECT_TRUE(log.hasPart("AdColony ad Available"));
    ASSERT_TRUE(h.inbound("AdColonyVideoShown", ""));
    EXPECT_FALSE(eng::SettingsStore(h.store().path()).getBool("isAdColonyAdAvailable"));
    EXPECT_TRUE(log.hasPart("AdColony Video Compelte"));
    ASSERT_TRUE(h.inbound("saveShareCallback", ""));
    EXPECT_TRUE(log.has("Sharing Done"));
    EXPECT_FALSE(h.inbound("NoSuchMethod", "1"));
    EXPECT_TRUE(log.hasPart("NoSuchMethod"));
}
