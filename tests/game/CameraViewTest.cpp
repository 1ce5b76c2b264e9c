#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/render/ImageIO.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/menus/CameraView.h"
#include "game/shell/Globals.h"
#include "tests/game/CameraTestScene.h"
#include "tests/game/CaptureTestKit.h"
#include "tests/game/ShellTestKit.h"

namespace fs = std::filesystem;
using capturetest::pixelAt;
using cameratest::CameraTestScene;

namespace {

constexpr const char* kVoices[] = {"wow what a great picture.mp3", "wow thats nice.mp3", "thats nice.mp3"};
constexpr double kCapture = 1.5;

struct CameraViewTest : ::testing::Test {
    eng::Harness h{shelltest::options()};
    eng::RefPtr<CameraTestScene> scene;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        cameratest::writeFixturePictures(fs::path(h.dataDir()) / "camera_fixture");
        Running_View = 1;
        count_photo = 0;
        photo_clecked = false;
        isCameraOpen = false;
        scene = CameraTestScene::create();
        ASSERT_TRUE(scene);
        eng::RefPtr<eng::Scene> s = eng::Scene::create();
        s->addChild(scene.get());
        eng::Director::get().replaceScene(s.get());
        h.frame();
        h.audio()->clear();
        h.native().clearCalls();
    }
    void TearDown() override {
        isCameraOpen = false;
        isIphone = isIphone5 = false;
    }

    // Opens the overlay and lets the framed photo be saved.
    CameraView* photograph() {
        CameraView* v = scene->openCamera();
        EXPECT_NE(v, nullptr);
        h.advance(kCapture + 0.1);
        return v;
    }
    void closeOverlay() { h.tap(cameratest::kClosePlace); }

    fs::path file(const std::string& name) const { return fs::path(h.dataDir()) / name; }
    eng::Image png(const std::string& name) const {
        eng::Image img;
        eng::loadPng(file(name).string(), img);
        return img;
    }

    std::vector<std::string> gallery() const {
        std::vector<std::string> out;
        for (const auto& c : shelltest::callsOf(h, "SaveImageToGallery"))
            out.push_back(c.args.empty() || !std::holds_alternative<std::string>(c.args.front())
                              ? "" : std::get<std::string>(c.args.front()));
        return out;
    }
    bool played(const std::string& sound) const {
        auto p = h.audio()->played();
        return std::find(p.begin(), p.end(), sound) != p.end();
    }

    // A swipe of the strip: down, then moves along the way, then up.
    void swipe(eng::Vec2 from, eng::Vec2 to) { h.drag(from, to, 0.2); }
};

TEST_F(CameraViewTest, HospitalPhotosAreNumberedAndEarlierOnesLieInTheStrip) {
    shelltest::LogCapture log;
    CameraView* first = photograph();
    EXPECT_EQ(count_photo, 1);
    EXPECT_TRUE(first->earlierPhotos().empty());
    EXPECT_TRUE(fs::exists(file("Image_Save1.png")));
    EXPECT_EQ(first->lastSavedPath(), file("Image_Save1.png").string());
    EXPECT_TRUE(log.has("Image Captured Successfully " + file("Image_Save1.png").string()));
    EXPECT_TRUE(log.has("countPhoto===1"));
    EXPECT_EQ(gallery(), std::vector<std::string>{"Image_Save1.png"});

    closeOverlay();
    h.frame();
    EXPECT_EQ(scene->overlay(), nullptr);
    EXPECT_TRUE(photo_clecked);

    CameraView* second = photograph();
    EXPECT_EQ(count_photo, 2);
    ASSERT_EQ(second->earlierPhotos().size(), 1u);
    eng::Sprite* earlier = second->earlierPhotos().front().get();
    EXPECT_EQ(earlier->getParent(), second->strip());
    EXPECT_FLOAT_EQ(earlier->getPositionX(), -200);
    EXPECT_FLOAT_EQ(earlier->getPositionY(), 384);
    EXPECT_EQ(earlier->getLocalZOrder(), 500);
    EXPECT_EQ(earlier->getFileName(), file("Image_Save1.png").string());
    EXPECT_EQ(earlier->getContentSize(), eng::Size(1024, 768));
    EXPECT_TRUE(fs::exists(file("Image_Save2.png")));
    EXPECT_TRUE(log.has("countPhoto===2"));
    EXPECT_EQ(gallery(), (std::vector<std::string>{"Image_Save1.png", "Image_Save2.png"}));
}

