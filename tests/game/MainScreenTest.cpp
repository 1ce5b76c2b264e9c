/*
 * Drives the game's title screen frame by frame through a simulated launch and checks what a
 * player would see, hear and set off. The fixture launches the harness, waits for the title scene
 * and notes that moment, and the tests then move to times counted from it, tap nodes where they
 * currently show, and read back node state, recorded sounds, recorded host calls and the global
 * settings. Order matters throughout: taps only count once input is on and the opening pan has
 * ended, so most interaction tests first go to about 3.2 s. One plain test checks the choice of
 * title picture without launching anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/Transition.h"
#include "game/menus/LanguageSelection.h"
#include "game/menus/MainScreen.h"
#include "game/menus/MainScreenTitle.h"
#include "game/shell/Globals.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "tests/game/ShellTestKit.h"

namespace {

using shelltest::timesPlayed;

// Where a child of the layer shows on screen: the centre of its box, in design points.
eng::Vec2 onScreen(const eng::Node* node) {
    // The box is in the parent's coordinates, so the parent does the conversion, and the node must
    // have one. The centre is used instead of the position because some nodes, such as the play
    // button, are anchored at their bottom edge, where a tap would land on the rim.
    const eng::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
}

// Looks at direct children only and keeps their order. The pointers are borrowed from the layer,
// so they hold only while those children stay in it.
std::vector<SkeletonNode*> skeletonsOf(const eng::Node& layer) {
    std::vector<SkeletonNode*> out;
    for (const auto& c : layer.getChildren())
        if (auto* s = dynamic_cast<SkeletonNode*>(c.get())) out.push_back(s);
    return out;
}

// The skeleton file a node was loaded from, without its folder and ".json".
std::string skeletonFile(const SkeletonNode& s) {
    // For example "x/sun.json" loses two characters up to the slash and becomes "sun.json"; its
    // last five characters match, so it is cut from 8 to 3, giving "sun". A name without a slash
    // or without that ending passes through that step unchanged.
    std::string name = s.data().name();
    if (const size_t slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    return name;
}

size_t birdsOn(const eng::Node& layer) {
    size_t n = 0;
    // The comparison yields 0 or 1, so adding it counts the matching children.
    for (const auto& c : layer.getChildren()) n += c->getName() == MainScreen::kBirdName;
    return n;
}

// Holds one launched game per test, since gtest builds a new fixture object for each TEST_F. A
// test calls open() first; at() and tapOn() rely on the harness and the build time it sets.
class MainScreenTest : public ::testing::Test {
protected:
    // Launches and stops at the first frame in which the title screen is running; `beforeBuild`
    // runs on the splash, so that it sets what the title screen is built with.
    void open(eng::Size window = {1024, 768}, const std::function<void()>& beforeBuild = {}) {
        // The harness must exist before launch() and before beforeBuild runs, as the callback
        // changes globals that the title screen reads while it is being built.
        h = std::make_unique<eng::Harness>(shelltest::options(window));
        // A failed ASSERT returns from open() only, not from the calling test, and it needs a
        // function returning void. That is why this helper reports nothing to its caller.
        ASSERT_TRUE(h->launch());
        if (beforeBuild) beforeBuild();
        // The limit of 200 frames keeps a launch that never reaches the title screen from looping
        // forever; the check after the loop tells the two ways out apart.
        for (int i = 0; i < 200 && h->sceneName() != "MainScreen"; ++i) h->frame();
        ASSERT_EQ(h->sceneName(), "MainScreen");
        ms = dynamic_cast<MainScreen*>(h->mainLayer());
        ASSERT_NE(ms, nullptr);
        // This is the zero point for at(). Time spent on the splash is thereby left out of the
        // times used in the tests.
        built = h->time();
    }
    // Runs frames until `seconds` have passed since the build.
    void at(double seconds) { h->advance(seconds - (h->time() - built)); }
    // The spot is worked out at the moment of the call, so a node that is bouncing, rocking or
    // hopping is tapped where it is now.
    void tapOn(const eng::Node* node) { h->tap(onScreen(node)); }

    // Owns the running game; the nodes that the tests reach through it go away with it.
    std::unique_ptr<eng::Harness> h;
    // Borrowed from the running scene, not owned. It must not be used after the game has moved on
    // to another scene.
    MainScreen* ms = nullptr;
    // Harness time at the build. at() advances by the difference, so at(0.6) after at(0.4) runs
    // about 0.2 s; calls within a test therefore have to name rising times.
    double built = 0;
};

TEST(MainScreenTitle, PictureFollowsTheLanguageAndFallsBackToEnglish) {
    // The last row holds ids without a picture of their own: 0 and -1 lie below the listed ones,
    // 22 falls between 21 and 24, and 55 is one past 54. Id 13 shares its picture with this
    // fallback.
    const struct {
        int32_t id;
        const char* picture;
    } cases[] = {
        {2, "Arabic.png"},   {10, "German.png"},  {13, "MainTitle.png"},  {15, "Spanish.png"},
        {19, "French.png"},  {21, "Hindi.png"},   {24, "Indonesian.png"}, {26, "Japanese.png"},
        {29, "Korean.png"},  {34, "Dutch.png"},   {41, "Russian.png"},    {54, "Chinese(Simplified).png"},
        {0, "MainTitle.png"}, {22, "MainTitle.png"}, {55, "MainTitle.png"}, {-1, "MainTitle.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(mainscreen::titlePicture(c.id), c.picture) << "LanguageID " << c.id;
}

// Checks two moments: the first frame, with input off, the layer panning and the title still high
// above its place, and 3.1 s, when all has settled. Between them the language id 19 must have led
// to the French picture.
TEST_F(MainScreenTest, BuildPansUpToTheSkyWithTitleAndButtonsInPlace) {
    open({1024, 768}, [] { LanguageID = 19; });
    auto* audio = h->audio();
    EXPECT_EQ(audio->currentMusic(), MainScreen::kMusic);
    EXPECT_TRUE(audio->musicPlaying());
    EXPECT_TRUE(isMainScreen);
    EXPECT_FALSE(ms->isTouchEnabled());
    EXPECT_FALSE(ms->menu()->isEnabled());
    EXPECT_EQ(ms->getNumberOfRunningActions(), 1u);  // the pan
    EXPECT_EQ(ms->menu()->getLocalZOrder(), MainScreen::kMenuZ);

    // The title flies in from above the sky; the English one would show for other languages.
    ASSERT_NE(ms->title(), nullptr);
    EXPECT_EQ(ms->title()->getFileName(), "French.png");
    EXPECT_FLOAT_EQ(ms->title()->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(ms->title()->getScaleY(), 1.0f);
    // Its resting height is 1322, so a value above 1900 shows that it has not started to land yet.
    EXPECT_GT(ms->title()->getPositionY(), 1900);

    // By now the pan has ended with the layer at y -768, which brings the upper part of the
    // scenery into view: the title's 1322 in the layer shows at 1322 - 768 = 554 on the screen.
    at(3.1);
    EXPECT_EQ(ms->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(ms->getPositionX(), 0);
    EXPECT_FLOAT_EQ(ms->getPositionY(), -768);
    // Landed and bouncing at most 10 points above its place; the bounce is its one action.
    EXPECT_FLOAT_EQ(ms->title()->getPositionX(), 512);
    // The bounce may be at any phase here, so the height is checked as a range, with 0.01 to spare
    // for float rounding.
    EXPECT_GE(ms->title()->getPositionY(), 1322 - 0.01f);
    EXPECT_LE(ms->title()->getPositionY(), 1332 + 0.01f);
    EXPECT_EQ(ms->title()->getNumberOfRunningActions(), 1u);

    const struct {
        int tag;
        const char* picture;
        float x, y;
    } buttons[] = {
        {MainScreen::kLanguagesTag, "Mainscreen_Multi.png", 54, 1486},
        {MainScreen::kEffectsTag, "Mainscreen_Micon.png", 147, 1483},
        {MainScreen::kMusicTag, "Mainscreen_Soundon.png", 717, 1040},
        {MainScreen::kPlayTag, "Mainscreen_Play.png", 516, 888},
    };
    for (const auto& b : buttons) {
        eng::MenuItemImage* item = ms->button(b.tag);
        ASSERT_NE(item, nullptr) << b.tag;
        EXPECT_EQ(item->getTag(), b.tag);
        EXPECT_EQ(item->getParent(), ms->menu());
        EXPECT_EQ(item->getNormalImage()->getFileName(), b.picture) << b.tag;
        // Both states carry the same picture, so holding a button down does not change its icon.
        EXPECT_EQ(item->getSelectedImage()->getFileName(), b.picture) << b.tag;
        // A hop may be under way: x is exact, y is within the hop.
        EXPECT_FLOAT_EQ(item->getPositionX(), b.x) << b.tag;
        // A centre of y + 5 with a tolerance of 5.01 accepts y to y + 10 plus rounding. For the
        // languages button that means 1486 to 1496.
        EXPECT_NEAR(item->getPositionY(), b.y + 5, 5.01f) << b.tag;
    }
    // With the anchor at the middle of the bottom edge, the rocking turns the button about its
    // foot. The swing stays within 2 degrees to either side.
    EXPECT_EQ(ms->button(MainScreen::kPlayTag)->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_EQ(ms->button(MainScreen::kPlayTag)->getNumberOfRunningActions(), 1u);  // rocking
    EXPECT_LE(std::fabs(ms->button(MainScreen::kPlayTag)->getRotation()), 2.01f);

    ASSERT_NE(ms->sun(), nullptr);
    EXPECT_EQ(ms->sun()->getOpacity(), 255);
    EXPECT_EQ(ms->sun()->getCurrentAnimationName(0), "Idle");
    // Width is 85 % of height, here 0.25 * 0.85 = 0.2125 against 0.25. The title above follows the
    // same ratio with 0.85 against 1.
    EXPECT_FLOAT_EQ(ms->sun()->getScaleX(), 0.25f * 0.85f);
    EXPECT_FLOAT_EQ(ms->sun()->getScaleY(), 0.25f);
}

// Pairs each drop-shadow skeleton with the normal one loaded from the same file and compares the
// two. The file name is the only link between them, so it has to tell the three girls apart.
TEST_F(MainScreenTest, EachGirlStandsOverHerSilhouetteTwoRightAndFourUp) {
    open();
    std::vector<SkeletonNode*> all = skeletonsOf(*ms);
    std::vector<SkeletonNode*> shadows;
    std::copy_if(all.begin(), all.end(), std::back_inserter(shadows), [](SkeletonNode* s) { return s->getDropShadow(); });
    // Fatal on purpose: with an empty list the loop below would run no checks and the test would
    // pass.
    ASSERT_EQ(shadows.size(), 3u);
    for (SkeletonNode* shadow : shadows) {
        // Her figure: the same skeleton file, made right after the silhouette.
        auto figure = std::find_if(all.begin(), all.end(), [&](SkeletonNode* s) {
            return !s->getDropShadow() && s->data().name() == shadow->data().name();
        });
        // find_if returns the end iterator when nothing matches, so this has to come before the
        // iterator is dereferenced.
        ASSERT_NE(figure, all.end()) << shadow->data().name();
        SkeletonNode* girl = *figure;
        // The differences are silhouette minus figure: the silhouette sits at 2 more in x and 4
        // more in y than the girl who covers it.
        EXPECT_NEAR(shadow->getPositionX() - girl->getPositionX(), 2, 1e-3) << girl->data().name();
        EXPECT_NEAR(shadow->getPositionY() - girl->getPositionY(), 4, 1e-3) << girl->data().name();
        EXPECT_FLOAT_EQ(shadow->getScaleX(), girl->getScaleX());
        EXPECT_FLOAT_EQ(shadow->getScaleY(), girl->getScaleY());
        // The sign is taken from the girl herself, so this checks the size only: a vertical 0.25
        // needs 0.2125 or -0.2125. Which girl is mirrored is checked separately further down.
        EXPECT_FLOAT_EQ(girl->getScaleX(), girl->getScaleY() * 0.85f * (girl->getScaleX() < 0 ? -1 : 1));
        // Among siblings of equal z order the one that arrived earlier is drawn first, so the
        // silhouette has to be added before the girl or it would cover her.
        EXPECT_LT(shadow->arrivalOrder(), girl->arrivalOrder());
        EXPECT_EQ(girl->getLocalZOrder(), 1);
        // The same idles, so the silhouette keeps following her.
        EXPECT_EQ(shadow->getCurrentAnimationName(0), girl->getCurrentAnimationName(0));
    }
    // The dressed-up girl shows neither her patch nor her plaster, nor does her silhouette.
    size_t dressed = 0, tea = 0;
    for (SkeletonNode* s : all)
        if (skeletonFile(*s) == "main_Girl_DRESSUP") {
            ++dressed;
            // An alpha of 0 makes a slot's picture invisible while the slot stays in the skeleton.
            // The lookup is checked first, as a missing slot gives null.
            for (const char* slot : {"pato", "band_aid"}) {
                ASSERT_NE(s->findSlot(slot), nullptr);
                EXPECT_EQ(s->findSlot(slot)->color.a, 0) << slot;
            }
        }
    // The tea-party girl is the mirrored one.
    for (SkeletonNode* s : all) {
        if (skeletonFile(*s) == "tea_party_girl_1") {
            ++tea;
            EXPECT_LT(s->getScaleX(), 0);
        }
    }
    // Two of each: the figure and her silhouette. The counts also keep the loops above from
    // passing because no file name matched.
    EXPECT_EQ(dressed, 2u);
    EXPECT_EQ(tea, 2u);
}

// Brackets each timed step with a check shortly before and shortly after it: music volume around
// 0.5 s, input around 2 s, the showMore call around 2.5 s. Every step must also have happened just
// once, hence the exact counts.
TEST_F(MainScreenTest, TimedOperationsComeInTheirOrder) {
    open();
    auto* audio = h->audio();
    at(0.4);
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0);
    at(0.6);
    EXPECT_FLOAT_EQ(audio->musicVolume(), 1);
    EXPECT_EQ(timesPlayed(*h, MainScreen::kTitleVoice), 0u);
    at(1.1);
    EXPECT_EQ(timesPlayed(*h, MainScreen::kTitleVoice), 1u);
    // Playing the voice shuts its gate for 4 s. Spoken between 0.6 and 1.1 s, it leaves the gate
    // open again by 5.1 s, which the last line of this test confirms.
    EXPECT_FALSE(ms->titleVoiceOpen());

    at(1.9);
    EXPECT_FALSE(ms->isTouchEnabled());
    EXPECT_FALSE(ms->isKeypadEnabled());
    EXPECT_FALSE(ms->menu()->isEnabled());
    // The host is told about the title screen only when input comes on, so up to here no such call
    // may be recorded.
    EXPECT_TRUE(shelltest::callsOf(*h, "mainScreenTrue").empty());
    at(2.1);
    EXPECT_TRUE(ms->isTouchEnabled());
    EXPECT_TRUE(ms->isKeypadEnabled());
    EXPECT_TRUE(ms->menu()->isEnabled());
    EXPECT_EQ(shelltest::callsOf(*h, "mainScreenTrue").size(), 1u);
    // One of the three round buttons hops; play only rocks.
    size_t hopping = 0;
    for (int tag : {MainScreen::kLanguagesTag, MainScreen::kEffectsTag, MainScreen::kMusicTag})
        hopping += ms->button(tag)->getNumberOfRunningActions();
    EXPECT_EQ(hopping, 1u);

    at(2.4);
    EXPECT_TRUE(shelltest::callsOf(*h, "showMore").empty());
    at(2.6);
    EXPECT_EQ(shelltest::callsOf(*h, "showMore").size(), 1u);
    at(5.1);
    EXPECT_TRUE(ms->titleVoiceOpen());
}

TEST_F(MainScreenTest, WithMusicOffTheTuneStartsSilentAndTheButtonMakesItAudibleAtOnce) {
    open({1024, 768}, [] { music = 0; });
    auto* audio = h->audio();
    // Past both the moment when the volume would be raised and the end of the pan. The first shows
    // that the setting keeps the tune silent, the second lets the coming tap count.
    at(3.2);
    EXPECT_EQ(audio->currentMusic(), MainScreen::kMusic);
    // The tune runs at volume 0 instead of being stopped, so switching music on needs only a
    // volume change and is heard at once.
    EXPECT_TRUE(audio->musicPlaying());
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0);
    eng::MenuItemImage* button = ms->button(MainScreen::kMusicTag);
    EXPECT_EQ(button->getNormalImage()->getFileName(), MainScreen::kMusicOff);

    h->tap(onScreen(button));
    EXPECT_EQ(music, 1);
    EXPECT_FLOAT_EQ(audio->musicVolume(), 1);
    EXPECT_EQ(button->getNormalImage()->getFileName(), MainScreen::kMusicOn);
    // The picture for the pressed state has to change along with the normal one, or holding the
    // button would show the previous setting.
    EXPECT_EQ(button->getSelectedImage()->getFileName(), MainScreen::kMusicOn);
    EXPECT_EQ(timesPlayed(*h, SceneFrame::kOtherButton), 1u);

    h->advance(0.5);
    h->tap(onScreen(button));
    EXPECT_EQ(music, 0);
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0);
    EXPECT_EQ(button->getNormalImage()->getFileName(), MainScreen::kMusicOff);
}

TEST_F(MainScreenTest, EffectsButtonSwitchesEffectsAndSqueezes) {
    open();
    auto* audio = h->audio();
    at(3.2);
    eng::MenuItemImage* button = ms->button(MainScreen::kEffectsTag);
    h->tap(onScreen(button));
    EXPECT_EQ(effects, 0);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0);
    EXPECT_EQ(button->getNormalImage()->getFileName(), MainScreen::kEffectsOff);
    EXPECT_EQ(button->getSelectedImage()->getFileName(), MainScreen::kEffectsOff);
    // The squeeze is caught midway, at 0.15 s, and must be over at 0.5 s with the scale back at
    // exactly 1, so that repeated taps cannot shrink the button bit by bit.
    h->advance(0.15);
    EXPECT_LT(button->getScaleX(), 0.95f);
    h->advance(0.35);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);

    h->tap(onScreen(button));
    EXPECT_EQ(effects, 1);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 1);
    EXPECT_EQ(button->getNormalImage()->getFileName(), MainScreen::kEffectsOn);
}

// Input comes on near 2 s but the pan lasts to about 3 s. In between, taps do reach the screen,
// and it is the screen's own running action that makes it ignore them.
TEST_F(MainScreenTest, NothingReactsWhileTheScreenStillPans) {
    open();
    at(2.5);  // touch and buttons are on, the pan is not over
    ASSERT_TRUE(ms->isTouchEnabled());
    // Without a running pan the checks below would prove nothing, so this precondition is fatal.
    ASSERT_GT(ms->getNumberOfRunningActions(), 0u);
    h->tap(onScreen(ms->title()));
    h->tap(onScreen(ms->sun()));
    h->tap(onScreen(ms->button(MainScreen::kEffectsTag)));
    h->tap(onScreen(ms->button(MainScreen::kLanguagesTag)));
    // The single action is the bounce; a rock started by the tap would make it two. In the same
    // way a sun that had reacted would show a changed opacity.
    EXPECT_EQ(ms->title()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(ms->sun()->getOpacity(), 255);
    EXPECT_EQ(effects, 1);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(ms->getChildByTag(LanguageSelection::kTag), nullptr);
    EXPECT_EQ(timesPlayed(*h, SceneFrame::kOtherButton), 0u);
}

// Counting from the build and leaving out what the taps take: the tap at 5.2 s rocks until 7.2 and
// shuts the voice until 9.2. The tap at 5.9 is ignored, the one at 7.4 rocks silently until 9.4,
// and the one at 9.5 does both again.
TEST_F(MainScreenTest, TitleRocksOnEveryTapButSpeaksAtMostOncePerFourSeconds) {
    open();
    at(5.2);  // the voice of the build has had its 4 s
    ASSERT_TRUE(ms->titleVoiceOpen());
    eng::Sprite* title = ms->title();
    // Later counts are compared with this one because the build has already played the voice.
    const size_t voices = timesPlayed(*h, MainScreen::kTitleVoice);

    tapOn(title);
    EXPECT_EQ(timesPlayed(*h, MainScreen::kTitleVoice), voices + 1);
    EXPECT_EQ(title->getNumberOfRunningActions(), 2u);  // bounce and rock
    h->advance(0.2);
    EXPECT_LT(title->getRotation(), 0);

    // While it still rocks a tap does nothing at all.
    h->advance(0.5);
    tapOn(title);
    EXPECT_EQ(title->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(timesPlayed(*h, MainScreen::kTitleVoice), voices + 1);

    // Rock over (2 s): it rocks again, silently, since 4 s have not passed.
    h->advance(1.5);
    // The rock has to be over, leaving only the bounce, or the next tap would be dropped for
    // another reason than the one tested.
    ASSERT_EQ(title->getNumberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(title->getRotation(), 0);
    tapOn(title);
    EXPECT_EQ(title->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(timesPlayed(*h, MainScreen::kTitleVoice), voices + 1);

    // Past 4 s and past the second rock: the voice comes back.
    h->advance(2.1);
    ASSERT_EQ(title->getNumberOfRunningActions(), 1u);
    ASSERT_TRUE(ms->titleVoiceOpen());
    tapOn(title);
    EXPECT_EQ(timesPlayed(*h, MainScreen::kTitleVoice), voices + 2);
}

// The sun's opacity doubles as its busy mark: kBusy while it ignores taps, 255 when it is free.
// Code that changes the opacity for looks would therefore also change whether the sun can be
// tapped.
TEST_F(MainScreenTest, SunReactsOnceAndIgnoresTapsForItsBusyTime) {
    open();
    at(3.2);
    SkeletonNode* sun = ms->sun();
    ASSERT_NE(sun, nullptr);
    tapOn(sun);
    EXPECT_EQ(sun->getOpacity(), MainScreen::kBusy);
    // Either of two animations may be chosen, so both names are accepted, here and after the
    // second tap that counts.
    const std::string first = sun->getCurrentAnimationName(0);
    EXPECT_TRUE(first == "Tap1" || first == "Tap2") << first;

    // The tap animation is over and the sun idles, but it is still busy.
    h->advance(1.5);
    ASSERT_EQ(sun->getCurrentAnimationName(0), "Idle");
    tapOn(sun);
    EXPECT_EQ(sun->getCurrentAnimationName(0), "Idle");
    EXPECT_EQ(sun->getOpacity(), MainScreen::kBusy);

    // The busy time counts from the first tap, not from the ignored one.
    h->advance(1.6);
    EXPECT_EQ(sun->getOpacity(), 255);
    tapOn(sun);
    const std::string again = sun->getCurrentAnimationName(0);
    EXPECT_TRUE(again == "Tap1" || again == "Tap2") << again;
    EXPECT_EQ(sun->getOpacity(), MainScreen::kBusy);
}

TEST_F(MainScreenTest, PlayLocksEverythingAndLeavesForTheLevelScreenASecondLater) {
    open();
    at(3.2);
    // Drops the host calls made while the screen was being built, so that the counts below belong
    // to the tap on play.
    h->native().clearCalls();
    eng::MenuItemImage* play = ms->button(MainScreen::kPlayTag);
    tapOn(play);
    // The play button uses the same busy mark as the sun, and touch and keys go off together with
    // it.
    EXPECT_EQ(play->getOpacity(), MainScreen::kBusy);
    EXPECT_FALSE(ms->isTouchEnabled());
    EXPECT_FALSE(ms->isKeypadEnabled());
    EXPECT_EQ(timesPlayed(*h, MainScreen::kPlaySound), 1u);
    EXPECT_EQ(shelltest::callsOf(*h, "hideMore").size(), 1u);
    // Set as soon as one particle system at order 10000 lies within 0.01 of the expected spot.
    // Other particle systems, such as those in the sky, have a lower order and are passed over.
    bool sparkle = false;
    for (const auto& c : ms->getChildren())
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(c.get()); p && c->getLocalZOrder() == 10000)
            sparkle |= std::fabs(p->getPositionX() - 503.867004f) < 0.01f && std::fabs(p->getPositionY() - 975.199463f) < 0.01f;
    EXPECT_TRUE(sparkle);

    // Within the next second no button does anything, play included.
    h->tap(onScreen(ms->button(MainScreen::kEffectsTag)));
    h->tap(onScreen(ms->button(MainScreen::kMusicTag)));
    h->tap(onScreen(ms->button(MainScreen::kLanguagesTag)));
    tapOn(play);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(music, 1);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(ms->getChildByTag(LanguageSelection::kTag), nullptr);
    EXPECT_EQ(timesPlayed(*h, SceneFrame::kOtherButton), 0u);
    EXPECT_EQ(timesPlayed(*h, MainScreen::kPlaySound), 1u);
    // With the keypad off, the back key must not reach the host either, or the app could be asked
    // to close while it is leaving for the level screen.
    h->back();
    EXPECT_TRUE(shelltest::callsOf(*h, "getInstance").empty());

    // A round fade of 1 s to the level screen, once.
    h->advance(1.0);
    // During a fade the transition itself is the running scene, so the cast succeeds only if one
    // is under way. From here on the title screen is on its way out, and ms is no longer used.
    auto* fade = dynamic_cast<eng::Transition*>(h->runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->kind(), eng::Transition::Kind::RoundFade);
    h->advance(1.1);
    EXPECT_EQ(h->sceneName(), "LevelScreen");
}

// Follows the popup from opening to closing. The flag, the global pointer and the child of the
// layer have to agree at both ends, since other code may ask any one of them.
TEST_F(MainScreenTest, LanguagesButtonOpensThePopupAndTheBackKeyClosesIt) {
    open();
    at(3.2);
    h->native().clearCalls();
    tapOn(ms->button(MainScreen::kLanguagesTag));
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    EXPECT_EQ(shelltest::callsOf(*h, "hideMore").size(), 2u);  // the screen's and the popup's own
    EXPECT_EQ(timesPlayed(*h, SceneFrame::kOtherButton), 1u);
    eng::Node* popup = ms->getChildByTag(LanguageSelection::kTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, language1);
    EXPECT_NE(dynamic_cast<LanguageSelection*>(popup), nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), LanguageSelection::kZOrder);
    // The layer stands at y -768 after the pan, so a child at 768 appears at 768 - 768 = 0, the
    // corner of the screen.
    EXPECT_EQ(popup->getPosition(), eng::Vec2(0, 768));
    // The popup opens by growing from zero width, and 0.35 s later it has reached full size.
    EXPECT_FLOAT_EQ(popup->getScaleX(), 0);
    h->advance(0.35);
    EXPECT_FLOAT_EQ(popup->getScaleX(), 1);

    // The screen under the popup ignores the title and the buttons' actions.
    ms->ButtonAction(ms->button(MainScreen::kEffectsTag));
    EXPECT_EQ(effects, 1);
    // The popup's background takes real taps first, so the screen's own gate is tried
    // with a touch handed straight to it.
    h->advance(1.0);
    ASSERT_EQ(ms->title()->getNumberOfRunningActions(), 1u);
    const eng::Vec2 onTitle = onScreen(ms->title());
    // Touch takes a finger id and the same point twice, in UI and in world coordinates. The RefPtr
    // keeps the object alive while the raw pointer is handed to the layer.
    eng::RefPtr<eng::Touch> finger = eng::make<eng::Touch>(0, eng::Director::get().convertToUI(onTitle), onTitle);
    ms->onTouchesBegan({finger.get()});
    EXPECT_EQ(ms->title()->getNumberOfRunningActions(), 1u);

    h->native().clearCalls();
    h->back();
    // One press of the back key closes the popup and does nothing else: the global pointer is
    // cleared, the host hears that the title screen is in front again, and getInstance, the
    // question about leaving, is not called.
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(language1, nullptr);
    EXPECT_EQ(ms->getChildByTag(LanguageSelection::kTag), nullptr);
    EXPECT_EQ(shelltest::callsOf(*h, "mainScreenTrue").size(), 1u);
    EXPECT_EQ(shelltest::callsOf(*h, "showMore").size(), 1u);
    EXPECT_TRUE(shelltest::callsOf(*h, "getInstance").empty());
    EXPECT_EQ(h->sceneName(), "MainScreen");

    // Closed: the buttons work again.
    h->advance(0.5);
    tapOn(ms->button(MainScreen::kEffectsTag));
    EXPECT_EQ(effects, 0);
}

TEST_F(MainScreenTest, BackKeyWithoutThePopupHandsTheDecisionToTheHost) {
    // Created before open() so that it is already listening when the screen starts and the keys
    // are pressed.
    shelltest::LogCapture log;
    open();
    at(1.5);
    h->back();  // not on yet
    EXPECT_TRUE(shelltest::callsOf(*h, "getInstance").empty());
    at(2.2);
    h->back();
    const auto calls = shelltest::callsOf(*h, "getInstance");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].classPath, "com/korvell/pemblewick/Pemblewick");
    // A JNI descriptor: no arguments, and an object of the named class as the result. It must name
    // the same class as the path above, or Java would not find the method.
    EXPECT_EQ(calls[0].signature, "()Lcom/korvell/pemblewick/Pemblewick;");
    EXPECT_TRUE(log.has("Back Key Click"));
    h->advance(0.5);
    EXPECT_EQ(h->sceneName(), "MainScreen");
    EXPECT_EQ(shelltest::callsOf(*h, "getInstance").size(), 1u) << "no second call after the press";

    // Headless nobody closes the app: every further press asks again, exactly once each, and
    // the title screen stays as it was.
    for (size_t press = 2; press <= 4; ++press) {
        h->back();
        h->advance(0.2);
        EXPECT_EQ(shelltest::callsOf(*h, "getInstance").size(), press);
    }
    EXPECT_EQ(h->sceneName(), "MainScreen");
    EXPECT_FALSE(isMultiLanguagePopupOpen);
}

TEST_F(MainScreenTest, CloudsAndBirdsStartWhereListedAndCrossTheSky) {
    open();
    // The two made at the build.
    auto firstOf = [](eng::Node* batch) -> eng::Node* {
        // Asking for the front child of an empty list is undefined, so the count is tested first.
        // A cloud may be in either batch, hence the second try below.
        return batch->getChildrenCount() ? batch->getChildren().front().get() : nullptr;
    };
    eng::Node* cloud = firstOf(ms->cloudBatch(0));
    if (!cloud) cloud = firstOf(ms->cloudBatch(1));
    ASSERT_NE(cloud, nullptr);
    // Just one cloud over both batches together: the next ones come later, at their own interval.
    EXPECT_EQ(ms->cloudBatch(0)->getChildrenCount() + ms->cloudBatch(1)->getChildrenCount(), 1u);
    eng::Node* bird = nullptr;
    for (const auto& c : ms->getChildren())
        if (c->getName() == MainScreen::kBirdName) bird = c.get();
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(birdsOn(*ms), 1u);
    EXPECT_FLOAT_EQ(cloud->getPositionX(), -350);
    const float cloudY = cloud->getPositionY();
    EXPECT_GE(cloudY, 1000);
    EXPECT_LE(cloudY, 1200);
    EXPECT_FLOAT_EQ(bird->getPositionX(), 1300);
    const float birdY = bird->getPositionY();
    EXPECT_GE(birdY, 900);
    EXPECT_LE(birdY, 1300);
    EXPECT_LT(bird->getScaleX(), 0);  // flies right to left, facing its way
    EXPECT_EQ(bird->getLocalZOrder(), 1);
    auto* flyer = dynamic_cast<SkeletonNode*>(bird);
    ASSERT_NE(flyer, nullptr);
    EXPECT_FLOAT_EQ(flyer->getScaleX(), -0.55f);
    EXPECT_FLOAT_EQ(flyer->getScaleY(), 0.55f);
    EXPECT_EQ(flyer->getCurrentAnimationName(0), "Fly");
    EXPECT_EQ(flyer->state().queuedCount(0), 100u);

    // A cloud is still on its way before 15 s, a bird before 10 s.
    at(9.5);
    EXPECT_LT(cloud->getPositionX(), 1300);
    EXPECT_GT(bird->getPositionX(), -500);

}

TEST_F(MainScreenTest, CloudsAndBirdsAreRemovedOnlyOnceTheyHaveCrossedTheScreen) {
    open();
    // The two made at the build; held so that their last position can be read after removal.
    auto firstOf = [](eng::Node* batch) -> eng::RefPtr<eng::Node> {
        // Returns a RefPtr, unlike the helper of the same name in the test before, as these nodes
        // must outlive their removal from the scene.
        return batch->getChildrenCount() ? batch->getChildren().front().get() : nullptr;
    };
    eng::RefPtr<eng::Node> cloud = firstOf(ms->cloudBatch(0));
    if (!cloud) cloud = firstOf(ms->cloudBatch(1));
    ASSERT_TRUE(cloud);
    eng::RefPtr<eng::Node> bird;
    for (const auto& c : ms->getChildren())
        if (c->getName() == MainScreen::kBirdName) bird = c.get();
    ASSERT_TRUE(bird);
    EXPECT_FLOAT_EQ(cloud->getPositionX(), -350);
    EXPECT_FLOAT_EQ(bird->getPositionX(), 1300);
    EXPECT_LT(bird->getScaleX(), 0);  // flies right to left, facing its way

    size_t mostClouds = 0, mostBirds = 0;
    float cloudLastX = 0, birdLastX = 0;
    // 60 frames a second for 120 s, long enough for the numbers of clouds and birds to level off.
    for (int frame = 0; frame < 60 * 120; ++frame) {
        // Read before the frame runs and only while the node has a parent, so what remains at the
        // end is the position just before the frame that removed it.
        if (cloud->getParent()) cloudLastX = cloud->getPositionX();
        if (bird->getParent()) birdLastX = bird->getPositionX();
        h->frame();
        mostClouds = std::max(mostClouds, ms->cloudBatch(0)->getChildrenCount() + ms->cloudBatch(1)->getChildrenCount());
        mostBirds = std::max(mostBirds, birdsOn(*ms));
    }
    EXPECT_EQ(cloud->getParent(), nullptr);
    EXPECT_EQ(bird->getParent(), nullptr);
    // Removed in the frame it arrives: the last position seen is at most one frame's step short
    // (a cloud covers 1650 points in at least 15 s, a bird 1800 in at least 10 s).
    EXPECT_NEAR(cloudLastX, 1300, 1650.0 / (15 * 60) + 0.01);
    // At its fastest a bird moves 1800 / 600 = 3 points a frame and a cloud 1650 / 900, about
    // 1.83, which is as far short of the end as the last reading may be.
    EXPECT_NEAR(birdLastX, -500, 1800.0 / (10 * 60) + 0.01);
    // A cloud lives at most 18 s and one comes every 3 s; a bird at most 12 s, one every 4 s.
    EXPECT_LE(mostClouds, 7u);
    // With a crossing of at least 15 s and a new cloud every 3 s, 15 / 3 = 5 overlap. The upper
    // limit is 18 / 3 = 6 plus one that arrives just as another leaves. Birds follow the same sum
    // with 10 to 12 s and 4 s.
    EXPECT_GE(mostClouds, 5u);
    EXPECT_LE(mostBirds, 4u);
    EXPECT_GE(mostBirds, 3u);
}

TEST_F(MainScreenTest, SceneryAndCharactersStandWhereListed) {
    open();
    // Gives the first direct child showing that picture, or null. Sprites inside the cloud batches
    // are not direct children and are not searched.
    auto sprite = [&](const std::string& picture) -> eng::Sprite* {
        for (const auto& c : ms->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->getFileName() == picture) return s;
        return nullptr;
    };
    const struct {
        const char* picture;
        double x, y;
        int z;
        float scale;
        bool bottomAnchored;
    } pictures[] = {
        {"MS_Bg.png", 512, 768, 0, 1, false},
        {"Mainscreen_bg2.png", 512, 768, 0, 1, false},
        {"Mainscreen_tree1.png", 991.250183, 495.706146, 0, 1, true},
        {"Mainscreen_tree2.png", 37.775806, 486.708038, 0, 1, true},
        {"Mainscreen_tree3.png", 204.443314, 530.644714, 0, 1, true},
        {"Mainscreen_tree4.png", 337.226105, 529.671936, 0, 1, true},
        {"Mainscreen_tree5.png", 807.559204, 589.578186, 0, 1, true},
        {"Mainscreen_tree6.png", 446.986694, 583.579468, 0, 1, true},
        {"Mainscreen_tree7.png", 752.597839, 440.825836, 0, 1, true},
        {"Mainscreen_tree8.png", 644.782776, 457.768219, 0, 1, true},
        {"Mainscreen_tree9.png", 677.694763, 533.644104, 0, 1, true},
        {"Mainscreen_tree10.png", 414.236847, 374.920837, 0, 1, true},
        {"Mainscreen_tree11.png", 755.516174, 525.699829, 0, 1, true},
        {"Mainscreen_tree12.png", 529.023438, 415.858124, 0, 1, true},
        {"Mainscreen_Bus.png", 548.965149, 616.491455, 0, 1, false},
        {"Canvass.png", 748.706787, 266.132996, 0, 1, false},
        {"Book.png", 564.043091, 136.349594, 1, 0.9f, false},
        {"Mainscreen_Plane1.png", 902.404053, 1443.424927, 2, 1, false},
        {"Mainscreen_Plane2.png", 121.595947, 1222.768799, 2, 1, false},
    };
    for (const auto& p : pictures) {
        eng::Sprite* s = sprite(p.picture);
        ASSERT_NE(s, nullptr) << p.picture;
        // The table holds doubles, so each is narrowed to float before it is compared with the
        // float that the node stores.
        EXPECT_FLOAT_EQ(s->getPositionX(), static_cast<float>(p.x)) << p.picture;
        EXPECT_FLOAT_EQ(s->getPositionY(), static_cast<float>(p.y)) << p.picture;
        EXPECT_EQ(s->getLocalZOrder(), p.z) << p.picture;
        EXPECT_FLOAT_EQ(s->getScaleX(), p.scale) << p.picture;
        EXPECT_FLOAT_EQ(s->getScaleY(), p.scale) << p.picture;
        EXPECT_EQ(s->getAnchorPoint(), p.bottomAnchored ? eng::Vec2(0.5f, 0) : eng::Vec2(0.5f, 0.5f)) << p.picture;
    }
    // The trees sway forever, first towards -2 degrees over 1.2 to 1.5 s: 1.1 s in, each has
    // turned between 1.1 / 1.5 and 1.1 / 1.2 of the way.
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(sprite("Mainscreen_tree" + std::to_string(i) + ".png")->getNumberOfRunningActions(), 1u);
    h->advance(1.1);
    for (int i = 1; i <= 12; ++i) {
        // The pointer is used unchecked because the table above has already required all twelve
        // trees. At 1.1 s the slowest sway has reached 2 * 1.1 / 1.5 = 1.47 degrees and the
        // quickest 2 * 1.1 / 1.2 = 1.83, so the limits of 1.4 and 1.9 leave a small margin.
        const float r = sprite("Mainscreen_tree" + std::to_string(i) + ".png")->getRotation();
        EXPECT_LT(r, -1.4f) << "tree " << i;
        EXPECT_GT(r, -1.9f) << "tree " << i;
    }

    // Two sky particle systems, and the two cloud batches at order 1.
    std::vector<eng::Vec2> sky;
    for (const auto& c : ms->getChildren())
        if (dynamic_cast<eng::ParticleSystem*>(c.get()) && c->getLocalZOrder() == 0) sky.push_back(c->getPosition());
    // Comparing whole vectors checks the number, the places and the order in which the two systems
    // were added.
    EXPECT_EQ(sky, (std::vector<eng::Vec2>{{512, 1300}, {512, 900}}));
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_NE(ms->cloudBatch(i), nullptr);
        EXPECT_EQ(ms->cloudBatch(i)->getLocalZOrder(), 1);
        EXPECT_EQ(ms->cloudBatch(i)->getPosition(), eng::Vec2(0, 0));
    }

    // The girls, the balloon boy and the sun: place, order, size (a little narrower than tall)
    // and their idles.
    const struct {
        const char* name;
        double x, y;
        int z;
        float scale;  // vertical; the horizontal one is 85 % of it, negative when mirrored
        bool mirrored;
        size_t queued;
    } figures[] = {
        {"girl_1", 921.373047, 12.564915, 1, 0.4f, false, 1000},
        {"main_Girl_DRESSUP", 338.360992, 94.439522, 1, 0.6f, false, 1000},
        {"tea_party_girl_1", 695.853088, 48.47625, 1, 0.25f, true, 1000},
        {"Boy_Balloon", 113.65168, 274.077271, 15, 1.0f, false, 0},
        {"sun", 897.378113, 932.31665, 2, 0.25f, false, 0},
    };
    for (const auto& f : figures) {
        SkeletonNode* node = nullptr;
        for (SkeletonNode* s : skeletonsOf(*ms))
            if (skeletonFile(*s) == f.name && !s->getDropShadow()) node = s;
        ASSERT_NE(node, nullptr) << f.name;
        EXPECT_FLOAT_EQ(node->getPositionX(), static_cast<float>(f.x)) << f.name;
        EXPECT_FLOAT_EQ(node->getPositionY(), static_cast<float>(f.y)) << f.name;
        EXPECT_EQ(node->getLocalZOrder(), f.z) << f.name;
        EXPECT_FLOAT_EQ(node->getScaleY(), f.scale) << f.name;
        EXPECT_FLOAT_EQ(node->getScaleX(), f.scale * 0.85f * (f.mirrored ? -1 : 1)) << f.name;
        // A 0 in the table means that the queue is not checked for this figure, not that it has to
        // be empty.
        if (f.queued) {
            EXPECT_EQ(node->state().queuedCount(0), f.queued) << f.name;
        }
    }

    // The balloon boy leaves 5.5 s after the build.
    SkeletonNode* boy = nullptr;
    // The boy is hidden at his time, not looked up again, so the pointer found here serves for
    // both checks.
    for (SkeletonNode* s : skeletonsOf(*ms))
        if (skeletonFile(*s) == "Boy_Balloon") boy = s;
    ASSERT_NE(boy, nullptr);
    at(5.4);
    EXPECT_TRUE(boy->isVisible());
    at(5.6);
    EXPECT_FALSE(boy->isVisible());
}

// In this window the layer rests 44 points to the right. The two buttons in the left corner move
// 40 points the other way, 54 to 14 and 147 to 107, and shrink to 0.9, while the music button
// keeps its place and size.
TEST_F(MainScreenTest, TallNarrowScreenShiftsTheLayerAndTheCornerButtons) {
    open({1136, 640});
    ASSERT_TRUE(isIphone5);
    at(3.2);
    EXPECT_FLOAT_EQ(ms->getPositionX(), 44);
    EXPECT_FLOAT_EQ(ms->getPositionY(), -768);
    EXPECT_FLOAT_EQ(ms->button(MainScreen::kLanguagesTag)->getPositionX(), 14);
    EXPECT_FLOAT_EQ(ms->button(MainScreen::kEffectsTag)->getPositionX(), 107);
    EXPECT_FLOAT_EQ(ms->button(MainScreen::kLanguagesTag)->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(ms->button(MainScreen::kMusicTag)->getPositionX(), 717);
    EXPECT_FLOAT_EQ(ms->button(MainScreen::kMusicTag)->getScaleX(), 1.0f);

    tapOn(ms->button(MainScreen::kLanguagesTag));
    eng::Node* popup = ms->getChildByTag(LanguageSelection::kTag);
    ASSERT_NE(popup, nullptr);
    // The x of -44 cancels the layer's shift of 44, just as 768 cancels its -768, so the popup
    // still starts at the corner of the screen.
    EXPECT_EQ(popup->getPosition(), eng::Vec2(-44, 768));
}

}  // namespace
