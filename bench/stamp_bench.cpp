// Stamping an eraser brush along a stroke through the game's canvas, at the layout factor of a
// 1136 x 640 screen (0.971) and at 1, against bare pixman stamping the unscaled brush at whole
// pixels. The brush is scaled (or turned) once per canvas, so the factor must not change the
// cost, and a turn costs only its larger box (about 1.7 times the upright one at -25 degrees).
// Subject and baseline alternate run by run (`--rounds N`, default 200); medians and ratios are printed.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/Alternate.h"
#include "bench/support/BenchSupport.h"
#include "engine/core/Director.h"
#include "engine/render/Surface.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "game/toolkit/EraseCanvas.h"

using namespace eng;

namespace {

constexpr int kW = 1024, kH = 768, kBrush = 64, kStamps = 500;

uint32_t softDot(int x, int y, int w, int h) {
    double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
    double r = std::sqrt(dx * dx + dy * dy) * 2;
    int a = r >= 1 ? 0 : int((1 - r) * 255);
    return bench::premul(a, 255, 220, 120);
}

// The stroke: from (100.3, 300.6) to just over 500 points further right, where a finger
// moving fast across the canvas puts its stamps, one a point.
const Vec2 kFrom{100.3f, 300.6f}, kTo{100.3f + kStamps + 0.5f, 300.6f};

// Canvases over the whole design screen, one per brush scale, sharing one game.
struct CanvasFixture {
    Harness harness{HarnessOptions{}};
    Layer* layer = nullptr;

    CanvasFixture() {
        harness.launch();
        Director::get().textureCache().add("brush.png", make<Texture>("brush.png", bench::shadedImage(kBrush, kBrush, softDot)));
        layer = harness.runPlainScene();
    }
    RefPtr<EraseCanvas> canvas(float factor) const {
        RefPtr<EraseCanvas> c = EraseCanvas::create(layer, 0, Size(kW, kH), {kW / 2.0f, kH / 2.0f}, EraseCanvas::Stroke::WholePoints);
        c->setBrush(EraseCanvas::makeBrush(layer, "brush.png", -1, factor, factor));
        c->clear({255, 255, 255, 255});
        return c;
    }
};

// The brush at its scale filtered at every stamp, as the compositor draws a scaled sprite:
// what stamping cost before the brush was scaled once.
void filteredStroke(EraseCanvas& c) {
    Sprite* brush = c.brush();
    const float d = kFrom.distance(kTo);
    c.begin();
    for (int i = 0; i < kStamps; ++i) {
        brush->setPosition(kTo + (kFrom - kTo) * (float(i) / d));
        c.visit(brush);
    }
    c.end();
}

// Bare pixman: the unscaled brush laid at whole pixels along the same stroke.
struct PixmanStamps {
    Image brush = bench::shadedImage(kBrush, kBrush, softDot);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kBrush, kBrush, brush.pixels.data(), kBrush * 4);
    Surface canvas{kW, kH};

    PixmanStamps() { canvas.clear({255, 255, 255, 255}); }
    ~PixmanStamps() { pixman_image_unref(src); }
    void run() {
        const float d = kFrom.distance(kTo);
        for (int i = 0; i < kStamps; ++i) {
            const Vec2 p = kTo + (kFrom - kTo) * (float(i) / d);
            const int x = int(std::lround(p.x - kBrush / 2.0f)), y = kH - int(std::lround(p.y - kBrush / 2.0f)) - kBrush;
            pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, src, nullptr, canvas.pixmanImage(), 0, 0, 0, 0, x, y, kBrush,
                                     kBrush);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    CanvasFixture f;
    RefPtr<EraseCanvas> at0971 = f.canvas(0.971f), at1 = f.canvas(1), filtered = f.canvas(0.971f);
    // Turned as the desk's paint brush: drawn once per canvas, against filtering every stamp.
    RefPtr<EraseCanvas> turned = f.canvas(0.971f), turnedFiltered = f.canvas(0.971f);
    turned->brush()->setRotation(-25);
    turnedFiltered->brush()->setRotation(-25);
    PixmanStamps bare;
    int stamps = 0;
    std::vector<bench::Job> jobs;
    jobs.push_back({"canvas at 0.971", [&] { stamps = at0971->stroke(kTo, kFrom, {0, 0}); }});
    jobs.push_back({"canvas at 1", [&] { at1->stroke(kTo, kFrom, {0, 0}); }});
    jobs.push_back({"filtered at 0.971", [&] { filteredStroke(*filtered); }});
    jobs.push_back({"pixman at 1", [&] { bare.run(); }});
    jobs.push_back({"turned at 0.971", [&] { turned->stroke(kTo, kFrom, {0, 0}); }});
    jobs.push_back({"turned filtered", [&] { filteredStroke(*turnedFiltered); }});
    bench::alternate(jobs, bench::roundsArg(argc, argv, 200));
    std::printf("%d stamps of a %d-point brush a stroke\n", stamps, kBrush);
    bench::printJobs(jobs);
    bench::printJobRatio(jobs, "stamping at 0.971", "canvas at 0.971", "pixman at 1", 1.25);
    bench::printJobRatio(jobs, "stamping at 1", "canvas at 1", "pixman at 1", 1.25);
    bench::printJobRatio(jobs, "filtered at 0.971", "filtered at 0.971", "pixman at 1", 0);
    bench::printJobRatio(jobs, "turned -25 at 0.971", "turned at 0.971", "pixman at 1", 0);
    bench::printJobRatio(jobs, "turned, filtered", "turned filtered", "pixman at 1", 0);
    return 0;
}
