// Turned drawing: pixman's general path against the compositor's own (BilinearComposite.h), eight
// pixels at a time and one at a time, on the title screen's kinds of turned draws. Each round runs
// every job once, alternating (bench/support/Alternate.h); the medians and the ratios to pixman
// are printed. Before timing, every case is checked to give pixman's pixels.
//   bilinear_bench [--rounds N]
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/Alternate.h"
#include "engine/base/Random.h"
#include "engine/render/BilinearComposite.h"

using namespace eng;

namespace {

// Draws each entry of kCases by pixman and by the two loops of our own, first to compare pixels
// and then to time them. A Setup wraps the same buffers both as pixman images and as a
// BilinearComposite, so all three paths do the same job on the same target. The target is put back
// to the background before each compared draw. A mismatch is printed and makes the exit status 1,
// but that case is still timed.
constexpr int kTargetW = 1024, kTargetH = 768;

struct Case {
    const char* name;
    int w, h;
    double degrees, scale;
    pixman_op_t op;
    BilinearComposite::Mask mask;
    int repeats;  // draws a run, so that every run takes about as long
};

const Case kCases[] = {
    {"play button, 2 degrees", 214, 215, 2, 1, PIXMAN_OP_OVER, BilinearComposite::Mask::None, 20},
    {"sun ray through coverage, 37 degrees", 160, 90, 37, 1.3, PIXMAN_OP_OVER, BilinearComposite::Mask::Coverage, 40},
    {"glow added, half opacity", 32, 32, 121, 1.6, PIXMAN_OP_ADD, BilinearComposite::Mask::Solid, 600},
    {"glow grown, fading (scaled only)", 64, 64, 0, 1.25, PIXMAN_OP_OVER, BilinearComposite::Mask::Solid, 200},
    {"title squeezed (scaled only)", 700, 260, 0, 0.85, PIXMAN_OP_OVER, BilinearComposite::Mask::None, 4},
};

// Both views hold raw pointers into src, target and coverage, so these vectors must keep their
// size and storage for as long as the Setup lives. It also owns the pixman images, so it must not
// be copied: the copy would unref them a second time.
struct Setup {
    std::vector<uint32_t> src, target, background;
    std::vector<uint8_t> coverage;
    BilinearComposite c;
    int boxW = 0, boxH = 0;
    pixman_image_t* srcImage = nullptr;
    pixman_image_t* dstImage = nullptr;
    pixman_image_t* maskImage = nullptr;
    // Alpha 0x80 is 128 and has to match c.maskAlpha, or the solid-mask cases would compare two
    // different opacities.
    uint32_t solidPixel = 0x80000000u;

    explicit Setup(const Case& k) {
        Random rng(7);
        src.resize(size_t(k.w) * k.h);
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x) {
                // A soft disc: opaque middle, soft rim, clear corners, as the stand-in art is.
                const double dx = (x + 0.5) / k.w - 0.5, dy = (y + 0.5) / k.h - 0.5;
                const double r = std::sqrt(dx * dx + dy * dy) * 2;
                // Full alpha out to r = 0.8, then a straight fall to 0 at r = 1: r = 0.9 gives 255
                // * 0.1 / 0.2, cut to 127.
                const uint32_t a = r < 0.8 ? 255 : r < 1 ? uint32_t(255 * (1 - r) / 0.2) : 0;
                // Colours are premultiplied, as pixman expects, so no channel may exceed a.
                const uint32_t g = (rng.next32() % 256) * a / 255;
                src[size_t(y) * k.w + x] = (a << 24) | (g << 16) | ((a * 3 / 4) << 8) | (a / 2);
            }
        background.resize(size_t(kTargetW) * kTargetH);
        for (uint32_t& p : background) p = 0xff000000u | (rng.next32() & 0xffffff);
        target = background;
        const double rad = k.degrees * M_PI / 180;
        // The scaled diagonal is the widest the picture gets at any angle. The 214 x 215 button
        // has one of 303.35, so its box is 305 each way.
        const double side = std::hypot(k.w, k.h) * k.scale;
        // A turned picture's box holds it at any turn; an unturned one's is its own size.
        boxW = k.degrees == 0 ? int(std::ceil(k.w * k.scale)) : int(side) + 2;
        boxH = k.degrees == 0 ? int(std::ceil(k.h * k.scale)) : int(side) + 2;
        // pixman needs strides in multiples of 4 bytes, so a box 305 wide gets rows of 308.
        // Coverage is 255 throughout: the mask has to be read, but it leaves the picture as it is.
        coverage.assign(size_t((boxW + 3) / 4 * 4) * boxH, 255);
        c.op = k.op;
        c.src = src.data();
        c.srcWidth = k.w;
        c.srcHeight = k.h;
        c.srcStride = k.w;
        c.mask = k.mask;
        c.maskAlpha = 128;
        c.coverage = coverage.data();
        c.coverageWidth = boxW;
        c.coverageHeight = boxH;
        c.coverageStride = (boxW + 3) / 4 * 4;
        c.dst = target.data();
        c.dstStride = kTargetW;
        // From here every box fits inside the target; the widest, the squeezed title at 595, ends
        // at column 895.
        c.dstX = 300;
        c.dstY = 200;
        // toSource leads from box pixels back to picture pixels, hence the division: at scale
        // 1.25, one step in the box is 0.8 of a step in the picture.
        const double cs = std::cos(rad) / k.scale, sn = std::sin(rad) / k.scale;
        pixman_transform_t& m = c.toSource;
        m.matrix[0][0] = pixman_double_to_fixed(cs);
        m.matrix[0][1] = pixman_double_to_fixed(sn);
        // This offset and the one for y put the middle of the box on the middle of the picture,
        // whatever the turn.
        m.matrix[0][2] = pixman_double_to_fixed(k.w / 2.0 - (cs * boxW / 2 + sn * boxH / 2));
        m.matrix[1][0] = pixman_double_to_fixed(-sn);
        m.matrix[1][1] = pixman_double_to_fixed(cs);
        m.matrix[1][2] = pixman_double_to_fixed(k.h / 2.0 - (-sn * boxW / 2 + cs * boxH / 2));
        m.matrix[2][0] = m.matrix[2][1] = 0;
        m.matrix[2][2] = pixman_fixed_1;

        srcImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, k.w, k.h, src.data(), k.w * 4);
        pixman_image_set_transform(srcImage, &m);
        pixman_image_set_filter(srcImage, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        dstImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTargetW, kTargetH, target.data(), kTargetW * 4);
        if (k.mask == BilinearComposite::Mask::Solid) {
            // A single repeating pixel serves as a mask of any size.
            maskImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &solidPixel, 4);
            pixman_image_set_repeat(maskImage, PIXMAN_REPEAT_NORMAL);
        } else if (k.mask == BilinearComposite::Mask::Coverage) {
            maskImage = pixman_image_create_bits(PIXMAN_a8, boxW, boxH, reinterpret_cast<uint32_t*>(coverage.data()),
                                                 c.coverageStride);
        }
    }
    ~Setup() {
        for (pixman_image_t* i : {srcImage, dstImage, maskImage})
            if (i) pixman_image_unref(i);
    }
    CompositeBox box() const { return {c.dstX, c.dstY, c.dstX + boxW, c.dstY + boxH}; }
    void byPixman() {
        pixman_image_composite32(c.op, srcImage, maskImage, dstImage, 0, 0, 0, 0, c.dstX, c.dstY, boxW, boxH);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::roundsArg(argc, argv, 15);
    bool allSame = true;
    for (const Case& k : kCases) {
        Setup s(k);
        s.byPixman();
        const std::vector<uint32_t> expected = s.target;
        for (bool scalar : {false, true}) {
            // Both operators build on what is already in the target, so each loop must start from
            // the same background as pixman did.
            s.target = s.background;
            // A loop that returns false counts as differing too, whatever it left in the target.
            if (!(scalar ? compositeBilinearScalar(s.c, s.box()) : compositeBilinear(s.c, s.box())) ||
                s.target != expected) {
                std::printf("%s: %s loop differs from pixman\n", k.name, scalar ? "one-pixel" : "eight-wide");
                allSame = false;
            }
        }
        std::vector<bench::Job> jobs;
        const int n = k.repeats;
        jobs.push_back({"pixman", [&] {
                            for (int i = 0; i < n; ++i) s.byPixman();
                        }});
        jobs.push_back({"ours, eight-wide", [&] {
                            for (int i = 0; i < n; ++i) compositeBilinear(s.c, s.box());
                        }});
        jobs.push_back({"ours, one pixel", [&] {
                            for (int i = 0; i < n; ++i) compositeBilinearScalar(s.c, s.box());
                        }});
        // Resets the target only between runs; the n draws within a run land on top of one
        // another.
        for (bench::Job& j : jobs) j.prepare = [&] { s.target = s.background; };
        bench::alternate(jobs, rounds);
        // Counts the whole box, including corners a turned picture leaves empty. The button has
        // 305 * 305 * 20 = 1,860,500 pixels a run, so a median of 1.86 ms prints as about 1 ns a
        // pixel.
        const double px = double(s.boxW) * s.boxH * n;
        std::printf("%s (%d x %d box, %d draws a run, %d rounds):\n", k.name, s.boxW, s.boxH, n, rounds);
        for (const bench::Job& j : jobs)
            std::printf("  %-18s %8.3f ms  %6.2f ns a box pixel  %.3f of pixman\n", j.name.c_str(), j.median(),
                        j.median() * 1e6 / px, j.median() / jobs[0].median());
    }
    return allSame ? 0 : 1;
}