TEST_F(CameraViewTest, EarlierPhotosShowOnlyAfterAnOverlayWasClosed) {
    // Two photos from an earlier visit whose overlays were never closed.
    count_photo = 2;
    for (int closed : {0, 1}) {
        SCOPED_TRACE(closed);
        photo_clecked = closed == 1;
        CameraView* v = photograph();
        const int number = count_photo;
        EXPECT_EQ(number, closed ? 4 : 3);
        if (!closed) {
            EXPECT_TRUE(v->earlierPhotos().empty());
        } else {
            // All three earlier photos, every 712 points to the left.
            ASSERT_EQ(v->earlierPhotos().size(), 3u);
            for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(v->earlierPhotos()[size_t(i) - 1]->getPositionX(), 512 - 712.0f * i);
            // Numbers 1 and 2 were never written: they come back as empty pictures, logged;
            // number 3 is the photo just taken in the first round, read once it comes near the
            // screen.
            EXPECT_EQ(v->earlierPhotos()[0]->getContentSize(), eng::Size(0, 0));
            EXPECT_EQ(v->earlierPhotos()[2]->getTexture(), nullptr);
            for (int i = 0; i < 3; ++i) swipe({10, 400}, {1010, 400});
            ASSERT_FLOAT_EQ(v->strip()->getPositionX(), 732 * 3);
            EXPECT_EQ(v->earlierPhotos()[2]->getContentSize(), eng::Size(1024, 768));
            EXPECT_EQ(v->earlierPhotos()[2]->getFileName(), file("Image_Save3.png").string());
        }
        EXPECT_TRUE(fs::exists(file(CameraView::photoFileName(number))));
        v->removeFromParent();
        h.frame();
    }
}

// Pixel memory of every distinct picture the running scene's nodes hold.
size_t heldPictureBytes() {
    std::vector<const eng::Texture*> seen;
    size_t bytes = 0;
    auto add = [&](const eng::Texture* t) {
        if (!t || std::find(seen.begin(), seen.end(), t) != seen.end()) return;
        seen.push_back(t);
        bytes += static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()) * 4;
    };
    std::vector<const eng::Node*> todo{eng::Director::get().getRunningScene()};
    while (!todo.empty()) {
        const eng::Node* n = todo.back();
        todo.pop_back();
        if (auto* sprite = dynamic_cast<const eng::Sprite*>(n)) add(sprite->getTexture());
        if (auto* target = dynamic_cast<const eng::RenderTexture*>(n)) add(target->getTexture());
        for (const auto& child : n->getChildren()) todo.push_back(child.get());
    }
    return bytes;
}

