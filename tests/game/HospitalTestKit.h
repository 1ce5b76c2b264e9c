#pragma once
// The Hospital scene on the harness: builds it over the title screen, and moves a finger the
// way the tools are used (the tool's test box put on a point, or a rub around a point).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/levels/hospital/P2_Docter_view.h"
#include "game/shell/Globals.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "tests/game/ShellTestKit.h"

namespace hospitaltest {

struct HospitalFixture : ::testing::Test {
    eng::Harness h{shelltest::options()};
    P2_Docter_view* v = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        h.advance(3);
        eng::RefPtr<eng::Scene> scene = P2_Docter_view::scene();
        ASSERT_TRUE(scene) << "the Hospital scene did not build (assets missing?)";
        eng::Director::get().runWithScene(scene.get());
        h.frame();
        v = dynamic_cast<P2_Docter_view*>(h.mainLayer());
        ASSERT_NE(v, nullptr);
        h.audio()->clear();
    }

    size_t timesPlayed(const std::string& file) const { return shelltest::timesPlayed(h, file); }

    // The bursts the particle holder has fired so far at `at` (each leaves its system behind).
    size_t burstsAt(eng::Vec2 at) const {
        const auto& systems = v->particles()->getChildren();
        return static_cast<size_t>(std::count_if(systems.begin(), systems.end(), [&](const eng::RefPtr<eng::Node>& n) {
            return n->getPosition() == at;
        }));
    }

    // The scene layer stands at the origin on the design screen, so its points are world points.
    void tapGirl() {
        const eng::Rect box = v->girl()->getBoundingBox();
        h.tap({box.midX(), box.midY()});
        h.advance(0.6);  // the plucker scales in
    }

    // A finger down on the rest tool (its centre).
    void pick(int tool) {
        eng::Sprite* rest = v->restTool(tool);
        h.down(rest->getPosition());
        h.frame();
    }
    // One move event that puts the finger at `finger`.
    void moveFinger(eng::Vec2 finger) {
        h.move(finger);
        h.frame();
    }
    void release(eng::Vec2 at = {900, 100}) {
        h.up(at);
        h.frame();
    }

    // Moves that keep `box` (a test box at `offset` from the finger) on `target`: a small circle
    // of radius r about it, `moves` events.
    void rubAround(eng::Vec2 target, eng::Vec2 offset, int moves, float r = 3) {
        for (int i = 0; i < moves; ++i) {
            const float a = static_cast<float>(i) * 0.9f;
            moveFinger(target - offset + eng::Vec2(r * std::cos(a), r * std::sin(a)));
        }
    }

    // The plucker tip on a point, then on the plate.
    void pluckThorn(int i) {
        pick(P2_Docter_view::Plucker);
        moveFinger(v->thornPoint(i)->getPosition() - P2_Docter_view::kPluckerTip);
        moveFinger(v->plate()->getPosition() - P2_Docter_view::kPluckerTip);
        release();
    }

    void pluckAll() {
        for (int i = 1; i <= 4; ++i) pluckThorn(i);
        h.advance(3);  // the bottle shows 2.4 s after the last thorn
    }

    // Ointment on the leg: 40 counted moves with the nozzle on the purple ointment.
    void ointmentLeg() {
        pick(P2_Docter_view::Bottle);
        rubAround(v->legOintment()->getPosition(), P2_Docter_view::kBottleNozzle, P2_Docter_view::kLegOintmentMoves);
        release();
        h.advance(2.5);  // the view slides up
    }
    void ointmentFace() {
        pick(P2_Docter_view::Bottle);
        rubAround(v->faceTarget()->getPosition(), P2_Docter_view::kBottleNozzle, P2_Docter_view::kFaceOintmentMoves);
        release();
        h.advance(2.5);
    }

    // The eraser's last stamp lies nearest the previous point of a move, so the wipe ends with
    // a move of just over a point: its one stamp lands on `eraserAt`.
    void stopAt(eng::Vec2 eraserAt, eng::Vec2 stampOffset) {
        moveFinger(eraserAt - stampOffset + eng::Vec2(1.2f, 0));
        moveFinger(eraserAt - stampOffset);
    }

