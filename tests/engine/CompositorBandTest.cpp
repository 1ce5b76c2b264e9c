// The compositor's band path: triangles of a trail through one coverage mask.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Compositor.h"
#include "engine/render/Surface.h"

using namespace eng;

namespace {

constexpr int W = 64, H = 64;

int red(uint32_t p) { return int(p >> 16 & 255); }

RefPtr<Texture> whiteTexture() {
    Image img;
    img.width = img.height = 4;
    img.pixels.assign(16, 0xFFFFFFFFu);
    return make<Texture>("white", std::move(img));
}

// A rectangle in design points as a band of two triangles sharing its diagonal; its texture
// coordinates stay inside the texture's middle, so sampling never fades at the picture's edge.
DrawTriangles rectangle(const Texture* tex, float x0, float y0, float x1, float y1, uint8_t alpha) {
    DrawTriangles t;
    t.texture = tex;
    t.band = true;
    const Color4B c{255, 255, 255, alpha};
    const DrawVertex a{{x0, y0}, {1.5f, 2.5f}, c}, b{{x1, y0}, {2.5f, 2.5f}, c}, d{{x0, y1}, {1.5f, 1.5f}, c},
        e{{x1, y1}, {2.5f, 1.5f}, c};
    t.vertices = {a, b, d, b, e, d};
    return t;
}

Surface& drawn(Surface& s, const DrawTriangles& t) {
    s.clear({0, 0, 0, 255});
    DrawList list;
    list.addTriangles(t);
    Compositor c;
    c.draw(list, s, Compositor::designToPixels(Size(W, H), W, H));
    return s;
}

}  // namespace

TEST(CompositorBand, OutlineShowsEachPixelsShareAndTheInsideHasNoSeam) {
    auto tex = whiteTexture();
    Surface s(W, H);
    // Design y 20.25 .. 30.75 is rows 33.25 .. 43.75 from the top.
    drawn(s, rectangle(tex.get(), 10, 20.25f, 50, 30.75f, 255));
    for (int x = 10; x < 50; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(red(s.pixel(x, 32)), 0);
        EXPECT_NEAR(red(s.pixel(x, 33)), 191, 6);  // three quarters, as the mask's samples resolve it
        for (int y = 34; y < 43; ++y) EXPECT_EQ(s.pixel(x, y), 0xFFFFFFFFu) << y;
        EXPECT_NEAR(red(s.pixel(x, 43)), 191, 6);
        EXPECT_EQ(red(s.pixel(x, 44)), 0);
    }
    // Whole-pixel sides: nothing spills into the columns beside.
    EXPECT_EQ(red(s.pixel(9, 38)), 0);
    EXPECT_EQ(red(s.pixel(50, 38)), 0);
}

TEST(CompositorBand, AFoldIsCoveredOnceAndOffTargetPartsAreCut) {
    auto tex = whiteTexture();
    Surface s(W, H);
    // Two rectangles of half alpha overlapping in x 30..40: one band folding over itself.
    DrawTriangles fold = rectangle(tex.get(), 10, 10, 40, 50, 128);
    const DrawTriangles second = rectangle(tex.get(), 30, 10, 60, 50, 128);
    fold.vertices.insert(fold.vertices.end(), second.vertices.begin(), second.vertices.end());
    drawn(s, fold);
    for (int x : {15, 35, 55}) EXPECT_NEAR(red(s.pixel(x, 30)), 128, 2) << x;

    // Reaching far beyond every side of the target: what lies on it is drawn, nothing fails.
    drawn(s, rectangle(tex.get(), -1e6f, -20, 20, 1e7f, 255));
    EXPECT_EQ(s.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(s.pixel(19, 63), 0xFFFFFFFFu);
    EXPECT_EQ(red(s.pixel(20, 30)), 0);
}

TEST(CompositorBand, BlendPairsWithoutAnOperatorFollowTheirFormula) {
    auto tex = whiteTexture();
    Surface s(W, H);
    s.clear({0, 0, 0, 255});
    DrawTriangles t = rectangle(tex.get(), 10, 10, 50, 50, 255);
    // Multiply: out = src * dst; white over a grey target keeps the grey.
    t.blend = {BlendFactor::DstColor, BlendFactor::Zero};
    DrawList list;
    Surface grey(W, H);
    grey.clear({100, 100, 100, 255});
    list.addTriangles(t);
    Compositor c;
    c.draw(list, grey, Compositor::designToPixels(Size(W, H), W, H));
    EXPECT_NEAR(red(grey.pixel(30, 30)), 100, 1);
    // A transparent band under that pair clears what it covers, and only that.
    t.vertices[0].color.a = t.vertices[1].color.a = t.vertices[2].color.a = 0;
    t.vertices[3].color.a = t.vertices[4].color.a = t.vertices[5].color.a = 0;
    DrawList clearing;
    clearing.addTriangles(t);
    c.draw(clearing, grey, Compositor::designToPixels(Size(W, H), W, H));
    EXPECT_EQ(grey.pixel(30, 30) >> 24, 0u);
    EXPECT_EQ(grey.pixel(5, 5), Surface::premultiply({100, 100, 100, 255}));
}
