// A damage-tracked frame leaves its damaged boxes as a full redraw makes them whatever they held
// before, whether they are cleared first or overwritten whole by an opaque background.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/render/Compositor.h"
#include "engine/render/DamageTracker.h"
#include "engine/render/Surface.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

using namespace eng;

namespace {

constexpr int kW = 1024, kH = 768;

// Colour varies across the picture; `alpha` 255 makes it opaque, less lets what is under it show.
Image background(uint8_t alpha) {
    Image img;
    img.width = kW;
    img.height = kH;
    img.pixels.resize(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t r = (x * 255 / kW) * alpha / 255, g = (y * 255 / kH) * alpha / 255, b = 60u * alpha / 255;
            img.pixels[size_t(y) * kW + x] = uint32_t(alpha) << 24 | r << 16 | g << 8 | b;
        }
    return img;
}

Image spot() {
    Image img;
    img.width = 40;
    img.height = 30;
    img.pixels.assign(size_t(40) * 30, 0x80402010u);
    return img;
}

TEST(DamageClear, DamagedBoxesComeOutAsAFullRedrawOverWhateverTheyHeld) {
    struct Case {
        const char* what;
        uint8_t backgroundAlpha;
        bool covers;  // whether the compositor may skip the clear under it
    };
    const Case cases[] = {{"opaque background", 255, true}, {"translucent background", 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h{HarnessOptions{}};
        ASSERT_TRUE(h.launch());
        Layer* layer = h.runPlainScene();
        Director& d = Director::get();
        d.textureCache().add("bg.png", make<Texture>("bg.png", background(c.backgroundAlpha)));
        d.textureCache().add("spot.png", make<Texture>("spot.png", spot()));
        RefPtr<Sprite> bg = Sprite::create("bg.png");
        bg->setAnchorPoint({0, 0});
        layer->addChild(bg.get());
        RefPtr<Sprite> mover = Sprite::create("spot.png");
        mover->setPosition(300, 200);
        layer->addChild(mover.get());

        Surface tracked(kW, kH), full(kW, kH);
        DamageTracker tracker;
        d.drawFrame(tracked, tracker);
        h.frame();
        // The boxes about to be damaged hold something no frame shows.
        tracked.clear({250, 0, 250, 255});
        mover->setPosition(330.5f, 215);
        d.drawFrame(tracked, tracker);
        d.drawFrame(full);

        DrawList list;
        d.drawScene(list);
        ASSERT_EQ(d.compositor().firstCoversTarget(list, kW, kH, Compositor::designToPixels({kW, kH}, kW, kH)),
                  c.covers);
        const DamageRegion& damaged = tracker.damage();
        ASSERT_FALSE(damaged.empty());
        size_t differing = 0;
        for (const CompositeBox& b : damaged.disjoint())
            for (int y = b.y0; y < b.y1; ++y)
                for (int x = b.x0; x < b.x1; ++x)
                    differing += tracked.image().pixels[size_t(y) * kW + x] != full.image().pixels[size_t(y) * kW + x];
        EXPECT_EQ(differing, 0u);
    }
}

}  // namespace
