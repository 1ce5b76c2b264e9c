// The desk clean-up's task sequence: the opening tap, the store room's visits with the tool
// choice and the wrong-tool shake, the tools' entrances and release, the hand-overs of the
// rubbing tasks, the end and the back key.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/levels/clean_desk/Desk_CleanUp_View.h"
#include "game/shell/Globals.h"
#include "game/menus/SettingPanel.h"
#include "game/toolkit/HintAnimation.h"
#include "tests/game/DeskCleanUpTestKit.h"

namespace {

using desktest::DeskFixture;
using desktest::View;

size_t stopAlls(const eng::Harness& h) {
    const auto& events = h.audio()->events();
    return static_cast<size_t>(std::count_if(events.begin(), events.end(), [](const auto& e) {
        return e.kind == eng::RecordingAudioEngine::Event::Kind::StopAll;
    }));
}

// ---------------------------------------------------------------------------------------------
// Opening

TEST_F(DeskFixture, OpeningTapBeforeTheVoiceStartsCutsItForGood) {
    h.tap(View::kDeskTop);
    h.advance(2);
    EXPECT_EQ(timesPlayed(View::kOpeningVoice), 0u);
    EXPECT_EQ(stopAlls(h), 1u);
    EXPECT_EQ(v->taskState(), View::Gloves);
    EXPECT_EQ(v->tableLayer()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(v->tableLayer()->getScale(), 1.0f);
    EXPECT_EQ(v->storeRoom()->getScaleX(), 1.0f);
    EXPECT_EQ(v->glovePlate()->getPosition(), eng::Vec2(940, 565));
    EXPECT_EQ(v->leftGlove()->getPosition(), eng::Vec2(875, 571));
    EXPECT_EQ(v->rightGlove()->getPositionX(), 1367.0f) << "the right glove waits for the left one";
    EXPECT_EQ(timesPlayed("HELP HER FIND THE GLOVES .mp3"), 1u);
}

TEST_F(DeskFixture, OpeningTapAfterTheVoiceStartedStopsIt) {
    h.advance(0.5);
    ASSERT_EQ(timesPlayed(View::kOpeningVoice), 1u);
    h.tap(View::kDeskTop);
    EXPECT_EQ(stopAlls(h), 1u);
    EXPECT_EQ(timesPlayed(View::kTapSound), 1u);
    EXPECT_EQ(v->taskState(), View::Gloves);
}

// Anything but the dirty desk top leaves the opening as it is, pulse and all.
TEST_F(DeskFixture, TapsOffTheDeskDoNothingInTheOpening) {
    for (eng::Vec2 at : {eng::Vec2{950, 700}, eng::Vec2{881, 300}, eng::Vec2{20, 20}}) h.tap(at);
    h.advance(0.5);
    EXPECT_EQ(v->taskState(), View::Opening);
    EXPECT_EQ(v->tableLayer()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(timesPlayed(View::kTapSound), 0u);
    EXPECT_EQ(timesPlayed(View::kOpeningVoice), 1u);
    EXPECT_EQ(v->storeRoom()->getScaleX(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Store room

// The shovel, chosen before, is a wrong tool in the eraser's visit: it shakes with a wrong
// voice, and a second tap during its 0.4 s shake does nothing. After the shake it may be
// warned again; empty space never is.
TEST_F(DeskFixture, WrongToolShakesAndIgnoresTapsWhileShaking) {
    sortAll();
    killBees();
    choose(View::Shovel);
    v->ShovelTable_Done();
    v->ShovelDrawer_Done();
    ASSERT_EQ(v->taskState(), View::ChooseEraser);
    h.advance(1);
    ASSERT_EQ(v->storeRoom()->getScaleX(), 1.0f);
    h.audio()->clear();
    auto wrongVoices = [&] {
        return timesPlayed("vocal_wrong1.mp3") + timesPlayed("vocal_wrong2.mp3") + timesPlayed("vocal_wrong3.mp3");
    };
    eng::Sprite* shovel = v->storeTool(View::Shovel);
    ASSERT_EQ(shovel->getOpacity(), 254);
    tapNode(shovel);
    EXPECT_EQ(wrongVoices(), 1u);
    EXPECT_EQ(h.spritesShowing("DC_Main_Wrong.png").size(), 1u);
    h.advance(0.1);
    EXPECT_NE(shovel->getRotation(), 0.0f);
    tapNode(shovel);
    EXPECT_EQ(wrongVoices(), 1u);
    h.advance(0.4);
    EXPECT_EQ(shovel->getRotation(), 0.0f);
    h.advance(0.2);
    EXPECT_EQ(h.spritesShowing("DC_Main_Wrong.png").size(), 0u) << "the mark removed itself";
    tapNode(shovel);
    EXPECT_EQ(wrongVoices(), 2u);
    h.tap({600, 650});
    EXPECT_EQ(wrongVoices(), 2u);
    EXPECT_EQ(v->taskState(), View::ChooseEraser);

    h.advance(0.5);
    tapNode(v->storeTool(View::Eraser));
    EXPECT_EQ(v->taskState(), View::EraserTable);
    EXPECT_EQ(v->storeTool(View::Eraser)->getOpacity(), 254);
    EXPECT_EQ(h.spritesShowing("DC_Main_Yes.png").size(), 1u);
}

// The tool's own opacity decides, not the room's scale: tool 1 can be chosen while the room
// still grows.
TEST_F(DeskFixture, RightToolCanBeChosenWhileTheRoomGrows) {
    sortAll();
    killBees();
    h.advance(0.3);
    ASSERT_NE(v->storeRoom()->getScaleX(), 1.0f);
    tapNode(v->storeTool(View::Shovel));
    EXPECT_EQ(v->taskState(), View::ShovelTable);
}

// The whole run: every store-room visit with its bubble picture and voice, each tool's
// entrance, every hand-over; FillProgress 20 times; the dress-up half a second after the last
// paint pass.
TEST_F(DeskFixture, FullRunFillsTwentyTimesAndEndsInTheDressUp) {
    sortAll();
    EXPECT_EQ(v->fillProgressCalls(), 8);
    killBees();
    EXPECT_EQ(v->fillProgressCalls(), 9);

    choose(View::Shovel);
    EXPECT_EQ(v->taskState(), View::ShovelTable);
    EXPECT_EQ(v->storeRoom()->getScaleX(), 0.0f);
    EXPECT_EQ(v->storeRoom()->getAnchorPoint(), eng::Vec2(1, 1));
    EXPECT_EQ(v->tableCloseUp()->getScaleX(), 1.0f);
    EXPECT_EQ(v->sceneTool(View::Shovel)->getPosition(), eng::Vec2(949, 737));
    EXPECT_EQ(timesPlayed("PICK THE COLOR STAINS .mp3"), 1u);
    v->ShovelTable_Done();
    EXPECT_EQ(v->taskState(), View::ShovelDrawer);
    h.advance(1);
    EXPECT_EQ(v->tableCloseUp()->getScaleX(), 0.0f);
    EXPECT_EQ(v->drawerCloseUp()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(v->drawerCloseUp()->getScaleX(), 1.0f);
    EXPECT_EQ(v->sceneTool(View::Shovel)->getOpacity(), 255);
    v->ShovelDrawer_Done();
    EXPECT_EQ(v->taskState(), View::ChooseEraser);
    EXPECT_EQ(v->speechBubble()->getTexture()->name(), "DC_SR_popup_Tool2.png");
    EXPECT_EQ(v->storeRoom()->getAnchorPoint(), eng::Vec2(1, 1)) << "it grows out of the top-right corner";

    choose(View::Eraser);
    EXPECT_EQ(v->taskState(), View::EraserTable);
    EXPECT_EQ(v->tableCloseUp()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(v->tableCloseUp()->getScaleX(), 1.0f);
    EXPECT_EQ(v->sceneTool(View::Eraser)->getPosition(), eng::Vec2(904, 642));
    EXPECT_FLOAT_EQ(v->scoopBrush()->getScaleX(), 2.2f);
    v->EraserTable_Done();
    EXPECT_EQ(v->taskState(), View::EraserDrawer);
    h.advance(1);
    v->EraserDrawer_Done();
    EXPECT_EQ(v->taskState(), View::Pens);
    h.frame();
    EXPECT_EQ(v->girl()->getPosition(), eng::Vec2(1381, 210));
    h.advance(1.1);
    for (int i = 1; i <= 5; ++i) tapNode(v->pen(i));
    EXPECT_EQ(v->taskState(), View::ChooseSponge);

    choose(View::SpongeTool);
    EXPECT_EQ(v->taskState(), View::Sponge);
    EXPECT_EQ(v->girl()->getPosition(), eng::Vec2(881, 210));
    EXPECT_EQ(v->sceneTool(View::SpongeTool)->getPosition(), eng::Vec2(857, 103));
    v->Sponge_Done();
    h.advance(0.6);
    ASSERT_EQ(v->taskState(), View::Bubbles);
    for (int i = 1; i <= 8; ++i) tapNode(v->floatingBubble(i));
    EXPECT_EQ(v->taskState(), View::ChooseShower);

    choose(View::ShowerTool);
    EXPECT_EQ(v->taskState(), View::Shower);
    EXPECT_EQ(v->sceneTool(View::ShowerTool)->getPosition(), eng::Vec2(787, 91));
    v->Shower_Done();
    EXPECT_EQ(v->taskState(), View::ChooseTowel);
    EXPECT_EQ(v->foamBubble(0)->getOpacity(), 1);

    choose(View::TowelTool);
    EXPECT_EQ(v->taskState(), View::Towel);
    EXPECT_EQ(v->sceneTool(View::TowelTool)->getPosition(), eng::Vec2(793, 152));
    v->Towel_Done();
    EXPECT_EQ(v->taskState(), View::ChoosePaint);

    choose(View::PaintBrush);
    EXPECT_EQ(v->taskState(), View::PaintFirst);
    EXPECT_EQ(v->sceneTool(View::PaintBrush)->getPosition(), eng::Vec2(726, 122));
    v->PaintFirst_Done();
    EXPECT_EQ(v->taskState(), View::PaintSecond);
    h.advance(1);
    EXPECT_EQ(v->sceneTool(View::PaintBrush)->getOpacity(), 255) << "made ready again for the second pass";
    EXPECT_EQ(v->sceneTool(View::PaintBrush)->getTexture()->name(), "DC_Main_Tool_move7.png");
    EXPECT_EQ(v->sceneTool(View::PaintBrush)->getPosition(), eng::Vec2(726, 122));
    v->PaintSecond_Done();
    EXPECT_EQ(v->taskState(), View::Finished);
    EXPECT_EQ(v->fillProgressCalls(), 20);
    EXPECT_FALSE(v->isTouchEnabled());
    h.advance(0.45);
    EXPECT_EQ(h.sceneName(), "Desk_CleanUp_View");
    h.advance(0.1);
    EXPECT_EQ(h.sceneName(), "Desk_Dressup_View");
}

// ---------------------------------------------------------------------------------------------
// Release

struct Carried {
    int tool;
    eng::Vec2 home;
};

// Each rubbing tool released mid-task goes home and is ready again; the task and its count go
// on where they were, and touch comes back 0.3 s later.
TEST_F(DeskFixture, ToolReleasedMidTaskGoesHomeAndTheTaskGoesOn) {
    sortAll();
    killBees();
    choose(View::Shovel);
    const Carried shovel{View::Shovel, {949, 737}};
    eng::Sprite* tool = v->sceneTool(shovel.tool);
    const int count = v->coverage();
    const size_t taps = timesPlayed(View::kTapSound);
    h.down(desktest::centre(tool->getBoundingBox()));
    h.frame();
    ASSERT_EQ(tool->getOpacity(), 254);
    EXPECT_EQ(timesPlayed(View::kTapSound), taps + 1);
    h.move({600, 400});
    h.frame();
    EXPECT_EQ(tool->getPosition(), eng::Vec2(600, 400));
    h.up({600, 400});
    h.frame();
    EXPECT_FALSE(v->isTouchEnabled());
    h.advance(0.35);
    EXPECT_TRUE(v->isTouchEnabled());
    EXPECT_EQ(tool->getPosition(), shovel.home);
    EXPECT_EQ(tool->getOpacity(), 255);
    EXPECT_EQ(v->taskState(), View::ShovelTable);
    EXPECT_EQ(v->coverage(), count);
    EXPECT_FALSE(v->rubSoundGate());

    // The shower's loop ends with the release.
    v->ShovelTable_Done();
    v->ShovelDrawer_Done();
    choose(View::Eraser);
    v->EraserTable_Done();
    v->EraserDrawer_Done();
    h.advance(1.1);
    for (int i = 1; i <= 5; ++i) tapNode(v->pen(i));
    choose(View::SpongeTool);
    v->Sponge_Done();
    h.advance(0.6);
    for (int i = 1; i <= 8; ++i) tapNode(v->floatingBubble(i));
    choose(View::ShowerTool);
    eng::Sprite* shower = v->sceneTool(View::ShowerTool);
    h.down(desktest::centre(shower->getBoundingBox()));
    h.frame();
    ASSERT_EQ(shower->getOpacity(), 254);
    EXPECT_TRUE(looping("Shower.mp3"));
    h.move({500, 600});
    h.frame();
    EXPECT_EQ(shower->getPosition().x, 500.0f);
    EXPECT_LT(shower->getPosition().y, 470.0f) << "above 470 it follows only sideways";
    h.up({500, 600});
    h.frame();
    EXPECT_FALSE(looping("Shower.mp3"));
    h.advance(0.35);
    EXPECT_EQ(shower->getPosition(), eng::Vec2(787, 91));
    EXPECT_EQ(v->taskState(), View::Shower);
}

// ---------------------------------------------------------------------------------------------
// Back key and end

// The desk leaves by the back key after 3 s without looking at a share or the reward popup.
TEST_F(DeskFixture, BackKeyLeavesAfterThreeSecondsWhateverTheShare) {
    h.back();
    h.advance(0.1);
    EXPECT_EQ(h.sceneName(), "Desk_CleanUp_View");
    h.advance(3);
    Share_On = true;
    h.back();
    h.advance(1.2);
    EXPECT_EQ(h.sceneName(), "LevelScreen");
}

TEST_F(DeskFixture, NothingIsTouchedOnceTheLastPassIsDone) {
    openStoreRoom();
    v->PaintSecond_Done();
    ASSERT_EQ(v->taskState(), View::Finished);
    v->TouchOn();
    tapNode(v->leftGlove());
    EXPECT_EQ(v->leftGlove()->getOpacity(), 255);
    EXPECT_EQ(v->taskState(), View::Finished);
}

}  // namespace

namespace {

// On a tall narrow screen the scene takes the tall pictures and its layer moves 44 points to
// the right, the panel staying at the screen's left edge inside it.
TEST(DeskTallScreen, TallPicturesAndTheLayerMovedBy44) {
    eng::Harness h{shelltest::options({1136, 640})};
    ASSERT_TRUE(h.launch());
    h.advance(3);
    ASSERT_TRUE(isIphone5);
    eng::RefPtr<eng::Scene> scene = View::scene();
    ASSERT_TRUE(scene);
    eng::Director::get().runWithScene(scene.get());
    h.frame();
    auto* v = dynamic_cast<View*>(h.mainLayer());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getPositionX(), 44.0f);
    EXPECT_EQ(v->getPositionY(), 0.0f);
    ASSERT_NE(v->panel(), nullptr);
    EXPECT_EQ(v->panel()->getPositionX(), -44.0f);
    for (const char* picture : {"DC_Main_BG-I5.png", "DC_Store-Room-BG-I5.png", "DC_Zoom_Table-BG-I5.png",
                                "DC_Zoom_Drawer-BG-I5.png"}) {
        bool found = false;
        std::vector<eng::Node*> todo{v};
        while (!todo.empty() && !found) {
            eng::Node* n = todo.back();
            todo.pop_back();
            if (auto* s = dynamic_cast<eng::Sprite*>(n); s && s->getTexture() && s->getTexture()->name() == picture)
                found = true;
            for (const auto& c : n->getChildren()) todo.push_back(c.get());
        }
        EXPECT_TRUE(found) << picture;
    }
}

}  // namespace
