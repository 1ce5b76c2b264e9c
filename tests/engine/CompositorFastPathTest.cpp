// The compositor's fast paths against its general paths: the same draw list drawn both ways
// must give the same pixels, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/Compositor.h"
#include "engine/render/Surface.h"
#include "engine/scene/RenderTexture.h"
#include "engine/testing/Harness.h"

using namespace eng;

namespace {

// Both frames are this size, and the cases below depend on it: a centre at (250, 190) hangs over
// the top right corner, and 276 by 202 is enough to cover everything. A change here means working
// those cases out again.
constexpr int kW = 256, kH = 192;

// Nothing is clamped, so a channel above 255 would spill into the one beside it. Colour goes in
// already multiplied by alpha.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Texels that all differ, with a soft alpha ramp along x when `opaque` is false, so that a
// texel taken from the wrong place or a mask applied twice shows.
RefPtr<Texture> picture(int w, int h, bool opaque, const std::string& name = "picture") {
    Image img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The ramp runs from 64 in the first column to 255 in the last: with w = 96, x = 95
            // gives 64 + 95 * 191 / 95 = 255. The max keeps a picture one column wide from
            // dividing by zero.
            const uint32_t a = opaque ? 255 : 64 + (x * 191) / std::max(1, w - 1);
            const uint32_t r = (x * 37 + y * 11) % 256, g = (x * 5 + y * 29) % 256, b = (x * y) % 256;
            // Multiplying by alpha and rounding down keeps each channel at or below alpha, as
            // premultiplied pixels must be.
            img.pixels.push_back(argb(a, r * a / 255, g * a / 255, b * a / 255));
        }
    return make<Texture>(name, std::move(img));
}

// A background that is not one colour, so OVER and a copy differ wherever they could.
void fillBackground(Surface& s) {
    // Alpha is 255 everywhere, so a soft texel copied instead of blended leaves an alpha below 255
    // in the frame and is caught even where the colours happen to agree.
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            s.image().pixels[size_t(y) * s.width() + x] = argb(255, (x * 3) % 256, (y * 7) % 256, (x + y) % 256);
}

// Where two frames first differ, for the failure message.
::testing::AssertionResult samePixels(const Surface& a, const Surface& b) {
    // The loop bounds come from `a` alone, so `b` must be at least as large. The scan goes row by
    // row and stops at the first difference.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                char buf[128];
                std::snprintf(buf, sizeof buf, "pixel (%d, %d): fast %08x, general %08x", x, y, a.pixel(x, y),
                              b.pixel(x, y));
                return ::testing::AssertionFailure() << buf;
            }
    return ::testing::AssertionSuccess();
}

// Draws `list` over the background with the fast paths on and off and compares.
::testing::AssertionResult fastEqualsGeneral(const DrawList& list) {
    // Each call builds new compositors and new surfaces, so no earlier list can affect the result;
    // the fast path switch is the only difference between the two draws.
    Compositor fast, general;
    general.setFastPaths(false);
    Surface a(kW, kH), b(kW, kH);
    fillBackground(a);
    fillBackground(b);
    // Design size and pixel size are equal, so one design point is one pixel and only the
    // direction of y changes.
    const AffineTransform toPixels = Compositor::designToPixels(Size(kW, kH), kW, kH);
    fast.draw(list, a, toPixels);
    general.draw(list, b, toPixels);
    return samePixels(a, b);
}