    // A wipe whose eraser (finger + stamp offset) passes every sample rectangle; the test box is
    // the tool in hand (cotton) or the nozzle (tube) and must stay on `target`, which the rub
    // around every rectangle does for the boxes of the stand-in pictures.
    void wipeSamples(const std::array<eng::Rect, 15>& rects, eng::Vec2 stampOffset, int upTo = 15) {
        for (int i = 0; i < upTo; ++i) {
            const eng::Vec2 c{rects[i].midX(), rects[i].midY()};
            stopAt(c, stampOffset);
        }
    }
    // A wipe that marks every rectangle but one: each stop puts the eraser's box (its size at
    // `stampOffset` from the finger) on rectangle j and clear of the left-out one. Returns the
    // index left out, or -1 when the rectangles lie too close for it.
    int wipeAllButOne(const std::array<eng::Rect, 15>& rects, eng::Vec2 stampOffset) {
        const eng::Size size = v->eraser()->getContentSize();
        auto boxAt = [&](eng::Vec2 c) {
            return eng::Rect(c.x - size.width / 2, c.y - size.height / 2, size.width, size.height);
        };
        for (int k = 0; k < 15; ++k) {
            std::array<eng::Vec2, 15> stops{};
            bool all = true;
            for (int j = 0; j < 15 && all; ++j) {
                if (j == k) continue;
                bool found = false;
                const eng::Vec2 c{rects[j].midX(), rects[j].midY()};
                for (int r = 0; r <= 28 && !found; r += 2)
                    for (int dx = -r; dx <= r && !found; dx += 2)
                        for (int dy = -r; dy <= r && !found; dy += 2) {
                            const eng::Vec2 at = c + eng::Vec2(float(dx), float(dy));
                            const eng::Rect box = boxAt(at);
                            if (box.intersectsRect(rects[j]) && !box.intersectsRect(rects[k])) {
                                stops[j] = at;
                                found = true;
                            }
                        }
                all = found;
            }
            if (!all) continue;
            for (int j = 0; j < 15; ++j) {
                if (j == k) continue;
                stopAt(stops[j], stampOffset);
            }
            return k;
        }
        return -1;
    }

    void cottonLeg() {
        pick(P2_Docter_view::Cotton);
        wipeSamples(P2_Docter_view::legSampleRects(), P2_Docter_view::kCottonStamp);
        release();
        h.advance(3);
    }
    void cottonFace() {
        pick(P2_Docter_view::Cotton);
        wipeSamples(P2_Docter_view::faceSampleRects(), P2_Docter_view::kCottonStamp);
        release();
        h.advance(3);
    }
    void creamLeg() {
        pick(P2_Docter_view::Tube);
        wipeSamples(P2_Docter_view::legSampleRects(), P2_Docter_view::kTubeLegStamp);
        release();
        h.advance(2.5);
    }
    void creamFace() {
        pick(P2_Docter_view::Tube);
        rubAround(v->faceTarget()->getPosition(), P2_Docter_view::kTubeNozzle, P2_Docter_view::kFaceCreamMoves);
        release();
        h.advance(3);
    }
    void bandageLeg() {
        pick(P2_Docter_view::Roll);
        for (int i = 0; i < 4 && v->toolInHand() == P2_Docter_view::Roll; ++i) {
            moveFinger(v->legTarget()->getPosition() - P2_Docter_view::kRollInHand + eng::Vec2(float(i % 2) * 2, 0));
            h.advance(0.35);
        }
        moveFinger(v->legTarget()->getPosition() - P2_Docter_view::kRollInHand);
        release();
        h.advance(2.5);
    }
    void plaster() {
        pick(P2_Docter_view::Plaster);
        moveFinger(v->faceTarget()->getPosition() - P2_Docter_view::kPlasterInHand);
        release();
    }

    // The alpha of canvas texel (x, y) in design points from the canvas's bottom-left.
    static int alphaAt(eng::RenderTexture* canvas, int x, int y) {
        const eng::Image img = canvas->newImage();
        const int row = img.height - 1 - y;
        if (x < 0 || y < 0 || x >= img.width || row < 0) return -1;
        return static_cast<int>(img.pixels[size_t(row) * size_t(img.width) + size_t(x)] >> 24);
    }
};

}  // namespace hospitaltest
