/*
 * Checks the numbers a skeleton produces for drawing: attachment corners and texture coordinates,
 * bounds, and the triangles appended to a draw list. Most tests load a small skeleton through
 * loadText, pose it if needed, and compare the results with values worked out by hand. Attachments
 * come either from atlas regions through the skin or from a loose texture set on a slot at run
 * time, and both then go through the same bounds and triangle code.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/engine/SkeletonTestKit.h"

using namespace eng;
using namespace skeleton_test;

namespace {
void expectNear(Vec2 got, Vec2 want, float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}

// One bone carrying one slot that shows `attachment` (JSON of a region attachment).
RefPtr<SkeletonData> oneSlot(PageServer& pages, const std::string& bone, const std::string& attachment) {
    // The bone text is pasted after a comma, so it must hold at least one field. Tests that need
    // nothing special pass an x of 0 for that reason.
    std::string json = R"({"bones": [{"name": "root"}, {"name": "b", "parent": "root", )" + bone +
                       R"(}], "slots": [{"name": "s", "bone": "b", "attachment": "a"}],
                          "skins": {"default": {"s": {"a": )" + attachment + "}}}}";
    return loadText(json, pages);
}
}  // namespace

TEST(RegionAttachment, CornersAndUvsForPlainTrimmedAndTurnedRegions) {
    // Corners and texture coordinates share one index order. Corner y grows upwards, but the
    // texture coordinates are page pixels with y growing downwards, so the bottom-left corner has
    // the larger v, such as (0, 10).
    struct Case {
        const char* what;
        std::string attachment;
        std::array<Vec2, 4> corners;  // bottom-left, top-left, top-right, bottom-right
        std::array<Vec2, 4> uvs;
    };
    // In the stretched case the half height is 5 * 2 = 10 about y -2, giving -12..8, and the half
    // width of 10 about x 3 gives -7..13. In the quarter turn, corner (-5, -2) rotates to (2, -5),
    // and adding x 1 gives (3, -5). Rotation and scale therefore come before the move. Doubling a
    // trimmed attachment's size doubles its margins too, so the picture keeps its place inside the
    // original frame.
    const std::vector<Case> cases = {
        {"plain", R"({"name": "square", "width": 10, "height": 10})",
         {Vec2(-5, -5), Vec2(-5, 5), Vec2(5, 5), Vec2(5, -5)},
         {Vec2(0, 10), Vec2(0, 0), Vec2(10, 0), Vec2(10, 10)}},
        {"placed and stretched", R"({"name": "square", "x": 3, "y": -2, "width": 20, "height": 10, "scaleY": 2})",
         {Vec2(-7, -12), Vec2(-7, 8), Vec2(13, 8), Vec2(13, -12)},
         {Vec2(0, 10), Vec2(0, 0), Vec2(10, 0), Vec2(10, 10)}},
        {"rotated a quarter", R"({"name": "square", "x": 1, "width": 10, "height": 4, "rotation": 90})",
         {Vec2(3, -5), Vec2(-1, -5), Vec2(-1, 5), Vec2(3, 5)},
         {Vec2(0, 10), Vec2(0, 0), Vec2(10, 0), Vec2(10, 10)}},
        // The kept 6 x 4 sits 1 right and 2 up inside the 10 x 8 original centred on 0.
        {"trimmed", R"({"name": "trimmed", "width": 10, "height": 8})",
         {Vec2(-4, -2), Vec2(-4, 2), Vec2(2, 2), Vec2(2, -2)},
         {Vec2(20, 4), Vec2(20, 0), Vec2(26, 0), Vec2(26, 4)}},
        {"trimmed at double size", R"({"name": "trimmed", "width": 20, "height": 16})",
         {Vec2(-8, -4), Vec2(-8, 4), Vec2(4, 4), Vec2(4, -4)},
         {Vec2(20, 4), Vec2(20, 0), Vec2(26, 0), Vec2(26, 4)}},
        // Packed turned: 8 x 4 as shown, 4 x 8 in the page at (40, 0).
        {"turned", R"({"name": "turned", "width": 8, "height": 4})",
         {Vec2(-4, -2), Vec2(-4, 2), Vec2(4, 2), Vec2(4, -2)},
         {Vec2(44, 8), Vec2(40, 8), Vec2(40, 0), Vec2(44, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageServer pages;
        auto data = oneSlot(pages, "\"x\": 0", c.attachment);
        ASSERT_TRUE(data);
        auto att = data->attachment(0, "a");
        ASSERT_TRUE(att);
        for (int i = 0; i < 4; ++i) {
            expectNear(att->vertices()[i], c.corners[i]);
            expectNear(att->uvs()[i], c.uvs[i]);
        }
    }
}

TEST(RegionAttachment, UvsFollowThePictureWhenThePageWasDeclaredSmaller) {
    PageServer pages;
    // The served picture is twice the declared size, so texture coordinates double: u 20..26
    // becomes 40..52, and v 4 becomes 8. This must be set before loading, when the page is
    // requested.
    pages.width = pages.height = 128;  // the atlas says 64 x 64
    auto data = oneSlot(pages, "\"x\": 0", R"({"name": "trimmed"})");
    ASSERT_TRUE(data);
    auto att = data->attachment(0, "a");
    expectNear(att->uvs()[RegionAttachment::BottomLeft], {40, 8});
    expectNear(att->uvs()[RegionAttachment::TopRight], {52, 0});
    expectNear(att->vertices()[RegionAttachment::TopRight], {2, 2});  // geometry stays in atlas pixels
}

TEST(RegionAttachment, LoosePictureWithOffsetShiftsByOffsetTimesScale) {
    auto texture = blankTexture("eye.png", 20, 10);
    // No size is passed, so width and height come from the texture, 20 x 10, and stay unscaled.
    // The 0.9 factors show up only in the vertices.
    auto att = RegionAttachment::fromTexture("eye", texture, 3, 4, 0, 0.9f, 0.9f, {10, -5});
    ASSERT_TRUE(att);
    EXPECT_EQ(att->texture(), texture.get());
    EXPECT_FLOAT_EQ(att->width(), 20);
    EXPECT_FLOAT_EQ(att->height(), 10);
    // Centred at (3, 4) the 18 x 9 quad would span x -6..12, y -0.5..8.5; the offset moves
    // it by (9, -4.5).
    expectNear(att->vertices()[RegionAttachment::BottomLeft], {3, -5});
    expectNear(att->vertices()[RegionAttachment::TopRight], {21, 4});
    expectNear(att->uvs()[RegionAttachment::BottomLeft], {0, 10});
    expectNear(att->uvs()[RegionAttachment::TopRight], {20, 0});

    auto centred = RegionAttachment::fromTexture("eye", texture, 3, 4, 90, 0.9f, 0.9f);
    // With no offset the quad turns about its own centre: corner (-9, -4.5) rotated by 90 degrees
    // becomes (4.5, -9), and adding (3, 4) gives (7.5, -5).
    expectNear(centred->vertices()[RegionAttachment::BottomLeft], {3 + 4.5f, 4 - 9});

    LogRecorder log;
    // A null texture gives a null attachment and one error, so a caller must check the result
    // before using it.
    EXPECT_FALSE(RegionAttachment::fromTexture("eye", nullptr, 0, 0, 0, 1, 1));
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST(RegionAttachment, RebuildingALoosePictureOnEveryMoveKeepsOnlyOneAlive) {
    PageServer pages;
    auto data = oneSlot(pages, "\"x\": 0", R"({"name": "square"})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    Slot& slot = skeleton.slot(0);
    auto texture = blankTexture("eye.png", 8, 8);

    RefPtr<RegionAttachment> first =
        RegionAttachment::fromTexture("s", texture, 0, 0, 0, 0.9f, 0.9f, {0, 0});
    slot.setAttachment(first);
    // One reference is this test's and the other is the slot's own.
    EXPECT_EQ(first->refCount(), 2u);
    // Each call replaces the slot's attachment with a newly built one, which must release the one
    // before. If it didn't, up to 200 attachments would stay alive, each holding a reference to
    // the texture.
    for (int move = 0; move < 200; ++move)
        slot.setAttachment(RegionAttachment::fromTexture("s", texture, 0, 0, 0, 0.9f, 0.9f,
                                                         {static_cast<float>(move % 7), 1}));
    EXPECT_EQ(first->refCount(), 1u);    // only this test still holds the first one
    EXPECT_EQ(texture->refCount(), 3u);  // this test, `first`, the slot's current picture
    first.reset();
    // Dropping the first attachment also drops the texture reference it held, leaving this test's
    // and the one in the slot's current attachment.
    EXPECT_EQ(texture->refCount(), 2u);
}

TEST(SkeletonGeometry, BoundsFollowARotatedBone) {
    PageServer pages;
    auto data = oneSlot(pages, R"("x": 100, "rotation": 90)", R"({"name": "square", "x": 5, "width": 10, "height": 20})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // Centre at (100, 5); the 10-wide x axis now runs up, the 20-high y axis runs left.
    Rect box = skeleton.bounds();
    EXPECT_NEAR(box.minX(), 90, 1e-4);
    EXPECT_NEAR(box.maxX(), 110, 1e-4);
    EXPECT_NEAR(box.minY(), 0, 1e-4);
    EXPECT_NEAR(box.maxY(), 10, 1e-4);

    // The angle is replaced, not added to the earlier 90. The world transforms must then be
    // updated before the bounds are read, or the box would still reflect the old pose.
    skeleton.findBone("b")->rotation = 45;
    skeleton.updateWorldTransform();
    box = skeleton.bounds();
    float half = (5 + 10) * std::sqrt(0.5f);  // a turned box spans (w + h) / 2 / sqrt(2) each way
    // The attachment's offset of 5 along x turns with the bone, so the centre is about (103.54,
    // 3.54). With a half span of about 10.61, the left edge falls near 92.93 and the top near
    // 14.14.
    Vec2 centre = {100 + 5 * std::sqrt(0.5f), 5 * std::sqrt(0.5f)};
    EXPECT_NEAR(box.minX(), centre.x - half, 1e-3);
    EXPECT_NEAR(box.maxY(), centre.y + half, 1e-3);

    // With no attachment shown there is nothing to enclose, and the result is an empty rectangle,
    // not one at the bone's position.
    skeleton.slot(0).setAttachment(nullptr);
    EXPECT_EQ(skeleton.bounds(), Rect());
}

TEST(SkeletonGeometry, TrianglesInDrawOrderWithSlotColourTimesTint) {
    PageServer pages;
    // The slot list sets the draw order. The two middle slots give two separate reasons to draw
    // nothing: hidden has an attachment but zero alpha, and empty has no attachment.
    std::string json = R"({
      "bones": [{"name": "root"}, {"name": "up", "parent": "root", "y": 10}],
      "slots": [{"name": "back", "bone": "root", "attachment": "a", "color": "FF800080"},
                {"name": "hidden", "bone": "root", "attachment": "a", "color": "FFFFFF00"},
                {"name": "empty", "bone": "root"},
                {"name": "front", "bone": "up", "attachment": "a", "blend": "additive"}],
      "skins": {"default": {"back": {"a": {"name": "square"}}, "hidden": {"a": {"name": "square"}},
                            "front": {"a": {"name": "square"}}}}
    })";
    auto data = loadText(json, pages);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);

    DrawList list;
    // The scaling applies first and the translation second: corner (-5, -5) becomes (-10, -10),
    // then (490, 290).
    AffineTransform toDesign = AffineTransform::translation(500, 300) * AffineTransform::scaling(2, 2);
    Color4F tint{1, 1, 1, 0.8f};
    skeleton.appendTriangles(list, toDesign, tint, true);
    // The transparent slot and the empty one draw nothing.
    ASSERT_EQ(list.commands().size(), 2u);

    const DrawTriangles& back = list.commands()[0].triangles;
    EXPECT_EQ(list.commands()[0].kind, DrawCommand::Kind::Triangles);
    EXPECT_EQ(back.texture, pages.served[0].get());
    ASSERT_EQ(back.vertices.size(), 6u);
    // alpha 0.5 x 0.8 = 0.4; premultiplied rgb = (1, 0.5, 0) x 0.4
    EXPECT_EQ(back.vertices[0].color, (Color4B{102, 51, 0, 102}));
    EXPECT_EQ(back.blend, BlendFunc::premultiplied());
    // Two triangles over the square's corners, carried to design space.
    expectNear(back.vertices[0].pos, {490, 290});
    expectNear(back.vertices[0].uv, {0, 10});
    expectNear(back.vertices[2].pos, {510, 310});
    expectNear(back.vertices[2].uv, {10, 0});
    // The second triangle reuses corners 0 and 2, the shared diagonal, and adds the bottom-right
    // corner. The six vertices thus run bottom-left, top-left, top-right, bottom-left, top-right,
    // bottom-right.
    expectNear(back.vertices[3].pos, back.vertices[0].pos);
    expectNear(back.vertices[4].pos, back.vertices[2].pos);
    expectNear(back.vertices[5].pos, {510, 290});
    expectNear(back.vertices[1].pos, {490, 310});

    const DrawTriangles& front = list.commands()[1].triangles;
    expectNear(front.vertices[0].pos, {490, 310});  // its bone sits 10 higher
    // This slot gives no colour and so counts as white. Only the tint's alpha acts: 255 * 0.8 =
    // 204, multiplied into all four channels.
    EXPECT_EQ(front.vertices[0].color, (Color4B{204, 204, 204, 204}));
    // The colour already includes alpha, so additive blending adds it with factor One. Using
    // source alpha again would darken it twice.
    EXPECT_EQ(front.blend, (BlendFunc{BlendFactor::One, BlendFactor::One}));

    DrawList straight;
    skeleton.appendTriangles(straight, AffineTransform::identity(), tint, false);
    ASSERT_EQ(straight.commands().size(), 2u);
    // With premultiplication off, the rgb stays at the slot's 255, 128, 0 and just the alpha takes
    // the tint, about 0.5 * 0.8 * 255 = 102. The blend functions must change with it, as the next
    // two checks show.
    EXPECT_EQ(straight.commands()[0].triangles.vertices[0].color, (Color4B{255, 128, 0, 102}));
    EXPECT_EQ(straight.commands()[0].triangles.blend, BlendFunc::straightAlpha());
    EXPECT_EQ(straight.commands()[1].triangles.blend, BlendFunc::additive());
}

TEST(SkeletonGeometry, ALoosePictureDrawsWithItsOwnTexture) {
    PageServer pages;
    auto data = oneSlot(pages, R"("x": 50, "y": 50)", R"({"name": "square"})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    auto eye = blankTexture("eye.png", 10, 10);
    // This overrides the atlas attachment that the skin gave the slot, so the draw command must
    // carry the loose texture instead of the page.
    skeleton.slot(0).setAttachment(RegionAttachment::fromTexture("s", eye, 0, 0, 0, 0.9f, 0.9f, {2, 0}));
    DrawList list;
    skeleton.appendTriangles(list, AffineTransform::identity(), Color4F{}, true);
    ASSERT_EQ(list.commands().size(), 1u);
    const DrawTriangles& t = list.commands()[0].triangles;
    EXPECT_EQ(t.texture, eye.get());
    // The scaled half size is 10 * 0.9 / 2 = 4.5 and the offset is 2 * 0.9 = 1.8, so the left edge
    // is 50 - 4.5 + 1.8 = 47.3. The bounds below must agree with this and span 9 across.
    expectNear(t.vertices[0].pos, {50 - 4.5f + 1.8f, 50 - 4.5f});
    expectNear(t.vertices[0].uv, {0, 10});
    Rect box = skeleton.bounds();
    EXPECT_NEAR(box.minX(), 47.3f, 1e-4);
    EXPECT_NEAR(box.size.width, 9, 1e-4);
}