// A region attachment as the skeleton draws it: two triangles over bottom-left, top-left,
// top-right and bottom-left, top-right, bottom-right.
DrawTriangles attachment(const Texture* t, Vec2 centre, float w, float h, float degrees, Rect uv, Color4B colour,
                         BlendFunc blend = BlendFunc::premultiplied()) {
    const float rad = degrees * 3.14159265f / 180;
    const float c = std::cos(rad), s = std::sin(rad);
    // Turns an offset from the centre by the angle, counterclockwise with y up, then moves it into
    // place.
    auto at = [&](float x, float y) { return Vec2(centre.x + x * c - y * s, centre.y + x * s + y * c); };
    const Vec2 bl = at(-w / 2, -h / 2), tl = at(-w / 2, h / 2), tr = at(w / 2, h / 2), br = at(w / 2, -h / 2);
    // Texture rows count downwards while design y counts upwards, so the bottom corners take maxY.
    // For the part (10, 6, 50, 40), bottom-left reads texel corner (10, 46) and top-right reads
    // (60, 6).
    const Vec2 uBl{uv.minX(), uv.maxY()}, uTl{uv.minX(), uv.minY()}, uTr{uv.maxX(), uv.minY()}, uBr{uv.maxX(), uv.maxY()};
    DrawTriangles tris;
    tris.texture = t;
    tris.blend = blend;
    // The two corners on the diagonal go into both triangles with identical values, so the shared
    // edge is exactly the same line in each. One colour at all six vertices keeps the tint even
    // across the picture.
    tris.vertices = {{bl, uBl, colour}, {tl, uTl, colour}, {tr, uTr, colour},
                     {bl, uBl, colour}, {tr, uTr, colour}, {br, uBr, colour}};
    return tris;
}

// Centre and size are in design points, `uv` is in texels of the 96 by 80 picture. The size need
// not match the part, and that mismatch is what scales it.
struct PairCase {
    const char* what;
    Vec2 centre;
    float w, h, degrees;
    Rect uv;
    uint8_t alpha;
    BlendFunc blend;
    // White unless a case says otherwise, so only the greyed and tinted cases multiply the colour
    // channels.
    Color3B tint = {255, 255, 255};
};

TEST(CompositorFastPathTest, AttachmentQuadsMatchTheTrianglePathBitForBit) {
    auto tex = picture(96, 80, false);
    const Rect whole(0, 0, 96, 80), part(10, 6, 50, 40);
    // The first case has whole-pixel edges: 96 by 80 around (100, 90) spans x 52 to 148 and y 50
    // to 130, one texel to a pixel. The others depart from it by fraction, scale, turn, blend,
    // tint or cut. The turns by a hair check pictures that are almost upright but not quite.
    const PairCase cases[] = {
        {"whole pixels, unscaled", {100, 90}, 96, 80, 0, whole, 255, BlendFunc::premultiplied()},
        {"fractional place", {100.37f, 90.81f}, 96, 80, 0, whole, 255, BlendFunc::premultiplied()},
        {"scaled down", {80.2f, 70.6f}, 70.5f, 41.3f, 0, part, 255, BlendFunc::premultiplied()},
        {"scaled up", {128, 96}, 150.25f, 120.75f, 0, part, 200, BlendFunc::premultiplied()},
        {"quarter turn", {120, 100}, 50, 40, 90, part, 255, BlendFunc::premultiplied()},
        {"turned a little", {130.4f, 95.1f}, 90, 70, 7.5f, whole, 255, BlendFunc::premultiplied()},
        {"turned a lot, faded", {120, 90}, 120, 60, 133, part, 90, BlendFunc::premultiplied()},
        {"turned, additive", {110, 100}, 80, 80, -31, whole, 255, BlendFunc::additive()},
        {"thin sliver", {100.5f, 100.5f}, 140, 2.3f, 21, part, 255, BlendFunc::premultiplied()},
        {"half off the left and bottom", {10, 5}, 90, 70, 12, whole, 255, BlendFunc::premultiplied()},
        {"half off the top right", {250, 190}, 90, 70, -40, whole, 180, BlendFunc::premultiplied()},
        {"bigger than the target", {128, 96}, 400, 350, 3, whole, 255, BlendFunc::premultiplied()},
        {"upright, cut by the bottom", {100.3f, 10.2f}, 70.5f, 80.25f, 0, part, 255, BlendFunc::premultiplied()},
        {"upright, cut by two sides", {250.6f, 185.1f}, 60.3f, 50.7f, 0, whole, 200, BlendFunc::premultiplied()},
        {"upright, greyed", {120.4f, 90.6f}, 110.5f, 64.3f, 0, part, 255, BlendFunc::premultiplied(), {166, 166, 166}},
        {"upright, tinted and faded, cut", {20.7f, 100.3f}, 90.5f, 64.3f, 0, whole, 120, BlendFunc::premultiplied(),
         {255, 120, 30}},
        {"upright, greyed, additive", {128, 96}, 80, 60, 0, whole, 255, BlendFunc::additive(), {166, 166, 166}},
        {"turned a hair", {110.3f, 90.7f}, 120.5f, 90.25f, 0.00003f, whole, 255, BlendFunc::premultiplied()},
        {"turned a hair, cut", {240.3f, 20.7f}, 90.5f, 70.25f, -0.00002f, whole, 255, BlendFunc::premultiplied()},
    };
    for (const PairCase& c : cases) {
        DrawList list;
        // Each case gets a list of its own, so a failure names one attachment and nothing drawn
        // later can hide it.
        list.addTriangles(attachment(tex.get(), c.centre, c.w, c.h, c.degrees, c.uv, {c.tint.r, c.tint.g, c.tint.b, c.alpha},
                                     c.blend));
        EXPECT_TRUE(fastEqualsGeneral(list)) << c.what;
    }
}

