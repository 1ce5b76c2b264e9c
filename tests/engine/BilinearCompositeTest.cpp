// Turned and scaled drawing done by the compositor itself against pixman doing the same
// composite: the pixels must agree bit for bit, with and without the eight-wide loops, for every
// operator and mask the compositor uses, at the picture's edges, and when a clip cuts the
// composite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/BilinearComposite.h"

using namespace eng;

namespace {

constexpr int kTargetW = 96, kTargetH = 80;

uint32_t premultiplied(Random& rng) {
    // Runs of fully transparent and fully opaque texels beside soft ones: the operator's
    // shortcuts for alpha 0 and 255 must give what its formula gives.
    const uint32_t pick = rng.next32() % 8;
    const uint32_t a = pick == 0 ? 0 : pick < 3 ? 255 : rng.next32() % 256;
    auto channel = [&] { return a == 0 ? 0u : rng.next32() % (a + 1); };
    return (a << 24) | (channel() << 16) | (channel() << 8) | channel();
}

struct Case {
    const char* name;
    int srcW, srcH;
    double degrees, scaleX, scaleY;
    pixman_op_t op;
    BilinearComposite::Mask mask;
};

// One composite drawn by pixman and by compositeBilinear (eight-wide where the processor has
// it) and compositeBilinearScalar, into the same background, cut at the same part.
struct Scene {
    // The source is a view into a wider block, as an atlas region is, so a sample that
    // strayed past the region would read a neighbour's (opaque, distinct) texels.
    std::vector<uint32_t> block;
    int blockStride = 0, srcX = 3, srcY = 2;
    std::vector<uint32_t> background;
    std::vector<uint8_t> coverage;
    int coverageStride = 0;
    BilinearComposite c;
    int boxW = 0, boxH = 0;

    Scene(const Case& k, Random& rng) {
        blockStride = k.srcW + 7;
        block.resize(static_cast<size_t>(blockStride) * (k.srcH + 5));
        for (uint32_t& p : block) p = 0xff000000u | (rng.next32() & 0xffffff);
        for (int y = 0; y < k.srcH; ++y)
            for (int x = 0; x < k.srcW; ++x) block[size_t(y + srcY) * blockStride + x + srcX] = premultiplied(rng);
        background.resize(size_t(kTargetW) * kTargetH);
        for (uint32_t& p : background) p = premultiplied(rng);

        c.op = k.op;
        c.src = block.data() + size_t(srcY) * blockStride + srcX;
        c.srcWidth = k.srcW;
        c.srcHeight = k.srcH;
        c.srcStride = blockStride;
        c.mask = k.mask;
        c.maskAlpha = static_cast<uint8_t>(rng.next32() % 256);
        c.dstStride = kTargetW;
        c.dstX = 10 + int(rng.next32() % 20);
        c.dstY = 8 + int(rng.next32() % 16);
        boxW = kTargetW - c.dstX - int(rng.next32() % 8);
        boxH = kTargetH - c.dstY - int(rng.next32() % 8);
        coverageStride = (boxW + 5 + 3) / 4 * 4;  // pixman takes a8 rows whole words apart
        coverage.resize(size_t(coverageStride) * boxH);
        for (uint8_t& m : coverage) {
            const uint32_t pick = rng.next32() % 4;
            m = static_cast<uint8_t>(pick == 0 ? 0 : pick == 1 ? 255 : rng.next32() % 256);
        }
        c.coverage = coverage.data();
        c.coverageWidth = boxW;
        c.coverageHeight = boxH;
        c.coverageStride = coverageStride;

        // Composite pixels -> texels: the inverse of "scale, turn, then place the picture's
        // centre in the middle of the box", with a random sub-pixel offset.
        const double rad = k.degrees * M_PI / 180, cs = std::cos(rad), sn = std::sin(rad);
        const double a = cs / k.scaleX, b = -sn / k.scaleY, cc = sn / k.scaleX, d = cs / k.scaleY;
        const double ox = boxW / 2.0 + rng.fraction(), oy = boxH / 2.0 + rng.fraction();
        pixman_transform_t& m = c.toSource;
        m.matrix[0][0] = pixman_double_to_fixed(a);
        m.matrix[0][1] = pixman_double_to_fixed(cc);
        m.matrix[0][2] = pixman_double_to_fixed(k.srcW / 2.0 - (a * ox + cc * oy));
        m.matrix[1][0] = pixman_double_to_fixed(b);
        m.matrix[1][1] = pixman_double_to_fixed(d);
        m.matrix[1][2] = pixman_double_to_fixed(k.srcH / 2.0 - (b * ox + d * oy));
        m.matrix[2][0] = 0;
        m.matrix[2][1] = 0;
        m.matrix[2][2] = pixman_fixed_1;
    }