// Photo after photo, the overlay holds the same pictures: only the earlier photos near the
// screen are read, and swiping through them all lets each go again once it has passed.
TEST_F(CameraViewTest, MemoryStaysFlatHoweverManyPhotosAreTaken) {
    std::vector<size_t> held;
    for (int photo = 1; photo <= 12; ++photo) {
        CameraView* v = photograph();
        ASSERT_EQ(count_photo, photo);
        ASSERT_EQ(v->earlierPhotos().size(), static_cast<size_t>(photo - 1));
        held.push_back(heldPictureBytes());
        EXPECT_LE(v->earlierPhotoPictures().picturesHeld(), 2u) << photo;
        closeOverlay();
        h.frame();
        ASSERT_EQ(scene->overlay(), nullptr);
    }
    // From the third photo on there are always two earlier photos near the screen.
    for (size_t i = 3; i < held.size(); ++i) EXPECT_EQ(held[i], held[2]) << "photo " << i + 1;
    EXPECT_LE(held[11], held[0] + 2 * 1024 * 768 * 4);

    // Swiping to the far end of a long strip never holds more than the screen's worth.
    CameraView* v = photograph();
    size_t most = 0;
    for (int i = 0; i < 12; ++i) {
        swipe({10, 400}, {1010, 400});
        most = std::max(most, v->earlierPhotoPictures().picturesHeld());
    }
    ASSERT_FLOAT_EQ(v->strip()->getPositionX(), 732 * 12);
    EXPECT_LE(most, 5u);
    EXPECT_GE(most, 1u);
    // The oldest photo is on screen now; the newest ones were let go.
    EXPECT_NE(v->earlierPhotos()[11]->getTexture(), nullptr);
    EXPECT_EQ(v->earlierPhotos()[0]->getTexture(), nullptr);
    EXPECT_LE(heldPictureBytes(), held[2] + 3 * 1024 * 768 * 4);
}

TEST_F(CameraViewTest, OutsideTheHospitalTheCountStaysAndThereIsNoCloseButton) {
    struct Case { int view; int count; bool clicked; const char* saved; };
    const Case cases[] = {
        {4, 0, false, "Image_Save0.png"},  // lunch box before any Hospital photo
        {4, 2, true, "Image_Save2.png"},   // replaces the last Hospital photo's file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        Running_View = c.view;
        count_photo = c.count;
        photo_clecked = c.clicked;
        h.native().clearCalls();
        CameraView* v = photograph();
        EXPECT_EQ(count_photo, c.count);
        EXPECT_TRUE(v->earlierPhotos().empty());
        EXPECT_EQ(v->closeButton(), nullptr);
        EXPECT_TRUE(fs::exists(file(c.saved)));
        EXPECT_EQ(gallery(), std::vector<std::string>{c.saved});

        // No close button and no swiping here: a tap where the close button would be and a
        // drag leave the overlay as it is.
        closeOverlay();
        swipe({300, 400}, {700, 400});
        EXPECT_EQ(scene->overlay(), v);
        EXPECT_TRUE(isCameraOpen);
        EXPECT_FLOAT_EQ(v->strip()->getPositionX(), 0);
        EXPECT_EQ(scene->button->getOpacity(), 254);
        v->removeFromParent();
        h.frame();
    }
}