// An upright attachment with its corners given exactly (design points).
DrawTriangles uprightAttachment(const Texture* t, double x0, double y0, double x1, double y1, uint8_t alpha) {
    // The corners are worked out in double and narrowed only here. Between 128 and 256
    // neighbouring floats are exactly 1/65536 apart, and closer below that, so the single
    // fixed-point steps the caller adds are not rounded away. Coordinates of 256 or more would
    // lose them.
    const Vec2 bl{float(x0), float(y0)}, tl{float(x0), float(y1)}, tr{float(x1), float(y1)}, br{float(x1), float(y0)};
    const float u = float(t->width()), v = float(t->height());
    const Color4B c{255, 255, 255, alpha};
    DrawTriangles tris;
    tris.texture = t;
    tris.vertices = {{bl, {0, v}, c}, {tl, {0, 0}, c}, {tr, {u, 0}, c}, {bl, {0, v}, c}, {tr, {u, 0}, c}, {br, {u, v}, c}};
    return tris;
}

// Edges laid on the rasterizer's own sample rows and columns and one fixed-point step either
// side of them, where a sample counted once too often or too seldom shows.
TEST(CompositorFastPathTest, EdgesOnTheSampleGridMatchTheTrianglePath) {
    auto tex = picture(40, 30, false);
    constexpr double kFixed = 1.0 / 65536;
    // In steps of 1/65536, the columns start at 1928 and lie 3855 apart, so the last of the 17 is
    // at 1928 + 16 * 3855 = 63608, still inside the pixel.
    const double kFirstCol = 1928 * kFixed, kStepCol = 3855 * kFixed;  // 17 columns a pixel
    // The last of the 15 rows is at 2185 + 14 * 4369 = 63351.
    const double kFirstRow = 2185 * kFixed, kStepRow = 4369 * kFixed;  // 15 rows a pixel
    // The first two, a middle one and the last two columns.
    for (int sample : {0, 1, 8, 15, 16}) {
        for (int delta : {-1, 0, 1}) {
            const double col = kFirstCol + std::min(sample, 16) * kStepCol + delta * kFixed;
            // Rows stop at index 14, so samples 15 and 16 both test the last row while the columns
            // move on.
            const double row = kFirstRow + std::min(sample, 14) * kStepRow + delta * kFixed;
            // Target rows count down from the top: design y = height - target y.
            DrawList list;
            // Left and right edges share one fraction, as do top and bottom, so opposite edges
            // meet a sample line together. A line counted at both ends or at neither shows as a
            // wrong coverage.
            list.addTriangles(uprightAttachment(tex.get(), 30 + col, kH - (90 + row), 95 + col, kH - (40 + row), 255));
            // Half a pixel wide, so both sides can fall within one pixel column; the partial alpha
            // then multiplies a partial coverage.
            list.addTriangles(uprightAttachment(tex.get(), 120 + col, kH - (150 + row), 120.5 + col, kH - (100.25 + row), 170));
            // Half a pixel high, the same squeeze for rows, with the left edge fixed at .75 while
            // the right one moves.
            list.addTriangles(uprightAttachment(tex.get(), 150.75, kH - (60 + row), 200 + col, kH - (59.5 + row), 255));
            EXPECT_TRUE(fastEqualsGeneral(list)) << "sample " << sample << ", step " << delta;
        }
    }
}

