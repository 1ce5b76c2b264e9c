/*
 * Draws small quads and triangles through the compositor into in-memory surfaces and compares the
 * resulting pixels with values worked out independently by simple integer formulas. Most tests
 * take one path: build a texture, place it with a transform, draw a one-item list, then read
 * pixels inside the shape and just outside it. Colours are premultiplied ARGB words, and design
 * rows count from the bottom while surface rows count from the top, so helpers translate between
 * the two. Exact comparison is used where no rounding is expected, and a tolerance of one step per
 * channel where blending may round differently. The last groups push transforms to extreme sizes
 * and check the reference blend formula against pixman itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/BlendPath.h"
#include "engine/render/Compositor.h"
#include "engine/render/Surface.h"
#include "tests/support/LogCapture.h"

using namespace eng;

namespace {

// Nothing is masked, so each argument must be 0 to 255: a larger value would spill into the
// channel above it.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }
// Channel i sits 24 - 8 * i bits up, so alpha (0) is the top byte and blue (3) the lowest.
int ch(uint32_t p, int i) { return int((p >> (24 - 8 * i)) & 255); }  // 0 = a, 1 = r, 2 = g, 3 = b

// Per channel: round(x * y / 255).
uint32_t mulPx(uint32_t p, int f) {
    // Alpha is scaled along with the colours, which keeps a premultiplied pixel premultiplied.
    // Example: 200 * 128 = 25600, plus 127 is 25727, divided by 255 gives 100.
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= uint32_t((ch(p, i) * f + 127) / 255) << (24 - 8 * i);
    return out;
}
// Source-over for premultiplied pixels: the source is added whole and the destination keeps the
// share that source alpha leaves. There is no clamp, so no source colour may exceed its own alpha,
// or a sum could pass 255 and carry into the next channel.
uint32_t over(uint32_t s, uint32_t d) {
    uint32_t out = 0;
    // Example: source green 0 and alpha 128 over destination green 200 gives 0 + (200 * 127 + 127)
    // / 255 = 100.
    for (int i = 0; i < 4; ++i) out |= uint32_t(ch(s, i) + (ch(d, i) * (255 - ch(s, 0)) + 127) / 255) << (24 - 8 * i);
    return out;
}

::testing::AssertionResult pixelNear(uint32_t actual, uint32_t expected, int tol = 1) {
    // Channels are compared one by one because a difference between whole words would mean
    // nothing: one step of red is 65536. The first channel out of tolerance ends the search, and
    // the message shows both whole pixels in hex.
    for (int i = 0; i < 4; ++i) {
        if (std::abs(ch(actual, i) - ch(expected, i)) > tol) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "pixel %08x, expected %08x (+-%d)", actual, expected, tol);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

// The pixel is stored as given, so callers must pass it already premultiplied.
RefPtr<Texture> solidTexture(int w, int h, uint32_t px, const std::string& name = "solid") {
    Image img;
    img.width = w;
    img.height = h;
    // The cast comes before the multiplication so that the product is computed as size_t and not
    // as int.
    img.pixels.assign(static_cast<size_t>(w) * h, px);
    return make<Texture>(name, std::move(img));
}

// Every texel distinct and opaque, so a misplaced texel shows.
RefPtr<Texture> patternTexture(int w, int h) {
    // Red encodes the column and green the row, in steps of 30. Width and height must stay at 8 or
    // less: column 7 gives 230, but column 8 would give 260 and overflow the channel.
    Image img;
    img.width = w;
    img.height = h;
    // Rows are appended top first, so texel (x, y) lands at index y * w + x.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.pixels.push_back(argb(255, 20 + 30 * x, 20 + 30 * y, 100));
    return make<Texture>("pattern", std::move(img));
}

// A small render-texture-like target: 1 point = 1 pixel, design origin bottom-left.
class CompositorTest : public ::testing::Test {
protected:
    static constexpr int W = 16, H = 16;

    void SetUp() override {
        log::resetOnce();
    }

    // Places the whole texture with its bottom-left corner at design point (x, y) and leaves the
    // other fields at their defaults. It takes a plain pointer, so the tests keep their RefPtr
    // alive until the draw is done.
    DrawQuad quadAt(const Texture* tex, float x, float y) {
        DrawQuad q;
        q.texture = tex;
        q.rect = Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
        q.transform = AffineTransform::translation(x, y);
        return q;
    }
    void draw(const DrawQuad& q) { draw(q, target); }
    // The design size passed is the surface's own size, which makes one point one pixel and leaves
    // only the vertical flip. The list is new on each call, so quads from earlier calls are not
    // drawn again.
    void draw(const DrawQuad& q, Surface& s) {
        DrawList list;
        list.addQuad(q);
        compositor.draw(list, s, Compositor::designToPixels(Size(float(s.width()), float(s.height())), s.width(), s.height()));
    }
    // Taken by value and moved into the list, so a caller can pass a named object and still have
    // it afterwards.
    void drawTriangles(DrawTriangles t, Surface& s) {
        DrawList list;
        list.addTriangles(std::move(t));
        compositor.draw(list, s, Compositor::designToPixels(Size(float(s.width()), float(s.height())), s.width(), s.height()));
    }
    // Pixel at design point column x, design row y counted from the bottom.
    uint32_t at(int x, int y) const { return target.pixel(x, H - 1 - y); }
    // Compares exactly, with no tolerance: a draw that should do nothing must not shift a pixel by
    // even one step.
    bool untouched(const Surface& s, uint32_t bg) const {
        for (uint32_t p : s.image().pixels)
            if (p != bg) return false;
        return true;
    }

    // GoogleTest builds a new fixture for each test, so whatever the compositor keeps between
    // draws lasts for one test only.
    Compositor compositor;
    // Several tests draw without clearing first and expect 0 outside the picture, so they rely on
    // a new surface starting out transparent.
    Surface target{W, H};
    testsupport::LogCapture capture_;
    // Must stay declared after capture_: members are initialised in declaration order, and this
    // reference binds to a part of it.
    std::vector<std::string>& logged = capture_.lines;
};

TEST_F(CompositorTest, SurfaceClearStoresPremultipliedColour) {
    // The colour goes in unmultiplied and is stored scaled by alpha: 200 * 128 / 255 is about 100,
    // 100 becomes 50 and 50 becomes 25.
    target.clear({200, 100, 50, 128});
    EXPECT_TRUE(pixelNear(target.pixel(3, 3), argb(128, 100, 50, 25)));
    // The surface has just been filled with a nonzero colour, so a 0 here can only mean that reads
    // outside the bounds return 0 instead of a neighbouring pixel.
    EXPECT_EQ(target.pixel(-1, 0), 0u);
    EXPECT_EQ(target.pixel(W, 0), 0u);

    Surface bad(0, 5);
    EXPECT_TRUE(bad.empty());
    bad.clear({1, 2, 3, 4});  // harmless
    EXPECT_FALSE(logged.empty());
}

TEST_F(CompositorTest, NormalAndStraightAlphaBlendAsOver) {
    struct Case {
        const char* name;
        uint32_t src, dst;
        BlendFunc blend;
    };
    // Worked example, half on half: alpha is 128 + 100 * 127 / 255, about 178, and green is 0 +
    // 50. On a clear destination the source comes through unchanged.
    const Case cases[] = {
        {"opaque on opaque", argb(255, 200, 10, 30), argb(255, 0, 0, 255), BlendFunc::premultiplied()},
        {"half on opaque", argb(128, 100, 0, 64), argb(255, 0, 200, 0), BlendFunc::premultiplied()},
        {"half on clear", argb(128, 100, 0, 64), 0, BlendFunc::premultiplied()},
        {"half on half", argb(128, 100, 0, 64), argb(100, 0, 100, 0), BlendFunc::premultiplied()},
        {"straight alpha reads as normal", argb(128, 100, 0, 64), argb(255, 0, 200, 0), BlendFunc::straightAlpha()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the words straight into the pixels, because the values are already premultiplied
        // and clear() would multiply them again.
        std::fill(target.image().pixels.begin(), target.image().pixels.end(), c.dst);
        auto tex = solidTexture(4, 4, c.src);
        DrawQuad q = quadAt(tex.get(), 2, 3);
        q.blend = c.blend;
        draw(q);
        // The 4 by 4 quad at (2, 3) covers columns 2 to 5 and rows 3 to 6, so this point and the
        // next are its opposite corners.
        EXPECT_TRUE(pixelNear(at(2, 3), over(c.src, c.dst)));
        EXPECT_TRUE(pixelNear(at(5, 6), over(c.src, c.dst)));
        EXPECT_EQ(at(1, 3), c.dst);  // just outside, left
        EXPECT_EQ(at(6, 3), c.dst);  // just outside, right
        EXPECT_EQ(at(2, 7), c.dst);  // just above
        EXPECT_EQ(at(2, 2), c.dst);  // just below
    }
}

TEST_F(CompositorTest, EraserLowersDestinationAlpha) {
    const uint32_t dst = argb(255, 200, 100, 50);
    std::fill(target.image().pixels.begin(), target.image().pixels.end(), dst);
    auto brush = solidTexture(4, 4, argb(128, 128, 128, 128));  // colour must not matter
    DrawQuad q = quadAt(brush.get(), 0, 0);
    q.blend = BlendFunc::eraser();
    draw(q);
    // What stays is the share 255 - 128 = 127 of each channel, alpha included: (255, 200, 100, 50)
    // becomes (127, 100, 50, 25).
    EXPECT_TRUE(pixelNear(at(1, 1), mulPx(dst, 255 - 128)));
    EXPECT_EQ(at(5, 5), dst);

    auto hard = solidTexture(4, 4, argb(255, 255, 255, 255));
    q = quadAt(hard.get(), 8, 8);
    q.blend = BlendFunc::eraser();
    draw(q);
    EXPECT_EQ(at(9, 9), 0u);  // a fully opaque brush leaves a hole
}

TEST_F(CompositorTest, AdditiveSumsAndClamps) {
    // Both spellings have to give the same plain sum of premultiplied pixels.
    const BlendFunc pairs[] = {BlendFunc::additive(), {BlendFactor::One, BlendFactor::One}};
    for (BlendFunc blend : pairs) {
        std::fill(target.image().pixels.begin(), target.image().pixels.end(), argb(255, 200, 100, 0));
        auto tex = solidTexture(2, 2, argb(128, 100, 50, 20));
        DrawQuad q = quadAt(tex.get(), 4, 4);
        q.blend = blend;
        draw(q);
        // Alpha 255 + 128 and red 200 + 100 both stop at 255, while green 100 + 50 and blue 0 + 20
        // are plain sums. A wrap instead of a clamp would leave red at 44.
        EXPECT_EQ(at(4, 4), argb(255, 255, 150, 20));
    }
}

TEST_F(CompositorTest, TintMultipliesThePictureWithoutShowingTheBackground) {
    const uint32_t bg = argb(255, 0, 0, 255);
    std::fill(target.image().pixels.begin(), target.image().pixels.end(), bg);
    auto opaque = solidTexture(4, 4, argb(255, 200, 255, 100));
    DrawQuad q = quadAt(opaque.get(), 0, 0);
    // Blue tells the two possible results apart: 100 * 166 / 255 is 65. If the tint also lowered
    // alpha to 166, a further 89 of background blue would show through and give 154.
    q.color = {166, 166, 166};
    draw(q);
    // An opaque picture stays opaque: no blue from the background in the result.
    EXPECT_TRUE(pixelNear(at(1, 1), argb(255, 200 * 166 / 255, 166, 100 * 166 / 255)));

    auto half = solidTexture(4, 4, argb(128, 128, 64, 0));
    q = quadAt(half.get(), 8, 8);
    q.color = {255, 0, 128};
    draw(q);
    // The tint leaves alpha at 128, turns green 64 into 0 and keeps red at 128. Over the blue
    // background that gives red 128 and blue 127.
    EXPECT_TRUE(pixelNear(at(9, 9), over(argb(128, 128, 0, 0), bg)));

    // The tinted copy follows the texture's pixels when they change.
    opaque->mutableImage().pixels.assign(16, argb(255, 255, 255, 255));
    // Same texture object and same tint as the first draw, so a tinted copy found by those two
    // alone would still give red 130 instead of 166.
    q = quadAt(opaque.get(), 0, 0);
    q.color = {166, 166, 166};
    draw(q);
    EXPECT_TRUE(pixelNear(at(1, 1), argb(255, 166, 166, 166)));
}

TEST_F(CompositorTest, OpacityScalesTheSource) {
    const uint32_t bg = argb(255, 0, 200, 0);
    std::fill(target.image().pixels.begin(), target.image().pixels.end(), bg);
    const uint32_t src = argb(255, 255, 0, 100);
    auto tex = solidTexture(4, 4, src);
    DrawQuad q = quadAt(tex.get(), 0, 0);
    q.opacity = 128;
    draw(q);
    // Opacity scales the whole premultiplied source to (128, 128, 0, 50) before it is laid over
    // the background, which adds 100 of green.
    EXPECT_TRUE(pixelNear(at(1, 1), over(mulPx(src, 128), bg)));

    // Opacity 0 draws nothing at all.
    q = quadAt(tex.get(), 8, 8);
    q.opacity = 0;
    draw(q);
    EXPECT_EQ(at(9, 9), bg);
}

TEST_F(CompositorTest, FlipsMirrorThePictureInsideAnUnchangedBox) {
    auto tex = patternTexture(4, 3);
    const Image& img = tex->image();
    // The 4 by 3 picture covers columns 5 to 8 and rows 6 to 8. A flip changes which texel each
    // pixel shows and must not move that box.
    DrawQuad q = quadAt(tex.get(), 5, 6);
    q.flipX = true;
    draw(q);
    // Design row 6 + 2 is the picture's top row (texture row 0).
    for (int x = 0; x < 4; ++x) EXPECT_EQ(at(5 + x, 8), img.at(3 - x, 0)) << x;
    EXPECT_EQ(at(5, 6), img.at(3, 2));
    EXPECT_EQ(at(4, 6), 0u);
    EXPECT_EQ(at(9, 6), 0u);

    target.clear({0, 0, 0, 0});
    q.flipX = false;
    q.flipY = true;
    draw(q);
    // With only flipY set, the bottom row of the box shows texture row 0 while columns keep their
    // order.
    EXPECT_EQ(at(5, 6), img.at(0, 0));
    EXPECT_EQ(at(8, 8), img.at(3, 2));
}

TEST_F(CompositorTest, TextureRectSelectsAnAtlasRegion) {
    auto tex = patternTexture(6, 5);
    DrawQuad q = quadAt(tex.get(), 2, 2);
    // The region is given in texels from the texture's top left: columns 1 to 3, rows 2 to 3. Its
    // offset picks texels only; the region is still drawn at (2, 2), covering columns 2 to 4 and
    // rows 2 to 3.
    q.rect = Rect(1, 2, 3, 2);
    draw(q);
    EXPECT_EQ(at(2, 3), tex->image().at(1, 2));  // top-left of the region
    EXPECT_EQ(at(4, 2), tex->image().at(3, 3));  // bottom-right
    EXPECT_EQ(at(5, 2), 0u);
    EXPECT_EQ(at(2, 4), 0u);
}

TEST_F(CompositorTest, QuarterTurnMapsCornersWhereExpected) {
    // 4 wide, 2 high; turned 90 degrees clockwise about its bottom-left corner at (4, 10) it
    // spans x 4..6, y 6..10: the picture's left edge is now its top.
    auto tex = patternTexture(4, 2);
    const Image& img = tex->image();
    DrawQuad q = quadAt(tex.get(), 0, 0);
    // The rotation applies first and sends (x, y) to (y, -x), then the translation moves it. Texel
    // (0, 0) has its centre at (0.5, 1.5), which turns into (1.5, -0.5) and lands at (5.5, 9.5),
    // inside pixel (5, 9).
    q.transform = AffineTransform::translation(4, 10) * AffineTransform::rotationCW(90);
    draw(q);
    EXPECT_EQ(at(5, 9), img.at(0, 0));  // top-left texel: the corner at (4,10) side, upper edge
    EXPECT_EQ(at(4, 9), img.at(0, 1));
    EXPECT_EQ(at(5, 6), img.at(3, 0));
    EXPECT_EQ(at(4, 6), img.at(3, 1));
    // This and the next three points lie one pixel outside the left, right, top and bottom edges
    // of the turned box.
    EXPECT_EQ(at(3, 8), 0u);
    EXPECT_EQ(at(6, 8), 0u);
    EXPECT_EQ(at(4, 10), 0u);
    EXPECT_EQ(at(4, 5), 0u);
}

TEST_F(CompositorTest, RotatedQuadCoversItsOutlineOnly) {
    Surface big(64, 64);
    auto tex = solidTexture(20, 20, argb(255, 255, 0, 0));
    DrawQuad q = quadAt(tex.get(), 0, 0);
    // A 20-point square turned 45 degrees about its centre, centred at (32, 32).
    q.transform = AffineTransform::translation(32, 32) * AffineTransform::rotationCW(45) *
                  AffineTransform::translation(-10, -10);
    draw(q, big);
    // The shape is symmetric about the middle of the surface, so pixel() can be used here without
    // converting rows.
    EXPECT_EQ(big.pixel(32, 32), argb(255, 255, 0, 0));
    EXPECT_EQ(big.pixel(32, 32 - 12), argb(255, 255, 0, 0));  // along the diagonal, inside
    EXPECT_EQ(big.pixel(32 - 12, 32 - 12), 0u);               // the old corner is now outside
    EXPECT_EQ(big.pixel(32, 32 - 16), 0u);                    // beyond the tip (14.1 away)
}

TEST_F(CompositorTest, LargeTurnedQuadIsFilledWithoutGapsOrSpill) {
    // Large enough to be drawn band by band; every pixel clearly inside must be painted and
    // every pixel clearly outside left alone.
    const int S = 200;
    Surface big(S, S);
    const uint32_t red = argb(255, 255, 0, 0);
    auto tex = solidTexture(60, 40, red);
    // At 2.5 the quad is 150 by 100 and, turned by 30 degrees, reaches about 90 pixels from the
    // centre, so it still fits the 200-pixel surface.
    for (float scale : {1.0f, 2.5f}) {
        SCOPED_TRACE(scale);
        big.clear({0, 0, 0, 0});
        DrawQuad q = quadAt(tex.get(), 0, 0);
        const AffineTransform toDesign = AffineTransform::translation(100, 100) * AffineTransform::rotationCW(30) *
                                         AffineTransform::scaling(scale, scale) * AffineTransform::translation(-30, -20);
        q.transform = toDesign;
        draw(q, big);
        const AffineTransform back = toDesign.inverse();
        // At scale 1 this is 2 points, at 2.5 it is 1.1. Pixels closer to the outline than this
        // may be partly covered, and neither counter judges them.
        const float margin = 1.5f / scale + 0.5f;  // the filter's reach, in quad points
        int wrongInside = 0, wrongOutside = 0;
        for (int y = 0; y < S; ++y) {
            for (int x = 0; x < S; ++x) {
                // Takes the pixel's centre, turns the row from top-down to bottom-up, and maps it
                // back into the quad's own points, where inside and outside are plain range
                // checks.
                Vec2 u = back.apply({x + 0.5f, S - y - 0.5f});
                const uint32_t p = big.pixel(x, y);
                if (u.x > margin && u.y > margin && u.x < 60 - margin && u.y < 40 - margin)
                    wrongInside += p != red;
                else if (u.x < -margin || u.y < -margin || u.x > 60 + margin || u.y > 40 + margin)
                    wrongOutside += p != 0;
            }
        }
        EXPECT_EQ(wrongInside, 0);
        EXPECT_EQ(wrongOutside, 0);
    }
}

TEST_F(CompositorTest, ScaledQuadFillsItsScaledBox) {
    auto tex = solidTexture(4, 4, argb(255, 10, 200, 30));
    DrawQuad q = quadAt(tex.get(), 0, 0);
    q.transform = AffineTransform::translation(2, 2) * AffineTransform::scaling(2, 2);
    draw(q);
    // The doubled quad covers pixels 2 to 9. The check stays one pixel inside that box, where
    // filtering a single colour must return it exactly.
    for (int y = 3; y <= 8; ++y)
        for (int x = 3; x <= 8; ++x) EXPECT_EQ(at(x, y), argb(255, 10, 200, 30)) << x << "," << y;
    EXPECT_EQ(at(1, 5), 0u);
    EXPECT_EQ(at(11, 5), 0u);
    EXPECT_EQ(at(5, 11), 0u);
    // The outermost ring fades: the picture ends mid-texel under bilinear filtering.
    EXPECT_GT(ch(at(2, 5), 0), 0);
    EXPECT_LE(ch(at(2, 5), 0), 255);
}

TEST_F(CompositorTest, ExactFitStretchesTheDesignAreaOverAnyWindow) {
    // Half of the 1024 by 768 design area in each direction. The 2048 by 768 window stretches it
    // by 2 across and 1 down, so a mapping with one shared scale would fail.
    auto tex = solidTexture(512, 384, argb(255, 0, 0, 255));
    struct Case {
        int w, h;
    };
    for (Case c : {Case{512, 384}, Case{2048, 768}, Case{1024, 768}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Surface window(c.w, c.h);
        DrawList list;
        DrawQuad q = quadAt(tex.get(), 0, 0);  // the design area's bottom-left quarter
        list.addQuad(q);
        compositor.draw(list, window, Compositor::designToPixels(Size(1024, 768), c.w, c.h));
        // The quarter's edges in window pixels. The four probes sit a pixel or so off these edges,
        // so the result does not hang on how the edge itself is filtered.
        const int qw = c.w / 2, qh = c.h / 2;
        EXPECT_EQ(window.pixel(1, c.h - 2), argb(255, 0, 0, 255));             // bottom-left corner
        EXPECT_EQ(window.pixel(qw - 2, c.h - qh + 1), argb(255, 0, 0, 255));   // inner corner
        EXPECT_EQ(window.pixel(qw + 1, c.h - 2), 0u);                          // right of it
        EXPECT_EQ(window.pixel(1, c.h - qh - 2), 0u);                          // above it
    }
    AffineTransform t = Compositor::designToPixels(Size(1024, 768), 2048, 768);
    // The design area's top-right corner maps to pixel row 0 and its origin to row 768, which pins
    // down the vertical flip.
    Vec2 p = t.apply({1024, 768});
    EXPECT_FLOAT_EQ(p.x, 2048);
    EXPECT_FLOAT_EQ(p.y, 0);
    p = t.apply({0, 0});
    EXPECT_FLOAT_EQ(p.y, 768);
}

TEST_F(CompositorTest, RenderTextureMappingPutsDesignPointsOnTexelsFromTheBottomLeft) {
    Image canvas;
    canvas.width = 8;
    canvas.height = 6;
    canvas.pixels.assign(48, 0);
    // The surface draws into canvas, so canvas has to outlive it and can be inspected directly
    // below.
    Surface s(canvas);  // draws straight into the borrowed pixels
    auto dot = solidTexture(1, 1, argb(255, 255, 255, 255));
    draw(quadAt(dot.get(), 2, 1), s);
    EXPECT_EQ(canvas.at(2, 6 - 1 - 1), argb(255, 255, 255, 255));
    // Counting lit pixels proves that the dot did not also touch a neighbour, which the single
    // lookup above would miss.
    int lit = 0;
    for (uint32_t p : canvas.pixels) lit += p != 0;
    EXPECT_EQ(lit, 1);
}

TEST_F(CompositorTest, FarAwayAndDegenerateQuadsDrawNothing) {
    const uint32_t bg = argb(255, 1, 2, 3);
    target.clear({1, 2, 3, 255});
    auto tex = solidTexture(64, 64, argb(255, 255, 0, 0));
    const float nan = std::nanf("");
    // The first three offsets are far beyond what pixman's 16.16 fixed point can hold (just under
    // 32768), whereas 15000 fits and simply lies off the 16-pixel target.
    const AffineTransform transforms[] = {
        AffineTransform::translation(1e9f, 5e7f),
        AffineTransform::translation(564654592.f, 56456456.f),
        AffineTransform::translation(-1e9f, -1e9f),
        AffineTransform::translation(15000, 1221),
        AffineTransform::scaling(0, 1),                    // zero scale
        AffineTransform::scaling(0, 0),
        AffineTransform{1, 0, 0, 1, nan, 3},               // not a number
        AffineTransform::scaling(1e-30f, 1e-30f),          // vanishes
    };
    // The target is not cleared between cases, so the one check after the loop and the bad quads
    // that follow covers them all.
    for (const AffineTransform& t : transforms) {
        DrawQuad q = quadAt(tex.get(), 0, 0);
        q.transform = t;
        draw(q);
    }
    DrawQuad zeroRect = quadAt(tex.get(), 0, 0);
    zeroRect.rect = Rect(0, 0, 0, 10);
    draw(zeroRect);
    DrawQuad offTexture = quadAt(tex.get(), 0, 0);
    offTexture.rect = Rect(500, 500, 10, 10);
    draw(offTexture);
    auto empty = make<Texture>("missing", Image{});
    draw(quadAt(empty.get(), 0, 0));
    EXPECT_TRUE(untouched(target, bg));

    // A long turned quad reaching billions of pixels beyond a target it crosses.
    Surface big(64, 64);
    // About 6.4 billion pixels long and 0.64 high. No pixel is checked afterwards; the test asks
    // only that the draw returns.
    DrawQuad beam = quadAt(tex.get(), 0, 0);
    beam.transform = AffineTransform::translation(32, 32) * AffineTransform::rotationCW(1) *
                     AffineTransform::scaling(1e8f, 0.01f) * AffineTransform::translation(-32, 0);
    draw(beam, big);

    // A picture stretched enormously over the target still fills it.
    DrawQuad huge = quadAt(tex.get(), 0, 0);
    // Spans from -100000 to 540000 in both directions, so the target lies well inside one enlarged
    // part of the picture.
    huge.transform = AffineTransform::translation(-1e5f, -1e5f) * AffineTransform::scaling(1e4f, 1e4f);
    draw(huge);
    EXPECT_EQ(at(8, 8), argb(255, 255, 0, 0));
}

TEST_F(CompositorTest, BadCallsAreLoggedAndSkipped) {
    DrawQuad q;  // no texture
    draw(q);
    DrawTriangles t;
    t.vertices.resize(3);
    drawTriangles(t, target);
    auto tex = solidTexture(2, 2, argb(255, 9, 9, 9));
    DrawTriangles partial;
    partial.texture = tex.get();
    // Four vertices do not make whole triangles.
    partial.vertices.resize(4);
    drawTriangles(partial, target);
    EXPECT_TRUE(untouched(target, 0));
    // One line for each of the three bad calls: a quad without a texture, triangles without a
    // texture, and a vertex count not divisible by 3. Calls added above this line would change the
    // count.
    EXPECT_EQ(logged.size(), 3u);

    // A surface over an inconsistent image refuses instead of writing out of bounds.
    Image broken;
    // The size claims 100 pixels while the pixel vector is still empty.
    broken.width = 10;
    broken.height = 10;
    Surface s(broken);
    EXPECT_TRUE(s.empty());
    draw(quadAt(tex.get(), 0, 0), s);
}

// Two triangles with the UVs of the quad's corners.
DrawTriangles asTriangles(const Texture* tex, float x, float y, float w, float h, Color4B c = {}) {
    // Texture coordinates are in texels, not 0 to 1, and count down from the top, so the bottom
    // corners get v = th and the top ones v = 0.
    DrawTriangles t;
    t.texture = tex;
    const float tw = float(tex->width()), th = float(tex->height());
    DrawVertex bl{{x, y}, {0, th}, c}, br{{x + w, y}, {tw, th}, c}, tl{{x, y + h}, {0, 0}, c},
        tr{{x + w, y + h}, {tw, 0}, c};
    // The two triangles share the diagonal from bottom left to top right and together cover the
    // rectangle once.
    t.vertices = {bl, br, tr, bl, tr, tl};
    return t;
}

TEST_F(CompositorTest, TrianglePairMatchesTheQuad) {
    auto tex = patternTexture(5, 4);
    struct Case {
        const char* name;
        float x, y, scale;
        bool exactEverywhere;
    };
    // At scale 1 on whole pixels the two paths must agree exactly over the entire surface. At 2.5
    // the box ends at x = 14.5, halfway through a pixel, so only its interior is compared, with a
    // tolerance of one.
    for (Case c : {Case{"placed", 3, 4, 1, true}, Case{"scaled", 2, 1, 2.5f, false}}) {
        SCOPED_TRACE(c.name);
        Surface a(W, H), b(W, H);
        a.clear({0, 0, 80, 255});
        b.clear({0, 0, 80, 255});
        DrawQuad q = quadAt(tex.get(), 0, 0);
        q.transform = AffineTransform::translation(c.x, c.y) * AffineTransform::scaling(c.scale, c.scale);
        draw(q, a);
        drawTriangles(asTriangles(tex.get(), c.x, c.y, 5 * c.scale, 4 * c.scale), b);
        int differ = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                // Away from the outline both paths sample the same texels; on it, coverage
                // and filtering may round differently.
                double dx = x + 0.5 - c.x, dy = (H - y - 0.5) - c.y;
                bool interior = dx > 1 && dy > 1 && dx < 5 * c.scale - 1 && dy < 4 * c.scale - 1;
                if (c.exactEverywhere || interior) {
                    if (!pixelNear(a.pixel(x, y), b.pixel(x, y), c.exactEverywhere ? 0 : 1)) ++differ;
                }
            }
        }
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(CompositorTest, TriangleColourTintsAndFades) {
    const uint32_t bg = argb(255, 0, 0, 200);
    auto tex = solidTexture(4, 4, argb(255, 200, 200, 200));
    Surface s(W, H);
    std::fill(s.image().pixels.begin(), s.image().pixels.end(), bg);
    // Vertex colour multiplies the picture: 200 * 128 / 255 gives green 100, and blue goes to 0.
    // Any of the background's blue 200 in the result would mean the tint had changed alpha.
    drawTriangles(asTriangles(tex.get(), 0, 0, 4, 4, {255, 128, 0, 255}), s);
    EXPECT_TRUE(pixelNear(s.pixel(1, H - 2), argb(255, 200, 100, 0)));  // no background in it

    // Vertex alpha 128 fades the picture to (128, 100, 100, 100). Over the background that makes
    // red and green 100 and blue 100 + 100 = 200.
    drawTriangles(asTriangles(tex.get(), 8, 8, 4, 4, {255, 255, 255, 128}), s);
    EXPECT_TRUE(pixelNear(s.pixel(9, H - 10), over(mulPx(argb(255, 200, 200, 200), 128), bg)));

    // A triangle that reaches far off the target is clipped, not wrapped by fixed point.
    DrawTriangles far;
    far.texture = tex.get();
    // The corners lie ten million pixels out, yet the triangle covers the target, so the pixel
    // checked below must show the texture's colour.
    far.vertices = {{{-1e7f, -1e7f}, {0, 4}}, {{1e7f, -1e7f}, {4, 4}}, {{0, 1e7f}, {2, 0}}};
    drawTriangles(far, s);
    EXPECT_TRUE(pixelNear(s.pixel(5, 5), argb(255, 200, 200, 200)));
}

TEST_F(CompositorTest, GenericPathFollowsTheFormula) {
    // Multiply: (DstColor, Zero) gives src * dst per channel, alpha included.
    const uint32_t bg = argb(255, 200, 100, 255);
    std::fill(target.image().pixels.begin(), target.image().pixels.end(), bg);
    auto tex = solidTexture(4, 4, argb(255, 128, 255, 0));
    DrawQuad q = quadAt(tex.get(), 0, 0);
    q.blend = {BlendFactor::DstColor, BlendFactor::Zero};
    draw(q);
    // Red is 128 * 200 / 255, about 100; green is 255 * 100 / 255 = 100; blue is 0 because the
    // source has none.
    EXPECT_TRUE(pixelNear(at(1, 1), argb(255, 100, 100, 0)));
    EXPECT_EQ(at(5, 5), bg);

    // (One, Zero) replaces what is under the quad, and only there, even when rotated.
    Surface big(32, 32);
    big.clear({0, 255, 0, 255});
    // Fully transparent on purpose: source-over would leave the green as it was, while (One, Zero)
    // has to punch a hole.
    auto clear = solidTexture(8, 8, 0);
    q = quadAt(clear.get(), 0, 0);
    q.blend = {BlendFactor::One, BlendFactor::Zero};
    q.transform = AffineTransform::translation(16, 16) * AffineTransform::rotationCW(30) *
                  AffineTransform::translation(-4, -4);
    draw(q, big);
    // The turned 8 by 8 square reaches about 5.5 pixels from the centre, so this pixel is inside
    // it and the two checked next are well outside.
    EXPECT_EQ(big.pixel(16, 16), 0u);
    EXPECT_EQ(big.pixel(2, 2), argb(255, 0, 255, 0));
    EXPECT_EQ(big.pixel(16, 27), argb(255, 0, 255, 0));
}

TEST(BlendPathTest, ReferenceFormulaAgreesWithTheOperators) {
    // All are valid premultiplied pixels, from clear through partly transparent to opaque. Each is
    // used as source and as destination, giving 25 pairs per blend.
    const uint32_t pixels[] = {0, argb(255, 255, 255, 255), argb(128, 100, 20, 64), argb(255, 10, 200, 30),
                               argb(40, 40, 0, 10)};
    const BlendFunc pairs[] = {BlendFunc::premultiplied(), BlendFunc::straightAlpha(), BlendFunc::additive(),
                               {BlendFactor::One, BlendFactor::One}, BlendFunc::eraser()};
    for (BlendFunc f : pairs) {
        pixman_op_t op = pixmanOperator(classifyBlend(f));
        for (uint32_t s : pixels) {
            for (uint32_t d : pixels) {
                // Copies, because pixman writes its result into the destination word: after the
                // composite, dp holds the blended pixel while s and d stay intact for blendPixel.
                uint32_t sp = s, dp = d;
                // A one-pixel image over the local variable, with a stride of 4 bytes. Pixman does
                // not own this memory, so dp can still be read after the unref.
                pixman_image_t* si = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &sp, 4);
                pixman_image_t* di = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &dp, 4);
                pixman_image_composite32(op, si, nullptr, di, 0, 0, 0, 0, 0, 0, 1, 1);
                pixman_image_unref(si);
                pixman_image_unref(di);
                EXPECT_TRUE(pixelNear(blendPixel(f, s, d), dp)) << int(f.src) << "/" << int(f.dst);
            }
        }
    }
    EXPECT_EQ(classifyBlend({BlendFactor::DstColor, BlendFactor::Zero}), BlendPath::Generic);
    EXPECT_EQ(classifyBlend(BlendFunc::eraser()), BlendPath::OutReverse);
}

}  // namespace

// Pictures sized like a particle with a size variance of 1e32: cutting their edges at the
// target rounds by more than the target is wide, and what is left must still be inside it.
TEST_F(CompositorTest, AstronomicallyLargePicturesStillCoverTheTargetExactly) {
    auto tex = solidTexture(2, 2, argb(255, 0, 200, 0));
    // Read from the right: the 2 by 2 picture is centred on the origin, scaled, turned, and then
    // moved to (8, 8), the middle of the target. Each one therefore covers the target many times
    // over.
    const AffineTransform transforms[] = {
        AffineTransform::translation(8, 8) * AffineTransform::rotationCW(0.7f) * AffineTransform::scaling(3e31f, 3e31f) *
            AffineTransform::translation(-1, -1),
        AffineTransform::translation(8, 8) * AffineTransform::rotationCW(-2.1f) * AffineTransform::scaling(1e30f, 2e31f) *
            AffineTransform::translation(-1, -1),
        AffineTransform::translation(8, 8) * AffineTransform::rotationCW(0.3f) * AffineTransform::scaling(1e36f, 1e36f) *
            AffineTransform::translation(-1, -1),
    };
    // Both ways a turned quad is drawn: sampled through its outline (the usual blends) and
    // through a coverage mask (a blend only the generic formula does, as a glitter file asks).
    const BlendFunc blends[] = {BlendFunc::premultiplied(), {BlendFactor::SrcAlpha, BlendFactor::Zero}};
    for (const BlendFunc& blend : blends) {
        for (const AffineTransform& t : transforms) {
            SCOPED_TRACE(testing::Message() << "blend " << int(blend.dst) << ", transform a " << t.a);
            // Wiped for each case, so green left by an earlier draw cannot hide a gap in this one.
            target.clear({0, 0, 0, 0});
            DrawQuad q = quadAt(tex.get(), 0, 0);
            q.transform = t;
            q.blend = blend;
            draw(q);
            // The source is opaque, so both blends must give the same exact green. ASSERT stops at
            // the first wrong pixel instead of reporting up to 256 of them.
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) ASSERT_EQ(at(x, y), argb(255, 0, 200, 0)) << x << "," << y;
        }
    }
    // Corners at infinity say nothing drawable: skipped.
    target.clear({0, 0, 0, 0});
    // 3e38 is still a finite float, the limit being about 3.4e38, but multiplying it by 1e3
    // overflows to infinity.
    DrawQuad inf = quadAt(tex.get(), 0, 0);
    inf.transform = AffineTransform::translation(8, 8) * AffineTransform::rotationCW(0.7f) *
                    AffineTransform::scaling(3e38f, 3e38f) * AffineTransform::scaling(1e3f, 1e3f);
    draw(inf);
    EXPECT_TRUE(untouched(target, 0));
}