    std::vector<uint32_t> byPixman(const CompositeBox& part) {
        std::vector<uint32_t> out = background;
        pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, c.srcWidth, c.srcHeight,
                                                       const_cast<uint32_t*>(c.src), c.srcStride * 4);
        pixman_image_set_transform(src, &c.toSource);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
        pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTargetW, kTargetH, out.data(), kTargetW * 4);
        pixman_region32_t clip;
        pixman_region32_init_rect(&clip, part.x0, part.y0, part.width(), part.height());
        pixman_image_set_clip_region32(dst, &clip);
        pixman_region32_fini(&clip);
        uint32_t solidPixel = uint32_t(c.maskAlpha) << 24;
        pixman_image_t* mask = nullptr;
        if (c.mask == BilinearComposite::Mask::Solid) {
            mask = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &solidPixel, 4);
            pixman_image_set_repeat(mask, PIXMAN_REPEAT_NORMAL);
        } else if (c.mask == BilinearComposite::Mask::Coverage) {
            mask = pixman_image_create_bits(PIXMAN_a8, boxW, boxH, reinterpret_cast<uint32_t*>(coverage.data()),
                                            coverageStride);
        }
        pixman_image_composite32(c.op, src, mask, dst, 0, 0, 0, 0, c.dstX, c.dstY, boxW, boxH);
        for (pixman_image_t* img : {src, dst, mask})
            if (img) pixman_image_unref(img);
        return out;
    }

    std::vector<uint32_t> byUs(const CompositeBox& part, bool scalar) {
        std::vector<uint32_t> out = background;
        BilinearComposite mine = c;
        mine.dst = out.data();
        const CompositeBox cut = part.intersect({c.dstX, c.dstY, c.dstX + boxW, c.dstY + boxH});
        const bool done = scalar ? compositeBilinearScalar(mine, cut) : compositeBilinear(mine, cut);
        EXPECT_TRUE(done);
        return out;
    }
};

::testing::AssertionResult samePixels(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& pixman) {
    for (size_t i = 0; i < ours.size(); ++i)
        if (ours[i] != pixman[i]) {
            char buf[128];
            std::snprintf(buf, sizeof buf, "pixel (%d, %d): ours %08x, pixman %08x", int(i % kTargetW),
                          int(i / kTargetW), ours[i], pixman[i]);
            return ::testing::AssertionFailure() << buf;
        }
    return ::testing::AssertionSuccess();
}

using M = BilinearComposite::Mask;
const Case kCases[] = {
    {"rocking button, no mask", 40, 30, 2, 1, 1, PIXMAN_OP_OVER, M::None},
    {"a hundredth of a radian, opacity", 40, 30, 0.57, 0.971, 1.0, PIXMAN_OP_OVER, M::Solid},
    {"turning attachment through coverage", 33, 17, 37, 1.3, 0.8, PIXMAN_OP_OVER, M::Coverage},
    {"glow added, opacity", 16, 16, 121, 2.5, 2.5, PIXMAN_OP_ADD, M::Solid},
    {"glow added through coverage", 16, 16, 200, 0.6, 0.6, PIXMAN_OP_ADD, M::Coverage},
    {"mirrored and turned", 24, 40, 170, -1, 1, PIXMAN_OP_OVER, M::Solid},
    {"shrunk far, many texels a pixel", 60, 50, 45, 0.2, 0.25, PIXMAN_OP_OVER, M::None},
    {"enlarged, many pixels a texel", 6, 5, 75, 9, 11, PIXMAN_OP_OVER, M::Coverage},
    {"one texel", 1, 1, 30, 20, 20, PIXMAN_OP_OVER, M::None},
    {"one row", 9, 1, -15, 4, 6, PIXMAN_OP_OVER, M::Solid},
    {"one column", 1, 9, 280, 6, 4, PIXMAN_OP_ADD, M::None},
    {"quarter turn off by a little", 30, 20, 90.3, 1, 1, PIXMAN_OP_OVER, M::None},
    // Scaled only: pixman takes its own scaled paths here, which the row loop for unturned
    // pictures must match.
    {"title squeezed to 0.85", 70, 26, 0, 0.85, 1, PIXMAN_OP_OVER, M::None},
    {"glow grown, fading", 16, 16, 0, 1.25, 1.25, PIXMAN_OP_OVER, M::Solid},
    {"glow added, shrunk", 30, 20, 0, 0.4, 0.6, PIXMAN_OP_ADD, M::Solid},
    {"scaled through coverage", 12, 9, 0, 2.4, 3.6, PIXMAN_OP_OVER, M::Coverage},
    {"mirrored and scaled", 40, 12, 0, -1.3, 0.7, PIXMAN_OP_OVER, M::None},
    {"scaled one column", 1, 6, 0, 9, 3, PIXMAN_OP_ADD, M::None},
    {"half turn, scaled", 30, 20, 180, 1.1, 0.9, PIXMAN_OP_OVER, M::Solid},
};

}  // namespace