// Many random attachments, the way animated skeletons place them.
TEST(CompositorFastPathTest, RandomAttachmentsMatchTheTrianglePath) {
    auto tex = picture(64, 64, false);
    auto opaque = picture(64, 64, true, "opaque");
    // The seed is fixed, so the attachment number in a failure message leads back to the same
    // attachment when the same build runs again. A higher round count continues the sequence and
    // leaves the first 300 as they were.
    Random rng(11);
    auto real = [&](float lo, float hi) { return lo + (hi - lo) * float(rng.next32() % 100000) / 100000.0f; };
    // PW_FASTPATH_ROUNDS raises the count for a longer search.
    const char* rounds = std::getenv("PW_FASTPATH_ROUNDS");
    const int n = rounds ? std::atoi(rounds) : 300;
    for (int i = 0; i < n; ++i) {
        DrawList list;
        const Texture* t = i % 3 == 0 ? opaque.get() : tex.get();
        const float x0 = real(0, 30), y0 = real(0, 30);
        // The part has whole-texel edges and stays inside the 64 by 64 picture: x0 = 12.7 gives
        // left 12 and a width of at most floor(51.3) = 51, so the right edge is at most 63. The
        // lower limit of 4 keeps it from being empty.
        const Rect uv(std::floor(x0), std::floor(y0), std::floor(real(4, 64 - x0)), std::floor(real(4, 64 - y0)));
        // Every fourth attachment gets a random alpha. Tinted ones have i % 6 == 1, which makes i
        // odd and no multiple of three, so they are drawn at alpha 255 from the soft picture.
        // Changing one of these divisors changes which combinations occur.
        const uint8_t alpha = i % 4 == 0 ? uint8_t(rng.next32() % 256) : 255;
        // Most bones stand upright; some are turned by a hair, as an animation leaves them.
        const float degrees = i % 5 < 2 ? 0.0f : i % 5 == 2 ? real(-0.0002f, 0.0002f)
                              : i % 5 == 3 ? real(-0.01f, 0.01f) : real(-180, 180);
        // A slot colour now and then: the tinted triangles' own path.
        const Color4B colour = i % 6 == 1 ? Color4B{uint8_t(rng.next32() % 256), uint8_t(rng.next32() % 256), 166, alpha}
                                          : Color4B{255, 255, 255, alpha};
        // Centres may lie up to 20 points outside the target, so many attachments are cut by its
        // edges.
        list.addTriangles(attachment(t, {real(-20, kW + 20), real(-20, kH + 20)}, real(2, 160), real(2, 160), degrees,
                                     uv, colour, i % 7 == 0 ? BlendFunc::additive() : BlendFunc::premultiplied()));
        // Stops at the first mismatch, since later rounds would mostly repeat the same failure.
        ASSERT_TRUE(fastEqualsGeneral(list)) << "attachment " << i;
    }
}

struct QuadCase {
    const char* what;
    bool opaque;
    AffineTransform transform;
    uint8_t opacity;
    Color3B colour;
    bool flipX;
};

TEST(CompositorFastPathTest, OpaquePicturesCopiedGiveTheSamePixelsAsOver) {
    auto solid = picture(100, 60, true);
    auto soft = picture(100, 60, false);
    // Only some of the opaque cases can be plain copies; fading and scaling have to go through
    // blending or sampling. The half-off case spans x -40 to 60 and y 150 to 210, so it is cut on
    // the left and at the top.
    const QuadCase cases[] = {
        {"opaque, moved", true, AffineTransform::translation(30, 40), 255, {}, false},
        {"opaque, fractional move", true, AffineTransform::translation(30.4f, 40.6f), 255, {}, false},
        {"opaque, tinted", true, AffineTransform::translation(12, 7), 255, {200, 120, 255}, false},
        {"opaque, mirrored", true, AffineTransform::translation(50, 20), 255, {}, true},
        {"opaque, half off", true, AffineTransform::translation(-40, 150), 255, {}, false},
        {"opaque, faded", true, AffineTransform::translation(30, 40), 128, {}, false},
        {"opaque, scaled", true, AffineTransform{1.5f, 0, 0, 1.5f, 20, 10}, 255, {}, false},
        {"soft alpha, moved", false, AffineTransform::translation(30, 40), 255, {}, false},
    };
    for (const QuadCase& c : cases) {
        DrawQuad q;
        q.texture = c.opaque ? solid.get() : soft.get();
        q.rect = Rect(0, 0, 100, 60);
        q.transform = c.transform;
        q.opacity = c.opacity;
        q.color = c.colour;
        q.flipX = c.flipX;
        DrawList list;
        list.addQuad(q);
        EXPECT_TRUE(fastEqualsGeneral(list)) << c.what;
    }
}

