/*
 * Runs a small skeleton, written to disk as JSON, atlas and pictures, through the toolkit's
 * helpers and checks what ends up on the nodes, slots and attachments. The fixture writes the
 * files, adds their directory to the search path and creates a looping skeleton on a plain layer;
 * the tests then work on that shared skeleton. Sprites that follow a bone take their new place
 * during a frame, so those tests advance the harness between a change and its check. Slot colours
 * and eye pictures are read straight after the call. Expected poses are worked out by hand from
 * the numbers in the JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Slot.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "game/toolkit/skeleton/SkeletonSprite.h"
#include "tests/game/ShellTestKit.h"

namespace fs = std::filesystem;

namespace {

// An arm that "move" shifts by (40, -20), turns by 30 degrees and scales by 1.5; a hand of
// world scale 2; two eye slots whose picture sits at (3, 4) turned 90 degrees; a slot that
// shows nothing.
const char* kSkeletonJson = R"({
  "skeleton": { "hash": "toolkit", "width": 64, "height": 64 },
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 100, "y": 50, "rotation": 30 },
    { "name": "hand", "parent": "root", "x": -30, "y": 20, "scaleX": 2, "scaleY": 2 },
    { "name": "eye", "parent": "root", "x": 10, "y": 10 }
  ],
  "slots": [
    { "name": "body", "bone": "root", "attachment": "body" },
    { "name": "L_Eye_BAll", "bone": "eye", "color": "FF8000C0", "attachment": "eyeball" },
    { "name": "R_Eye_Ball", "bone": "eye", "attachment": "eyeball" },
    { "name": "empty", "bone": "eye" }
  ],
  "skins": {
    "default": {
      "body": { "body": { "name": "square", "width": 10, "height": 10 } },
      "L_Eye_BAll": { "eyeball": { "name": "square", "x": 3, "y": 4, "rotation": 90, "width": 10, "height": 10 } },
      "R_Eye_Ball": { "eyeball": { "name": "square", "x": 3, "y": 4, "rotation": 90, "width": 10, "height": 10 } }
    }
  },
  "animations": {
    "idle": { "bones": { "root": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 0 } ] } } },
    "move": {
      "bones": { "arm": {
        "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 0.5, "x": 40, "y": -20 } ],
        "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 30 } ],
        "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 0.5, "x": 1.5, "y": 1.5 } ]
      } }
    },
    "hide": { "bones": { "root": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 0 } ] } } }
  }
})";

// The page has one 10 x 10 region, "square". The body and both eyes name it in the skin, so they
// share one picture while keeping attachment names of their own.
const char* kAtlas = R"(
toolkit_page.png
size: 32, 32
format: RGBA8888
filter: Linear, Linear
repeat: none
square
  rotate: false
  xy: 0, 0
  size: 10, 10
  orig: 10, 10
  offset: 0, 0
  index: -1
)";

// A fatal failure in SetUp makes gtest skip the test body, so the tests use layer and skel without
// checking them again.
struct ToolkitSkeleton : ::testing::Test {
    // Declared first and so destroyed last: the layer and skeleton references are released while
    // the harness still exists.
    eng::Harness h{shelltest::options()};
    eng::RefPtr<eng::Layer> layer;
    eng::RefPtr<SkeletonNode> skel;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(1.6);
        fs::path dir = h.dataDir();
        std::ofstream(dir / "toolkit.json") << kSkeletonJson;
        std::ofstream(dir / "toolkit.atlas") << kAtlas;
        ASSERT_TRUE(shelltest::writePicture(dir, "toolkit_page.png", 32, 32));
        ASSERT_TRUE(shelltest::writePicture(dir, "tk_cup.png", 8, 8));
        // The eye pictures are 6 x 4 and 5 x 5, unlike the 10 x 10 region, so an attachment's size
        // tells which picture it was built from.
        ASSERT_TRUE(shelltest::writePicture(dir, "tk_eye_left.png", 6, 4));
        ASSERT_TRUE(shelltest::writePicture(dir, "tk_eye_right.png", 5, 5));
        // Must come before the skeleton is created, since everything after this asks for the files
        // by bare name.
        eng::Director::get().files().addSearchPath(dir.string());
        layer = h.runPlainScene();
        h.frame();
        skel = createSkeletonAnimation(layer.get(), "toolkit.json", "toolkit.atlas", 1.0f, {500, 300}, 5);
        ASSERT_TRUE(skel);
        h.frame();
    }
    // The slot must exist, as the result of findSlot is used unchecked; a slot that shows nothing
    // gives null. The pointer is borrowed, so a test that needs the attachment after it is
    // replaced has to hold a RefPtr.
    eng::RegionAttachment* shown(const std::string& slot) { return skel->findSlot(slot)->attachment(); }
};

// Compares with tolerances because the pose goes through float trigonometry and interpolation.
// Rotation is in degrees and is compared as it stands, so -20 and 340 would not match.
void expectPose(const eng::Node& n, eng::Vec2 pos, float sx, float sy, float rot) {
    EXPECT_NEAR(n.getPositionX(), pos.x, 1e-3);
    EXPECT_NEAR(n.getPositionY(), pos.y, 1e-3);
    EXPECT_NEAR(n.getScaleX(), sx, 1e-4);
    EXPECT_NEAR(n.getScaleY(), sy, 1e-4);
    EXPECT_NEAR(n.getRotation(), rot, 1e-3);
}

}  // namespace

TEST_F(ToolkitSkeleton, CreateSkeletonAnimationScalesPlacesAndLoopsTheFirstAnimation) {
    // A second skeleton next to the fixture's, with scale, place and z order all different from
    // those in SetUp, so that a default or a mixed-up argument would show.
    eng::RefPtr<SkeletonNode> s = createSkeletonAnimation(layer.get(), "toolkit.json", "toolkit.atlas", 0.8f, {120, 80}, 7);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getParent(), layer.get());
    EXPECT_EQ(s->getLocalZOrder(), 7);
    EXPECT_FLOAT_EQ(s->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.8f);
    EXPECT_EQ(s->getPosition(), eng::Vec2(120, 80));
    EXPECT_EQ(s->getTimeScale(), 1.0f);
    // No animation name is passed in: "idle" is picked because it stands first in the file's
    // animations.
    EXPECT_EQ(s->getCurrentAnimationName(0), "idle");
    ASSERT_NE(s->state().current(0), nullptr);
    EXPECT_TRUE(s->state().current(0)->loop());
    h.advance(3.0);  // three passes of a 1 s animation later it still plays
    EXPECT_EQ(s->getCurrentAnimationName(0), "idle");
}

TEST_F(ToolkitSkeleton, CreateSkeletonAnimationWithoutParentOrFilesGivesNothing) {
    shelltest::LogCapture log;
    EXPECT_FALSE(createSkeletonAnimation(nullptr, "toolkit.json", "toolkit.atlas", 1, {}, 0));
    EXPECT_FALSE(createSkeletonAnimation(layer.get(), "nope.json", "toolkit.atlas", 1, {}, 0));
    EXPECT_TRUE(log.hasPart("nope.json"));
    // The one child is the fixture's own skeleton, so neither failed call left a half-built node
    // on the layer.
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

TEST_F(ToolkitSkeleton, HideSlotClearsOnlyThatSlotsAlpha) {
    // The slot's colour is FF8000C0, so alpha starts at 192/255, about 0.75, and red and green
    // differ. Clearing the whole colour, or resetting it to white, would fail the checks below.
    eng::Color4F before = skel->findSlot("L_Eye_BAll")->color;
    HideSlot(skel.get(), "L_Eye_BAll");
    eng::Color4F after = skel->findSlot("L_Eye_BAll")->color;
    EXPECT_EQ(after.a, 0.0f);
    EXPECT_EQ(after.r, before.r);
    EXPECT_EQ(after.g, before.g);
    EXPECT_EQ(skel->findSlot("R_Eye_Ball")->color.a, 1.0f);
    ASSERT_NE(shown("L_Eye_BAll"), nullptr);  // still there, drawn transparent

    shelltest::LogCapture log;
    // An unknown slot is logged and a null skeleton is tolerated; neither call may crash.
    HideSlot(skel.get(), "no slot");
    HideSlot(nullptr, "L_Eye_BAll");
    EXPECT_TRUE(log.hasPart("no slot"));
}

// With all three switches on, the sprite takes the bone's world position and scale plus its
// offsets, and the offset rotation minus the bone's own rotation; the six-argument form
// reads scale x, scale y, then rotation.
TEST_F(ToolkitSkeleton, SkeletonSpriteFollowsItsBoneWithOffsets) {
    eng::RefPtr<SkeletonSprite> cup = SkeletonSprite::create("tk_cup.png", skel.get());
    ASSERT_TRUE(cup);
    EXPECT_EQ(cup->getParent(), skel.get());
    ASSERT_TRUE(cup->AttachBone("arm", 5, 6, 0.5f, 0.25f, 10));
    EXPECT_EQ(cup->GetBone(), skel->findBone("arm"));
    EXPECT_EQ(cup->GetOffsetPosition(), eng::Vec2(5, 6));
    EXPECT_EQ(cup->GetOffsetScaleX(), 0.5f);
    EXPECT_EQ(cup->GetOffsetScaleY(), 0.25f);
    EXPECT_EQ(cup->GetOffsetRotation(), 10.0f);
    h.frame();
    // The sprite is a child of the skeleton, so the skeleton's own place (500, 300) does not
    // enter. The arm stands at (100, 50) with scale 1: 100 + 5 and 50 + 6, then 1 + 0.5 and 1 +
    // 0.25.
    expectPose(*cup, {105, 56}, 1.5f, 1.25f, 10 - 30);

    skel->setAnimation(0, "move", false);
    // One second is past the last key at 0.5 s, and the animation does not loop, so the arm holds
    // its end pose: (140, 30), turned 60 degrees, scale 1.5.
    h.advance(1.0);
    expectPose(*cup, {145, 36}, 2.0f, 1.75f, 10 - 60);

    // The three-argument form sets the position offset only.
    eng::RefPtr<SkeletonSprite> plate = SkeletonSprite::create("tk_cup.png", skel.get());
    // The scale and rotation offsets stay 0, so the plate gets the arm's scale 1.5 and rotation 0
    // - 60, at 140 - 40 and 30 + 4.
    ASSERT_TRUE(plate->AttachBone("arm", -40, 4));
    h.frame();
    expectPose(*plate, {100, 34}, 1.5f, 1.5f, -60);
}

// Offset scale 0 gives exactly the bone's world scale; 0.5 on a bone of scale 1 gives 1.5.
TEST_F(ToolkitSkeleton, SkeletonSpriteOffsetScaleAddsToTheBonesWorldScale) {
    struct Case {
        const char* bone;
        float offset;
        float expected;
    };
    // Offsets are added, not multiplied: "hand" has scale 2, so -1.5 gives 0.5, where a product
    // would give -3. The values are exact in binary, which is why the checks below can use
    // EXPECT_EQ.
    for (Case c : {Case{"hand", 0, 2.0f}, Case{"arm", 0, 1.0f}, Case{"arm", 0.5f, 1.5f}, Case{"hand", -1.5f, 0.5f}}) {
        SCOPED_TRACE(std::string(c.bone) + " " + std::to_string(c.offset));
        eng::RefPtr<SkeletonSprite> s = SkeletonSprite::create("tk_cup.png", skel.get());
        ASSERT_TRUE(s->AttachBone(c.bone));
        s->SetOffsetScaleX(c.offset);
        s->SetOffsetScaleY(c.offset);
        h.frame();
        EXPECT_EQ(s->getScaleX(), c.expected);
        EXPECT_EQ(s->getScaleY(), c.expected);
    }
}

// A switched-off property keeps what the scene last set, the others keep following.
TEST_F(ToolkitSkeleton, SkeletonSpriteUpdateSwitchesHoldTheirPropertyWhereItWasPut) {
    struct Case {
        bool scaling, rotation, position;
    };
    // All switches off, then each one off alone, so a switch wired to the wrong property shows up.
    for (Case c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.scaling << c.rotation << c.position);
        skel->setAnimation(0, "idle", true);
        // The cases share one skeleton, and the previous one left the arm moved. "idle" has keys
        // only for the root, so the arm is put back by hand.
        skel->setToSetupPose();
        h.frame();
        eng::RefPtr<SkeletonSprite> s = SkeletonSprite::create("tk_cup.png", skel.get());
        ASSERT_TRUE(s->AttachBone("arm"));
        s->CanUpdateScaling(c.scaling);
        s->CanUpdateRotation(c.rotation);
        s->CanUpdatePosition(c.position);
        // These values are far from what the arm gives at the end of "move", (140, 30), 1.5 and
        // -60, so a held property cannot be mistaken for a followed one. They are set after
        // AttachBone and the switches, so nothing in the setup can overwrite them.
        s->setPosition(7, 8);
        s->setScale(0.3f);
        s->setRotation(12);
        skel->setAnimation(0, "move", false);
        h.advance(1.0);
        EXPECT_EQ(s->getScaleX(), c.scaling ? 1.5f : 0.3f);
        EXPECT_NEAR(s->getRotation(), c.rotation ? -60.0f : 12.0f, 1e-3);
        EXPECT_NEAR(s->getPositionX(), c.position ? 140.0f : 7.0f, 1e-3);
        EXPECT_NEAR(s->getPositionY(), c.position ? 30.0f : 8.0f, 1e-3);
        s->removeFromParent();
    }
}

TEST_F(ToolkitSkeleton, SkeletonSpriteHidesDuringExcludedAnimationsUnlessForced) {
    eng::RefPtr<SkeletonSprite> s = SkeletonSprite::create("tk_cup.png", skel.get());
    // Without a list the scene alone decides.
    s->setVisible(false);
    h.frame();
    EXPECT_FALSE(s->isVisible());

    // Once the list has an entry, the sprite sets its own visibility on each update, so the
    // setVisible(false) from above is overridden in the next frame.
    ASSERT_TRUE(s->ExcludedAnimationInList("hide"));
    h.frame();
    EXPECT_TRUE(s->isVisible());  // "idle" is not excluded
    skel->setAnimation(0, "hide", true);
    h.frame();
    EXPECT_FALSE(s->isVisible());
    skel->setAnimation(0, "move", false);
    h.frame();
    EXPECT_TRUE(s->isVisible());

    // Forcing wins over the list: the same "hide" that hid the sprite above now leaves it visible.
    s->SetForcedVisibility(true);
    skel->setAnimation(0, "hide", true);
    h.frame();
    EXPECT_TRUE(s->isVisible());

    // With nothing on track 0 the visibility stays as it is.
    s->SetForcedVisibility(false);
    // With no current animation there is no name to look up in the list, so the value set on the
    // next line has to survive the frame.
    skel->clearTrack(0);
    s->setVisible(true);
    h.frame();
    EXPECT_TRUE(s->isVisible());
}

TEST_F(ToolkitSkeleton, SkeletonSpriteErrorsAreLoggedAndChangeNothing) {
    shelltest::LogCapture log;
    EXPECT_FALSE(SkeletonSprite::create("", skel.get()));
    EXPECT_TRUE(log.has("Invalid filename for sprite"));
    EXPECT_FALSE(SkeletonSprite::create("tk_no_cup.png", skel.get()));
    EXPECT_FALSE(SkeletonSprite::create("tk_cup.png", nullptr));

    eng::RefPtr<SkeletonSprite> s = SkeletonSprite::create("tk_cup.png", skel.get());
    s->setPosition(3, 4);
    // All five offsets are given along with the bad bone name, to show that the name is checked
    // before anything is stored.
    EXPECT_FALSE(s->AttachBone("no bone", 1, 2, 3, 4, 5));
    EXPECT_TRUE(log.has("Argument must be non-NULL, Can not find Bone"));
    EXPECT_EQ(s->GetBone(), nullptr);
    EXPECT_FALSE(s->boneName());
    EXPECT_EQ(s->GetOffsetPosition(), eng::Vec2(0, 0));
    h.frame();
    EXPECT_EQ(s->getPosition(), eng::Vec2(3, 4));

    EXPECT_FALSE(s->ExcludedAnimationInList("no animation"));
    EXPECT_TRUE(log.has("Invalid Animation Name"));
    // "hide" is playing and the sprite stays visible, so the refused name has not changed what is
    // excluded.
    skel->setAnimation(0, "hide", true);
    h.frame();
    EXPECT_TRUE(s->isVisible());

    // A sprite that outlives its skeleton follows nothing.
    ASSERT_TRUE(s->AttachBone("arm"));
    skel->removeFromParent();
    // The layer's reference went with removeFromParent and this is the fixture's own. The sprite
    // lives on only through s.
    skel = nullptr;
    EXPECT_EQ(s->GetBone(), nullptr) << "the bone went with its skeleton";
    // Called directly, because the sprite has left the running scene with its parent and a frame
    // would no longer reach it.
    s->update(0.1f);
    EXPECT_FALSE(s->AttachBone("arm"));
}

// The loose picture sits where the slot's picture sat, at scale 0.9, shifted by the offsets
// truncated to whole pixels times 0.9 (turned with the attachment).
TEST_F(ToolkitSkeleton, EyeRotationSetTextureBuildsTheShiftedAttachment) {
    eng::RegionAttachment* before = shown("L_Eye_BAll");
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(skel->EyeRotation_setTexture("tk_eye_left.png", "L_Eye_BAll", 0, 0));
    eng::RegionAttachment* centred = shown("L_Eye_BAll");
    ASSERT_NE(centred, before);
    EXPECT_EQ(centred->name(), "L_Eye_BAll");
    EXPECT_EQ(centred->texture(), eng::Director::get().textureCache().find("tk_eye_left.png").get());
    EXPECT_EQ(centred->x(), 3);
    EXPECT_EQ(centred->y(), 4);
    EXPECT_EQ(centred->rotation(), 90);
    EXPECT_EQ(centred->scaleX(), 0.9f);
    EXPECT_EQ(centred->scaleY(), 0.9f);
    // The size comes from the new picture, while x, y and rotation come from the attachment that
    // was replaced.
    EXPECT_EQ(centred->width(), 6);
    EXPECT_EQ(centred->height(), 4);
    auto middle = centred->vertices();

    // Truncation goes towards zero: -5.2 becomes -5, where rounding down would give -6. The shift
    // is in the vertices only, so x() and y() still give the eye's original place.
    ASSERT_TRUE(skel->EyeRotation_setTexture("tk_eye_left.png", "L_Eye_BAll", 10.7f, -5.2f));
    auto moved = shown("L_Eye_BAll")->vertices();
    // (10, -5) x 0.9 = (9, -4.5), turned 90 degrees counter-clockwise = (4.5, 9).
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(moved[i].x - middle[i].x, 4.5f, 1e-3);
        EXPECT_NEAR(moved[i].y - middle[i].y, 9.0f, 1e-3);
    }
    EXPECT_EQ(shown("L_Eye_BAll")->x(), 3);  // copied again from the eye shown before

    // (0, 0) puts it back in the middle.
    ASSERT_TRUE(skel->EyeRotation_setTexture("tk_eye_left.png", "L_Eye_BAll", 0.4f, -0.9f));
    auto back = shown("L_Eye_BAll")->vertices();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(back[i].x, middle[i].x, 1e-4);
}

TEST_F(ToolkitSkeleton, EyeRotationSetTextureRefusesUnknownSlotsAndMissingPictures) {
    shelltest::LogCapture log;
    eng::RegionAttachment* left = shown("L_Eye_BAll");
    EXPECT_FALSE(skel->EyeRotation_setTexture("tk_eye_left.png", "No_Eye", 3, 3));
    EXPECT_TRUE(log.hasPart("No_Eye"));
    EXPECT_FALSE(skel->EyeRotation_setTexture("tk_no_eye.png", "L_Eye_BAll", 3, 3));
    EXPECT_EQ(shown("L_Eye_BAll"), left);
    EXPECT_EQ(shown("R_Eye_Ball")->name(), "eyeball");
    // Has to be read before the successful calls below, which build attachments. Zero here means
    // that a refused call leaves no entry behind.
    EXPECT_EQ(skel->eyeCacheSize(), 0u);

    // Offsets that are not numbers keep the eye in the middle.
    EXPECT_TRUE(skel->EyeRotation_setTexture("tk_eye_left.png", "L_Eye_BAll", NAN, INFINITY));
    ASSERT_TRUE(skel->EyeRotation_setTexture("tk_eye_right.png", "L_Eye_BAll", 0, 0));
    EXPECT_TRUE(log.hasPart("offset is not a number"));
}

// A slot that shows nothing at that moment gives x, y and rotation 0.
TEST_F(ToolkitSkeleton, EyeRotationSetTextureOnAnEmptySlotStartsFromTheBone) {
    ASSERT_EQ(shown("empty"), nullptr);
    // The offset of 2 does not appear in x(), which stays 0: as with a filled slot, the shift goes
    // into the vertices.
    ASSERT_TRUE(skel->EyeRotation_setTexture("tk_eye_right.png", "empty", 2, 0));
    eng::RegionAttachment* a = shown("empty");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(a->y(), 0);
    EXPECT_EQ(a->rotation(), 0);
    EXPECT_EQ(a->width(), 5);
}

// The scene calls it on every touch move: many calls keep one attachment per slot and
// picture alive and hold no extra references to the pictures.
TEST_F(ToolkitSkeleton, EyeRotationSetTextureDoesNotAccumulateOverManyCalls) {
    // One call for each eye first, so that the counts taken below already include one live
    // attachment per picture.
    ASSERT_TRUE(skel->EyeRotation_setTexture("tk_eye_left.png", "L_Eye_BAll", 1, 1));
    ASSERT_TRUE(skel->EyeRotation_setTexture("tk_eye_right.png", "R_Eye_Ball", 1, 1));
    eng::TextureCache& cache = eng::Director::get().textureCache();
    uint32_t leftRefs = cache.find("tk_eye_left.png")->refCount();
    uint32_t rightRefs = cache.find("tk_eye_right.png")->refCount();
    size_t textures = cache.size();
    eng::RefPtr<eng::RegionAttachment> first = shown("L_Eye_BAll");

    for (int i = 0; i < 10000; ++i) {
        // Whole offsets from -20 to 20 and -15 to 15. dx differs between one pass and the next, so
        // the reuse of an unchanged attachment cannot hide a leak.
        float dx = float(i % 41 - 20), dy = float((i * 7) % 31 - 15);
        ASSERT_TRUE(skel->EyeRotation_setTexture("tk_eye_left.png", "L_Eye_BAll", dx, dy));
        ASSERT_TRUE(skel->EyeRotation_setTexture("tk_eye_right.png", "R_Eye_Ball", -dx, -dy));
    }
    h.frame();
    EXPECT_EQ(skel->eyeCacheSize(), 2u);
    EXPECT_EQ(first->refCount(), 1u);  // only this test still holds the first one
    // Released before the counts are compared, so that only the attachments now in the slots
    // remain, as when the counts were taken.
    first = nullptr;
    EXPECT_EQ(cache.find("tk_eye_left.png")->refCount(), leftRefs);
    EXPECT_EQ(cache.find("tk_eye_right.png")->refCount(), rightRefs);
    EXPECT_EQ(cache.size(), textures);

    // The same call twice reuses the attachment it built.
    ASSERT_TRUE(skel->EyeRotation_setTexture("tk_eye_left.png", "L_Eye_BAll", 4, 4));
    eng::RegionAttachment* again = shown("L_Eye_BAll");
    // 4.5 and 4.2 both truncate to 4, so the call counts as the same one and the pointer must not
    // change.
    ASSERT_TRUE(skel->EyeRotation_setTexture("tk_eye_left.png", "L_Eye_BAll", 4.5f, 4.2f));
    EXPECT_EQ(shown("L_Eye_BAll"), again);
}

TEST_F(ToolkitSkeleton, DropShadowTintsEverySlotAndOffLeavesColours) {
    eng::Color4F left = skel->findSlot("L_Eye_BAll")->color;
    skel->setPremultipliedAlpha(false);
    // Turning the shadow off must not touch colours or alpha mode: the left eye keeps its own
    // tint, and the body, which has no colour in the JSON, keeps the default.
    skel->setDropShadow(false);
    EXPECT_FALSE(skel->getDropShadow());
    EXPECT_FALSE(skel->isPremultipliedAlpha());
    EXPECT_EQ(skel->findSlot("L_Eye_BAll")->color, left);
    EXPECT_EQ(skel->findSlot("body")->color, eng::Color4F{});

    skel->setDropShadow(true);
    EXPECT_TRUE(skel->getDropShadow());
    // Premultiplied alpha was switched off above, so it is the shadow that turns it on.
    EXPECT_TRUE(skel->isPremultipliedAlpha());
    // The tint replaces each colour instead of multiplying it: the left eye, with its own colour
    // and an alpha near 0.75, ends at the same values as the rest. The slot that shows nothing is
    // tinted too.
    for (const eng::Slot& s : skel->skeleton().slots()) EXPECT_EQ(s.color, (eng::Color4F{0.1f, 0.1f, 0.1f, 0.2f})) << s.name();
}