TEST_F(CameraViewTest, TheStripSwipesOnlyWithinTheEarlierPhotos) {
    // Each case is one or two swipes, from x to x + dx, at mid height.
    struct Swipe { float x, dx; };
    struct Case { int earlier; std::vector<Swipe> swipes; float expected; };
    const Case cases[] = {
        {0, {{100, 900}}, 0},               // count_photo 1: no earlier photo, no swipe at all
        {0, {{600, -300}}, 0},
        {2, {{300, 600}}, 600},             // count_photo 3: follows the finger
        {2, {{10, 1000}, {100, 600}}, 1464},  // ...up to 732 x 2
        {2, {{600, -300}}, 0},              // never to the left
        {2, {{400, 40}}, 40},               // past the threshold it follows exactly
        {2, {{400, 9}}, 0},                 // under the threshold it does not move
        {2, {{400, -9}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.earlier << " " << c.swipes.front().dx);
        count_photo = c.earlier;
        CameraView* v = photograph();
        ASSERT_EQ(count_photo, c.earlier + 1);
        for (const Swipe& s : c.swipes) swipe({s.x, 400}, {s.x + s.dx, 400});
        EXPECT_FLOAT_EQ(v->strip()->getPositionX(), c.expected);
        v->removeFromParent();
        h.frame();
    }
}

TEST_F(CameraViewTest, TheStripStaysUnderTheFingerOnAMovedSceneLayer) {
    // The scene layer sits moved by a screen-class offset, as on tall narrow screens: the
    // finger's layer-space x is 44 short of its drawing x, and the grab offset is taken in
    // drawing coordinates, so the strip must follow the drawing x too.
    scene->setPositionX(44);
    count_photo = 2;
    CameraView* v = photograph();
    swipe({300, 400}, {600, 400});
    EXPECT_FLOAT_EQ(v->strip()->getPositionX(), 300);
    swipe({700, 400}, {650, 400});
    EXPECT_FLOAT_EQ(v->strip()->getPositionX(), 250);
}

TEST_F(CameraViewTest, SwipingBackAndTheThresholdAlongOneTouch) {
    shelltest::LogCapture log;
    count_photo = 2;
    CameraView* v = photograph();
    swipe({300, 400}, {900, 400});
    EXPECT_FLOAT_EQ(v->strip()->getPositionX(), 600);
    EXPECT_TRUE(log.has("ccp(POSX*900,POSY*400)"));
    // The next touch starts left of the moved strip and still takes it back.
    swipe({800, 400}, {400, 400});
    EXPECT_FLOAT_EQ(v->strip()->getPositionX(), 200);

    // Small wobbles do not count; once 10 points are passed the strip jumps to the finger.
    h.down({500, 400});
    h.frame();
    for (float dx : {3.0f, 9.0f, -9.0f, 5.0f}) {
        h.move({500 + dx, 400});
        h.frame();
        EXPECT_FLOAT_EQ(v->strip()->getPositionX(), 200) << dx;
        EXPECT_FALSE(v->isSwiping());
    }
    h.move({510, 400});
    h.frame();
    EXPECT_TRUE(v->isSwiping());
    EXPECT_FLOAT_EQ(v->strip()->getPositionX(), 210);
    // Once a swipe, always a swipe until the finger lifts.
    h.move({505, 400});
    h.frame();
    EXPECT_FLOAT_EQ(v->strip()->getPositionX(), 205);
    h.up({505, 400});
    h.frame();
    EXPECT_FALSE(v->isSwiping());
}

TEST_F(CameraViewTest, TheSnapshotIsUnsqueezedAndHoldsNeitherOverlayNorHiddenControls) {
    shelltest::LogCapture log;
    scene->setScaleY(0.8f);
    CameraView* v = scene->openCamera();
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.8f);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(scene->control->isVisible());
    EXPECT_TRUE(log.has("Image Captured Successfully " + file("Image_Save.png").string()));

    eng::Image shot = png("Image_Save.png");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // Full height: a squeeze would leave the top and bottom rows empty.
    for (int x : {0, 512, 1023}) {
        EXPECT_EQ(pixelAt(shot, x, 767), cameratest::kUpper) << x;
        EXPECT_EQ(pixelAt(shot, x, 384), cameratest::kUpper) << x;
        EXPECT_EQ(pixelAt(shot, x, 383), cameratest::kLower) << x;
        EXPECT_EQ(pixelAt(shot, x, 0), cameratest::kLower) << x;
    }
    // The hidden control is not in it; the camera button, which stays shown (at opacity 254,
    // so a shade off its picture), is.
    EXPECT_EQ(pixelAt(shot, 150, 150), cameratest::kLower);
    EXPECT_TRUE(cameratest::near(pixelAt(shot, 800, 720), cameratest::kButton))
        << std::hex << pixelAt(shot, 800, 720);
    // Nothing of the overlay (background, frames, flash) anywhere else.
    uint32_t foreign = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const bool onButton = x >= 755 && x < 845 && y >= 685 && y < 755;
            const uint32_t p = pixelAt(shot, x, y);
            if (!onButton && p != cameratest::kUpper && p != cameratest::kLower) ++foreign;
        }
    EXPECT_EQ(foreign, 0u);

    // The snapshot sits in the first frame, read from the new file.
    eng::Sprite* snap = v->snapshot();
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->getParent(), v->firstFrame());
    EXPECT_EQ(snap->getFileName(), file("Image_Save.png").string());
    EXPECT_EQ(snap->getPosition(), eng::Vec2(372, 250));
    EXPECT_FLOAT_EQ(snap->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(snap->getScaleY(), 0.6f);

    // The framed photo shows the snapshot through the second frame's window.
    h.advance(kCapture + 0.1);
    eng::Image photo = png("Image_Save1.png");
    ASSERT_EQ(photo.width, 1024);
    ASSERT_EQ(photo.height, 768);
    // A scene point p lands at the frame's lower-left corner + (372, 250) + 0.6 (p - centre),
    // whatever the frame picture's size.
    eng::Sprite* frame = v->firstFrame();
    const eng::Vec2 corner = frame->getPosition() -
                             eng::Vec2(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
    auto where = [&](float x, float y) { return corner + eng::Vec2(372 + (x - 512) * 0.6f, 250 + (y - 384) * 0.6f); };
    const eng::Vec2 upper = where(512, 600), lower = where(512, 150);
    EXPECT_EQ(pixelAt(photo, int(upper.x), int(upper.y)), cameratest::kUpper);
    EXPECT_EQ(pixelAt(photo, int(lower.x), int(lower.y)), cameratest::kLower);
}

TEST_F(CameraViewTest, ASnapshotTakenTwiceInARunComesFromTheNewFile) {
    photograph();
    closeOverlay();
    h.frame();
    ASSERT_EQ(scene->overlay(), nullptr);
    // The scene changes colour; the second snapshot must show it, not the cached first file.
    scene->picture->setVisible(false);
    CameraView* second = scene->openCamera();
    ASSERT_NE(second, nullptr);
    eng::Sprite* snap = second->snapshot();
    ASSERT_NE(snap, nullptr);
    ASSERT_NE(snap->getTexture(), nullptr);
    EXPECT_EQ(pixelAt(snap->getTexture()->image(), 512, 450), 0u);
    EXPECT_EQ(pixelAt(png("Image_Save.png"), 512, 450), 0u);
}

TEST_F(CameraViewTest, SnapshotPlaceOnIphoneClassScreens) {
    struct Case { bool iphone, iphone5; eng::Vec2 place; float scale; };
    const Case cases[] = {
        {false, false, {372, 250}, 0.6f},
        {true, false, {368, 284}, 1.25f},
        {false, true, {368, 284}, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iphone << c.iphone5);
        isIphone = c.iphone;
        isIphone5 = c.iphone5;
        CameraView* v = scene->openCamera();
        ASSERT_NE(v, nullptr);
        ASSERT_NE(v->snapshot(), nullptr);
        EXPECT_EQ(v->snapshot()->getPosition(), c.place);
        EXPECT_FLOAT_EQ(v->snapshot()->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(v->snapshot()->getScaleY(), c.scale);
        v->removeFromParent();
        h.frame();
    }
}

TEST_F(CameraViewTest, TakePhotoFlashesTurnsTheFramesAndCapturesAfterOneAndAHalfSeconds) {
    CameraView* v = scene->openCamera();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(played("camera click.mp3"));
    EXPECT_EQ(v->secondFrame()->getLocalZOrder(), 5);
    EXPECT_FLOAT_EQ(v->secondFrame()->getScaleY(), 1.1f);
    EXPECT_EQ(v->flash()->getLocalZOrder(), 100);

    // The flash blinks within 0.2 s and ends hidden.
    bool shown = false;
    for (int i = 0; i < 12; ++i) {
        h.frame();
        shown = shown || v->flash()->isVisible();
    }
    EXPECT_TRUE(shown);
    h.advance(0.2);
    EXPECT_FALSE(v->flash()->isVisible());

    // Both frames turn once, over 0.5 s (0.4 s have gone by).
    EXPECT_GT(v->firstFrame()->getRotation(), 0);
    EXPECT_LT(v->firstFrame()->getRotation(), 360);
    h.advance(0.5);
    EXPECT_FLOAT_EQ(v->firstFrame()->getRotation(), 360);
    EXPECT_FLOAT_EQ(v->secondFrame()->getRotation(), 360);

    // Not yet at 1.4 s: no photo, no voice.
    h.advance(0.5);
    EXPECT_FALSE(fs::exists(file("Image_Save1.png")));
    EXPECT_EQ(v->savedPhoto(), nullptr);

    // The voice is chosen by r mod 3 from the random number drawn when the capture runs.
    eng::Random next = eng::Director::get().random();
    const std::string voice = kVoices[next.next32() % 3];
    h.advance(0.2);
    ASSERT_NE(v->savedPhoto(), nullptr);
    EXPECT_TRUE(played(voice)) << voice;

    eng::Sprite* saved = v->savedPhoto();
    EXPECT_EQ(saved->getParent(), v->strip());
    EXPECT_EQ(saved->getLocalZOrder(), 1000);
    EXPECT_FALSE(saved->isVisible());
    EXPECT_EQ(saved->getPosition(), v->firstFrame()->getPosition());
    EXPECT_EQ(saved->getFileName(), file("Image_Save1.png").string());

    // Both render targets sit at 1500; the framed photo's was moved out of sight.
    int targets = 0, away = 0;
    for (const auto& child : v->strip()->getChildren()) {
        if (child->getLocalZOrder() != 1500) continue;
        ++targets;
        if (child->getPosition() == eng::Vec2(10000, 10000)) ++away;
    }
    EXPECT_EQ(targets, 2);
    EXPECT_EQ(away, 1);

    ASSERT_NE(v->closeButton(), nullptr);
    EXPECT_EQ(v->closeButton()->getParent(), v);
    EXPECT_EQ(v->closeButton()->getLocalZOrder(), 10000);
    EXPECT_EQ(v->closeButton()->getPosition(), cameratest::kClosePlace);
}

TEST_F(CameraViewTest, TheVoiceFollowsTheRandomNumber) {
    // Over a few photos every voice comes up and each one is the one r mod 3 names.
    std::vector<std::string> heard;
    for (int i = 0; i < 9; ++i) {
        CameraView* v = scene->openCamera();
        ASSERT_NE(v, nullptr);
        h.advance(kCapture - 2 * eng::Harness::kFrame);
        eng::Random next = eng::Director::get().random();
        const std::string voice = kVoices[next.next32() % 3];
        h.audio()->clear();
        h.advance(0.1);
        EXPECT_TRUE(played(voice)) << i;
        heard.push_back(voice);
        v->removeFromParent();
        h.frame();
    }
    for (const char* voice : kVoices) EXPECT_NE(std::find(heard.begin(), heard.end(), voice), heard.end()) << voice;
}

TEST_F(CameraViewTest, TheCloseButtonHandsTheSceneBack) {
    for (bool lend : {true, false}) {
        SCOPED_TRACE(lend);
        scene->lendPanel = lend;
        h.audio()->clear();
        CameraView* v = scene->openCamera();
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(isCameraOpen);
        EXPECT_EQ(scene->button->getOpacity(), 254);
        ASSERT_TRUE(scene->panel);
        ASSERT_NE(scene->panel->gearButton(), nullptr);
        EXPECT_FALSE(scene->panel->gearButton()->isVisible());

        // Before the framed photo there is no close button, and the scene stays deaf.
        const int taken = scene->touchesTaken;
        closeOverlay();
        h.tap({300, 600});
        EXPECT_EQ(scene->overlay(), v);
        EXPECT_TRUE(isCameraOpen);
        EXPECT_EQ(scene->touchesTaken, taken);

        h.advance(kCapture);
        closeOverlay();
        EXPECT_FALSE(isCameraOpen);
        EXPECT_EQ(scene->button->getOpacity(), 255);
        EXPECT_EQ(scene->overlay(), nullptr);
        EXPECT_TRUE(photo_clecked);
        EXPECT_TRUE(played("tap button.mp3"));
        // The panel's buttons come back only through the panel the scene lends.
        EXPECT_EQ(scene->panel->gearButton()->isVisible(), lend);
        scene->panel->SettingShow();
        const int afterClose = scene->touchesTaken;
        h.tap({300, 600});
        EXPECT_EQ(scene->touchesTaken, afterClose + 1);
    }
}

TEST_F(CameraViewTest, ACloseButtonOverASceneThatLendsNothingStillCloses) {
    shelltest::LogCapture log;
    eng::Layer* plain = h.runPlainScene();
    ASSERT_NE(plain, nullptr);
    eng::RefPtr<CameraView> v = CameraView::create();
    ASSERT_TRUE(v);
    plain->addChild(v.get(), 201);
    v->TakePhoto();
    h.advance(kCapture + 0.1);
    ASSERT_NE(v->closeButton(), nullptr);
    closeOverlay();
    EXPECT_EQ(v->getParent(), nullptr);
    EXPECT_FALSE(isCameraOpen);
    EXPECT_TRUE(photo_clecked);
    EXPECT_TRUE(log.hasPart("lends no camera button"));
}

TEST_F(CameraViewTest, IsCameraOpenFollowsTheOverlaysLife) {
    EXPECT_FALSE(isCameraOpen);
    {
        eng::RefPtr<CameraView> unused = CameraView::create();
        ASSERT_TRUE(unused);
        EXPECT_TRUE(isCameraOpen);
    }
    // Gone without its close button: nothing is left deaf.
    EXPECT_FALSE(isCameraOpen);

    // The lunch-box way: the overlay stays until the level is left by the panel, which
    // replaces the scene without touching the flag.
    Running_View = 4;
    CameraView* v = photograph();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(isCameraOpen);
    scene = nullptr;
    h.runPlainScene();
    h.frame();
    EXPECT_FALSE(isCameraOpen);
}

TEST_F(CameraViewTest, AClosedOverlayGoingLaterLeavesANewerOneOpen) {
    // Something still holds the closed overlay when the next photo is taken; its end must not
    // make the scene take touches under the newer overlay.
    eng::RefPtr<CameraView> first(photograph());
    closeOverlay();
    ASSERT_EQ(scene->overlay(), nullptr);
    ASSERT_FALSE(isCameraOpen);
    CameraView* second = scene->openCamera();
    ASSERT_NE(second, nullptr);
    first = nullptr;
    EXPECT_TRUE(isCameraOpen);
    const int taken = scene->touchesTaken;
    h.tap({300, 600});
    EXPECT_EQ(scene->touchesTaken, taken);
}

TEST_F(CameraViewTest, AFailedSaveIsLoggedAndNeverSentToTheGallery) {
    shelltest::LogCapture log;
    // Directories where the pictures should go: nothing can be written there.
    fs::create_directories(file("Image_Save.png"));
    fs::create_directories(file("Image_Save1.png"));
    CameraView* v = scene->openCamera();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->snapshot(), nullptr);
    EXPECT_TRUE(log.hasPart("\"Image_Save.png\" could not be saved"));
    EXPECT_FALSE(log.hasPart("Image Captured Successfully"));

    h.advance(kCapture + 0.1);
    EXPECT_TRUE(log.hasPart("\"Image_Save1.png\" could not be saved"));
    EXPECT_EQ(v->savedPhoto(), nullptr);
    EXPECT_EQ(v->lastSavedPath(), "");
    EXPECT_TRUE(gallery().empty());
    // The rest goes on: the count, the close button, the log line.
    EXPECT_EQ(count_photo, 1);
    EXPECT_NE(v->closeButton(), nullptr);
    EXPECT_TRUE(log.has("countPhoto===1"));
    closeOverlay();
    EXPECT_FALSE(isCameraOpen);
    EXPECT_EQ(scene->button->getOpacity(), 255);
}

}  // namespace