// A picture that is opaque in one part only: the copy is taken only where the part drawn is.
TEST(CompositorFastPathTest, AtlasPartsAreJudgedOpaqueOneByOne) {
    Image img;
    img.width = 40;
    img.height = 20;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) img.pixels.push_back(x < 20 ? argb(255, 200, 10, 10) : argb(100, 10, 90, 10));
    auto atlas = make<Texture>("atlas", std::move(img));
    // One part wholly opaque, one wholly soft, and one with ten columns of each. The last would
    // come out wrong if a part were judged by its first texels or by the picture as a whole.
    for (float left : {0.0f, 20.0f, 10.0f}) {
        DrawQuad q;
        q.texture = atlas.get();
        q.rect = Rect(left, 0, 20, 20);
        q.transform = AffineTransform::translation(60, 60);
        DrawList list;
        list.addQuad(q);
        EXPECT_TRUE(fastEqualsGeneral(list)) << "part from x " << left;
    }
}

// A picture whose pixels change in place (a canvas) is judged again after the change.
TEST(CompositorFastPathTest, ChangedPixelsAreJudgedAgain) {
    auto t = picture(50, 50, true);
    DrawQuad q;
    q.texture = t.get();
    q.rect = Rect(0, 0, 50, 50);
    q.transform = AffineTransform::translation(20, 20);
    DrawList list;
    list.addQuad(q);
    // The same compositor draws before and after the change, so a verdict remembered from the
    // first draw would be used again if the change went unnoticed.
    Compositor fast;
    Surface first(kW, kH);
    fillBackground(first);
    fast.draw(list, first, Compositor::designToPixels(Size(kW, kH), kW, kH));  // judged opaque
    // The list still points at this texture, so the second draw sees the new texels without being
    // rebuilt.
    for (uint32_t& p : t->mutableImage().pixels) p = argb(60, 30, 30, 30);
    Surface a(kW, kH), b(kW, kH);
    fillBackground(a);
    fillBackground(b);
    Compositor general;
    general.setFastPaths(false);
    const AffineTransform toPixels = Compositor::designToPixels(Size(kW, kH), kW, kH);
    fast.draw(list, a, toPixels);
    general.draw(list, b, toPixels);
    EXPECT_TRUE(samePixels(a, b));
    // The comparison alone would pass if both paths copied. The picture spans design 20 to 70, so
    // this pixel lies inside it; blended over the opaque background its alpha is 255, while a copy
    // would leave 60.
    EXPECT_NE(a.pixel(30, kH - 30), argb(60, 30, 30, 30)) << "the background must show through";
}

struct CoverCase {
    const char* what;
    bool opaque;
    AffineTransform transform;
    uint8_t opacity;
    bool covers;
};