TEST(BilinearCompositeTest, EveryPixelAsPixmanMakesIt) {
    for (const Case& k : kCases) {
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(k.name) + ", seed " + std::to_string(seed));
            Random rng(seed * 7919 + static_cast<uint64_t>(k.srcW * 31 + k.srcH));
            Scene s(k, rng);
            const CompositeBox whole{0, 0, kTargetW, kTargetH};
            const std::vector<uint32_t> expected = s.byPixman(whole);
            EXPECT_TRUE(samePixels(s.byUs(whole, false), expected));
            EXPECT_TRUE(samePixels(s.byUs(whole, true), expected));
        }
    }
}

// A damaged frame redraws only boxes of it: a row may start anywhere, and widths that are not
// multiples of eight leave a tail for the one-pixel loop.
TEST(BilinearCompositeTest, PartsCutAnywhereMatchPixmanClipped) {
    const CompositeBox parts[] = {{0, 0, kTargetW, kTargetH}, {13, 9, 14, 10}, {21, 11, 22 + 8, 40},
                                  {17, 20, 17 + 13, 21},      {40, 0, 96, 33}, {0, 50, 57, 80}};
    for (const Case& k : kCases) {
        Random rng(4242 + static_cast<uint64_t>(k.srcW));
        Scene s(k, rng);
        for (const CompositeBox& part : parts) {
            SCOPED_TRACE(std::string(k.name) + ", part at " + std::to_string(part.x0) + "," + std::to_string(part.y0));
            const std::vector<uint32_t> expected = s.byPixman(part);
            EXPECT_TRUE(samePixels(s.byUs(part, false), expected));
            EXPECT_TRUE(samePixels(s.byUs(part, true), expected));
        }
    }
}

TEST(BilinearCompositeTest, TakesAffineMapsThroughTheOperatorsItReproduces) {
    pixman_transform_t m;
    pixman_transform_init_scale(&m, pixman_double_to_fixed(0.85), pixman_fixed_1);
    EXPECT_TRUE(bilinearCompositeApplies(PIXMAN_OP_OVER, m));
    m.matrix[0][1] = 1;  // the smallest turn fixed point can hold
    EXPECT_TRUE(bilinearCompositeApplies(PIXMAN_OP_OVER, m));
    EXPECT_TRUE(bilinearCompositeApplies(PIXMAN_OP_ADD, m));
    EXPECT_FALSE(bilinearCompositeApplies(PIXMAN_OP_SRC, m));
    EXPECT_FALSE(bilinearCompositeApplies(PIXMAN_OP_OUT_REVERSE, m));
    m.matrix[2][0] = 1;
    EXPECT_FALSE(bilinearCompositeApplies(PIXMAN_OP_OVER, m)) << "projective maps are not ours";
}

TEST(BilinearCompositeTest, PositionsNearTheEndOfFixedPointAreLeftToPixman) {
    Random rng(5);
    Scene s(kCases[0], rng);
    s.c.toSource.matrix[0][2] = pixman_int_to_fixed(30000);
    s.c.toSource.matrix[0][0] = pixman_double_to_fixed(2000.0);
    std::vector<uint32_t> out = s.background;
    s.c.dst = out.data();
    EXPECT_FALSE(compositeBilinear(s.c, {0, 0, kTargetW, kTargetH}));
    EXPECT_EQ(out, s.background) << "nothing is written when the draw is refused";
}
