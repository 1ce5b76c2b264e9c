/*
 * Checks how a skeleton loaded from the chain files turns local bone values into world transforms,
 * returns to its setup pose, swaps slot attachments and copes with null data. Tests that need data
 * create a PageServer first and load through it, because the loader callback keeps a pointer to
 * that server. World maps are compared both with hand-worked numbers and with the same chain
 * multiplied out from AffineTransform pieces, so the expected values do not come from Skeleton
 * itself. Bone edits are local values and need updateWorldTransform before world maps are read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/skeleton/Skeleton.h"
#include "tests/engine/SkeletonTestKit.h"

using namespace eng;
using namespace skeleton_test;

namespace {
const std::string kDir = std::string(PW_TEST_DATA) + "/skeleton/";

// The loader captures the address of pages, so the caller's PageServer must be alive while the
// files load.
RefPtr<SkeletonData> chain(PageServer& pages) {
    return SkeletonData::load(kDir + "chain.json", kDir + "chain.atlas", 1, pages.loader());
}

// The same chain built from AffineTransform pieces, as an independent reference.
AffineTransform local(float x, float y, float rotation, float sx, float sy) {
    // The rightmost factor acts on a point first: scale, then rotate, then move. The angle is
    // negated because skeleton rotations run counter-clockwise: with rotation 90 at (10, 0), the
    // point (1, 0) turns to (0, 1) and lands on (10, 1).
    return AffineTransform::translation(x, y) * AffineTransform::rotationCW(-rotation) *
           AffineTransform::scaling(sx, sy);
}

// The translation gets a looser tolerance than the four matrix terms because its values are around
// a hundred, where float rounding is coarser.
void expectSameMap(const AffineTransform& got, const AffineTransform& want) {
    EXPECT_NEAR(got.a, want.a, 1e-4);
    EXPECT_NEAR(got.b, want.b, 1e-4);
    EXPECT_NEAR(got.c, want.c, 1e-4);
    EXPECT_NEAR(got.d, want.d, 1e-4);
    EXPECT_NEAR(got.tx, want.tx, 1e-3);
    EXPECT_NEAR(got.ty, want.ty, 1e-3);
}
}  // namespace

TEST(SkeletonPose, SetupWorldTransformsOfARotatedScaledChain) {
    PageServer pages;
    auto data = chain(pages);
    ASSERT_TRUE(data);
    auto skeleton = make<Skeleton>(data);  // built posed and updated

    Bone* root = skeleton->findBone("root");
    Bone* arm = skeleton->findBone("arm");
    Bone* hand = skeleton->findBone("hand");
    ASSERT_TRUE(root && arm && hand);
    EXPECT_EQ(hand->parent(), arm);
    EXPECT_EQ(skeleton->findBone("elbow"), nullptr);

    // root doubles everything; arm turns a quarter left 10 units (20 world) along root's x;
    // hand turns back and halves its x, so it ends unrotated with world scale (1, 2).
    EXPECT_NEAR(arm->worldX(), 120, 1e-4);
    EXPECT_NEAR(arm->worldY(), 50, 1e-4);
    EXPECT_NEAR(arm->worldRotationX(), 90, 1e-4);
    EXPECT_NEAR(arm->worldScaleX(), 2, 1e-5);
    EXPECT_NEAR(hand->worldX(), 120, 1e-4);
    // The arm's x axis points up in world space after the quarter turn, so the hand's 20 units
    // become 50 + 20 * 2 = 90 in y and leave x at 120.
    EXPECT_NEAR(hand->worldY(), 90, 1e-4);
    EXPECT_NEAR(hand->worldRotationX(), 0, 1e-4);
    EXPECT_NEAR(hand->worldScaleX(), 1, 1e-5);
    EXPECT_NEAR(hand->worldScaleY(), 2, 1e-5);
    // With no rotation and world scale (1, 2), the point maps to (120 + 3 * 1, 90 + 4 * 2) = (123,
    // 98).
    Vec2 p = hand->localToWorld({3, 4});
    EXPECT_NEAR(p.x, 123, 1e-4);
    EXPECT_NEAR(p.y, 98, 1e-4);
    Vec2 back = hand->worldToLocal(p);
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 4, 1e-4);

    AffineTransform r = local(100, 50, 0, 2, 2);
    AffineTransform a = r * local(10, 0, 90, 1, 1);
    expectSameMap(hand->worldTransform(), a * local(20, 0, -90, 0.5f, 1));

    // A posed chain: every bone's world map is the product of the local maps above it.
    root->rotation = 25;
    // A negative, uneven scale above a rotated arm mirrors and shears the children. An angle and
    // two scales cannot describe that, so from here whole matrices are compared.
    root->scaleY = -1.5f;
    arm->x = 7;
    arm->y = -3;
    arm->rotation = 200;
    hand->scaleX = 3;
    hand->scaleY = 0.25f;
    // The assignments above touch local fields only; this call carries them down from root to hand
    // before the world maps are read.
    skeleton->updateWorldTransform();
    r = local(100, 50, 25, 2, -1.5f);
    a = r * local(7, -3, 200, 1, 1);
    expectSameMap(root->worldTransform(), r);
    expectSameMap(arm->worldTransform(), a);
    expectSameMap(hand->worldTransform(), a * local(20, 0, -90, 3, 0.25f));
}

TEST(SkeletonPose, SetupPoseResetsBonesSlotColoursAndAttachments) {
    PageServer pages;
    auto data = chain(pages);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    Slot* palm = skeleton.findSlot("palm");
    ASSERT_TRUE(palm);
    // Kept as a raw pointer so that the reset can be checked by identity later on.
    RegionAttachment* setupPalm = palm->attachment();
    ASSERT_TRUE(setupPalm);
    EXPECT_EQ(setupPalm->name(), "palm");

    skeleton.findBone("arm")->rotation = 10;
    skeleton.findBone("hand")->x = -4;
    palm->color = {0.1f, 0.1f, 0.1f, 0.2f};
    // The replacement has the same name as the setup picture, so a name check could not tell them
    // apart after the reset; the pointer comparison below can.
    palm->setAttachment(RegionAttachment::fromTexture("palm", blankTexture("loose", 4, 4), 0, 0, 0, 0.9f, 0.9f));
    skeleton.findSlot("body")->setAttachment(nullptr);

    skeleton.setBonesToSetupPose();
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->rotation, 90);
    EXPECT_FLOAT_EQ(skeleton.findBone("hand")->x, 20);
    EXPECT_FLOAT_EQ(palm->color.a, 0.2f);  // slots untouched so far

    skeleton.setSlotsToSetupPose();
    EXPECT_EQ(palm->attachment(), setupPalm);  // the run-time picture is gone
    // Slot 1 in the data is palm, and the colour must come back from there, not from a fixed
    // white.
    EXPECT_EQ(palm->color, data->slots()[1].color);
    ASSERT_TRUE(skeleton.findSlot("body")->attachment());
    EXPECT_EQ(skeleton.findSlot("body")->attachment()->name(), "body");

    skeleton.findBone("arm")->rotation = 10;
    palm->color = {};
    // One call has to undo both kinds of change, the bone rotation and the slot colour.
    skeleton.setToSetupPose();
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->rotation, 90);
    EXPECT_EQ(palm->color, data->slots()[1].color);
}

TEST(SkeletonPose, SetAttachmentByNameAndItsRefusals) {
    PageServer pages;
    auto data = chain(pages);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    Slot* palm = skeleton.findSlot("palm");
    ASSERT_TRUE(palm);

    EXPECT_TRUE(skeleton.setAttachment("palm", "fist"));
    ASSERT_TRUE(palm->attachment());
    EXPECT_EQ(palm->attachment()->name(), "fist");
    // An empty name clears the slot and counts as success, unlike an unknown name.
    EXPECT_TRUE(skeleton.setAttachment("palm", ""));
    EXPECT_EQ(palm->attachment(), nullptr);
    // Puts the picture back so that the refusals below have something to leave unchanged.
    EXPECT_TRUE(skeleton.setAttachment("palm", "palm"));

    // Starts recording only after the accepted calls, so the two lines counted below come from the
    // two refusals.
    LogRecorder log;
    EXPECT_FALSE(skeleton.setAttachment("nobody", "fist"));
    EXPECT_FALSE(skeleton.setAttachment("body", "fist"));  // fist belongs to another slot
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(palm->attachment()->name(), "palm");
    EXPECT_EQ(skeleton.findSlot("body")->attachment()->name(), "body");
    EXPECT_EQ(skeleton.findSlot("nobody"), nullptr);
}

TEST(SkeletonPose, DrawOrderFollowsTheSlotList) {
    PageServer pages;
    auto data = chain(pages);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // The draw order holds slot indices, not slot names or pointers.
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1}));
}

TEST(SkeletonPose, NullDataGivesAnEmptySkeletonAndALogLine) {
    // The recorder must exist before the skeleton, since the error is logged during construction.
    LogRecorder log;
    Skeleton skeleton(nullptr);
    EXPECT_EQ(skeleton.boneCount(), 0u);
    EXPECT_EQ(skeleton.rootBone(), nullptr);
    EXPECT_EQ(skeleton.bounds(), Rect());
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}