TEST(CompositorFastPathTest, OnlyAnOpaqueFirstPictureOverTheWholeTargetSparesTheClear) {
    // At 276 by 202 it can be shifted and still cover: moved by (-10, -5) it spans x -10 to 266
    // and y -5 to 197.
    auto big = picture(kW + 20, kH + 10, true);
    auto soft = picture(kW, kH, false);
    // Each refused case fails for one reason. Moved right by 11 it leaves columns 0 to 10 bare,
    // while the scaled one does reach past every side, x -12 to 266.76, and is refused for its
    // scale.
    const CoverCase cases[] = {
        {"opaque, exactly over the target", true, AffineTransform::translation(-10, -5), 255, true},
        {"opaque, moved by a fraction", true, AffineTransform::translation(-9.6f, -4.7f), 255, true},
        {"opaque, too far right", true, AffineTransform::translation(11, 0), 255, false},
        {"opaque, faded", true, AffineTransform::translation(-10, -5), 254, false},
        {"opaque, scaled", true, AffineTransform{1.01f, 0, 0, 1.01f, -12, -6}, 255, false},
        {"soft alpha", false, AffineTransform::identity(), 255, false},
    };
    const AffineTransform toPixels = Compositor::designToPixels(Size(kW, kH), kW, kH);
    for (const CoverCase& c : cases) {
        DrawQuad q;
        q.texture = c.opaque ? big.get() : soft.get();
        q.rect = Rect(0, 0, float(q.texture->width()), float(q.texture->height()));
        q.transform = c.transform;
        q.opacity = c.opacity;
        DrawList list;
        list.addQuad(q);
        Compositor fast;
        EXPECT_EQ(fast.firstCoversTarget(list, kW, kH, toPixels), c.covers) << c.what;
        // Where the target is not covered the old contents may show through, so there is no second
        // frame to compare.
        if (!c.covers) continue;
        // Drawn over anything at all, the frame is the one drawn over a cleared target.
        Surface a(kW, kH), b(kW, kH);
        // The two targets start with different contents, one of them not even opaque, so equal
        // frames mean no earlier pixel survived.
        a.clear({1, 2, 3, 4});
        b.clear({0, 0, 0, 255});
        fast.draw(list, a, toPixels);
        fast.draw(list, b, toPixels);
        EXPECT_TRUE(samePixels(a, b)) << c.what;
    }
    Compositor general;
    general.setFastPaths(false);
    DrawList list;
    DrawQuad q;
    q.texture = big.get();
    q.rect = Rect(0, 0, float(big->width()), float(big->height()));
    // The same placement as the first covering case, so only the switched-off fast paths can
    // account for the refusal.
    q.transform = AffineTransform::translation(-10, -5);
    list.addQuad(q);
    EXPECT_FALSE(general.firstCoversTarget(list, kW, kH, toPixels)) << "the general path always clears";
}

// A canvas nothing was drawn into is passed over; once something is, it is drawn again.
TEST(CompositorFastPathTest, BlankCanvasesAreKnownTransparentUntilDrawnInto) {
    Harness h{HarnessOptions{}};
    ASSERT_TRUE(h.launch());
    auto canvas = RenderTexture::create(64, 64);
    EXPECT_TRUE(canvas->getTexture()->knownTransparent()) << "a new canvas is blank";
    canvas->beginWithClear({10, 20, 30, 255});
    canvas->end();
    EXPECT_FALSE(canvas->getTexture()->knownTransparent()) << "cleared to a colour";
    canvas->clear({0, 0, 0, 0});
    EXPECT_TRUE(canvas->getTexture()->knownTransparent()) << "cleared to transparent";
    auto dot = RenderTexture::create(8, 8);
    dot->clear({255, 0, 0, 255});
    dot->getSprite()->setPosition(20, 20);
    canvas->draw(dot->getSprite());
    EXPECT_FALSE(canvas->getTexture()->knownTransparent()) << "drawn into";
    // Sets the mark back by hand although the dot is still in the pixels, so the next check
    // depends on `mutableImage` alone. That call must come before the canvas is drawn below: with
    // the mark left on, the fast path would pass over a canvas that has something in it.
    canvas->getTexture()->markTransparent();
    canvas->getTexture()->mutableImage();
    EXPECT_FALSE(canvas->getTexture()->knownTransparent()) << "pixels handed out for writing";

    // Drawn blank, it changes nothing; drawn into, it shows.
    auto blank = RenderTexture::create(64, 64);
    DrawQuad q;
    q.texture = blank->getTexture();
    q.rect = Rect(0, 0, 64, 64);
    // Turned and enlarged, so the canvas goes through sampling and not a plain copy.
    q.transform = AffineTransform{1.3f, 0.2f, -0.2f, 1.3f, 40, 30};
    DrawList list;
    list.addQuad(q);
    EXPECT_TRUE(fastEqualsGeneral(list));
    q.texture = canvas->getTexture();
    // Emptied first, so the second comparison draws the written canvas alone.
    list.clear();
    list.addQuad(q);
    EXPECT_TRUE(fastEqualsGeneral(list));
}

}  // namespace
