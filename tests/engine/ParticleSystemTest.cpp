/*
 * Runs particle systems inside a headless scene and checks them from definition file to drawn
 * quad. The fixture launches the harness, makes the picture the definitions use and hands out a
 * layer; a test then adds systems to it, steps frames and reads the live count, the particle
 * positions or the quads of a drawn scene. Particles change as frames are stepped, while drawing
 * just reports the present state, so two draws without a frame between them can be compared. Many
 * bounds follow from the rates, lifetimes and speeds in the fixture files, so changing a fixture
 * means working them out again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageIO.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/testing/Harness.h"
#include "tests/support/LogCapture.h"

using namespace eng;
namespace fs = std::filesystem;

using testsupport::LogCapture;

namespace {

// A running scene with one layer, the particle fixtures on the search path and an 8 x 8 white
// "spark.png" written beside them in the data directory.
struct Particles : ::testing::Test {
    Harness h{HarnessOptions{}};
    // Not an owner: set at the end of SetUp and usable for as long as the running scene keeps the
    // layer.
    Layer* layer = nullptr;
    // Declared after the harness, so it is destroyed before it.
    LogCapture logs;

    void SetUp() override {
        h.launch();
        // Drops what the launch itself logged, so that the tests count their own lines.
        logs.lines.clear();
        Image spark;
        spark.width = spark.height = 8;
        // 8 x 8 = 64 opaque white pixels. White matters because a tint then shows up unchanged in
        // the quads.
        spark.pixels.assign(64, 0xFFFFFFFFu);
        ASSERT_TRUE(savePng(spark, (fs::path(h.dataDir()) / "spark.png").string()));
        Director::get().files().addSearchPath((fs::path(PW_TEST_DATA) / "particles").string());
        Director::get().files().addSearchPath(h.dataDir());
        layer = h.runPlainScene();
    }

    // Places the system before adding it, so that its first particles are born at the given point.
    // The returned owner lets a test go on reading the system next to the layer's own hold on it.
    RefPtr<ParticleSystem> added(const std::string& file, Vec2 at = {500, 400}) {
        auto ps = ParticleSystem::create(file);
        ps->setPosition(at);
        layer->addChild(ps.get());
        return ps;
    }
    size_t linesMentioning(const std::string& text) const { return logs.count(text); }
    // Draws the whole scene into a new list and picks out the system's quads by their texture. Two
    // visible systems that share a picture cannot be told apart this way, so a test that has both
    // must hide one first. No frame is stepped, so the particles stay as they are.
    std::vector<DrawQuad> quadsOf(ParticleSystem* ps) const {
        DrawList list;
        Director::get().drawScene(list);
        std::vector<DrawQuad> quads;
        for (const DrawCommand& c : list.commands())
            if (c.kind == DrawCommand::Kind::Quad && c.quad.texture == ps->getTexture()) quads.push_back(c.quad);
        return quads;
    }
};

// The centre of a particle quad in design points.
Vec2 centreOf(const DrawQuad& q) { return q.transform.apply({q.rect.size.width / 2, q.rect.size.height / 2}); }

}  // namespace

TEST_F(Particles, DefinitionFieldsAreRead) {
    std::optional<ParticleDefinition> d = ParticleDefinition::loadAsset("burst.plist");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->maxParticles, 40);
    EXPECT_FLOAT_EQ(d->duration, 0.1f);
    EXPECT_EQ(d->emitterType, ParticleDefinition::EmitterType::Gravity);
    EXPECT_FLOAT_EQ(d->angle, 90);
    EXPECT_FLOAT_EQ(d->angleVariance, 30);
    EXPECT_FLOAT_EQ(d->speed, 120);
    EXPECT_FLOAT_EQ(d->speedVariance, 20);
    EXPECT_EQ(d->gravity, Vec2(5, -200));
    EXPECT_FLOAT_EQ(d->radialAcceleration, 10);
    EXPECT_FLOAT_EQ(d->radialAccelerationVariance, 2);
    EXPECT_FLOAT_EQ(d->tangentialAcceleration, -15);
    EXPECT_FLOAT_EQ(d->tangentialAccelerationVariance, 3);
    EXPECT_FLOAT_EQ(d->lifespan, 0.5f);
    EXPECT_FLOAT_EQ(d->lifespanVariance, 0.1f);
    EXPECT_FLOAT_EQ(d->startSize, 16);
    EXPECT_FLOAT_EQ(d->startSizeVariance, 4);
    EXPECT_FLOAT_EQ(d->finishSize, 2);
    EXPECT_FLOAT_EQ(d->finishSizeVariance, 1);
    EXPECT_FLOAT_EQ(d->rotationStart, 10);
    EXPECT_FLOAT_EQ(d->rotationStartVariance, 5);
    EXPECT_FLOAT_EQ(d->rotationEnd, 180);
    EXPECT_FLOAT_EQ(d->rotationEndVariance, 20);
    EXPECT_EQ(d->startColor, (Color4F{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(d->startColorVariance, (Color4F{0, 0.1f, 0, 0}));
    EXPECT_EQ(d->finishColor, (Color4F{0.2f, 0.3f, 0.4f, 0}));
    EXPECT_EQ(d->finishColorVariance, (Color4F{0.05f, 0, 0, 0}));
    EXPECT_EQ(d->sourcePositionVariance, Vec2(12, 3));
    EXPECT_EQ(d->blend, BlendFunc::additive());
    EXPECT_EQ(d->textureFileName, "spark.png");
    // 40 particles over a lifespan of 0.5 s make 80 per second; the 0.1 s duration plays no part
    // in the rate.
    EXPECT_FLOAT_EQ(d->emissionRate(), 80);

    std::optional<ParticleDefinition> s = ParticleDefinition::loadAsset("spiral.plist");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->maxParticles, 20);  // written as a numeric string
    EXPECT_EQ(s->emitterType, ParticleDefinition::EmitterType::Radius);
    EXPECT_FLOAT_EQ(s->maxRadius, 100);
    EXPECT_FLOAT_EQ(s->minRadius, 20);
    EXPECT_FLOAT_EQ(s->rotatePerSecond, 90);
    EXPECT_FLOAT_EQ(s->rotatePerSecondVariance, 30);
    EXPECT_EQ(s->blend, BlendFunc::premultiplied());  // absent keys keep the default
}

TEST_F(Particles, BlendNumbersMapToFactors) {
    const struct {
        int64_t gl;
        BlendFactor factor;
    } cases[] = {
        {0, BlendFactor::Zero},
        {1, BlendFactor::One},
        {0x300, BlendFactor::SrcColor},
        {0x301, BlendFactor::OneMinusSrcColor},
        {0x302, BlendFactor::SrcAlpha},
        {0x303, BlendFactor::OneMinusSrcAlpha},
        {0x304, BlendFactor::DstAlpha},
        {0x305, BlendFactor::OneMinusDstAlpha},
        {0x306, BlendFactor::DstColor},
        {0x307, BlendFactor::OneMinusDstColor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gl);
        EXPECT_EQ(ParticleDefinition::blendFactorFromGL(c.gl), c.factor);
    }
    // 0x2FF and 0x308 sit just outside the accepted run from 0x300 to 0x307, and 2 just past the
    // small values 0 and 1.
    for (int64_t bad : {2, 0x308, 0x2FF, -1, 12345}) EXPECT_FALSE(ParticleDefinition::blendFactorFromGL(bad)) << bad;

    // A system draws with its definition's pair; an unknown number keeps that side's default.
    auto endless = added("endless.plist");
    EXPECT_EQ(endless->getBlendFunc(), BlendFunc::premultiplied());
    auto burst = added("burst.plist");
    EXPECT_EQ(burst->getBlendFunc(), BlendFunc::additive());
    // At 80 per second, 0.1 s is enough for about eight particles, so there are quads to look at.
    h.advance(0.1);
    endless->setVisible(false);  // both use spark.png
    std::vector<DrawQuad> quads = quadsOf(burst.get());
    EXPECT_FALSE(quads.empty());
    for (const DrawQuad& q : quads) EXPECT_EQ(q.blend, BlendFunc::additive());

    auto odd = added("bad_blend.plist");
    // The source number is unknown and falls back to One, the source side of the default pair,
    // while the destination is still taken from the file. One bad side does not discard the other.
    EXPECT_EQ(odd->getBlendFunc(), (BlendFunc{BlendFactor::One, BlendFactor::DstColor}));
    EXPECT_EQ(linesMentioning("blendFuncSource 12345"), 1u);
}

TEST_F(Particles, EmitsOnlyOnceInTheRunningScene) {
    auto ps = ParticleSystem::create("endless.plist");
    ASSERT_TRUE(ps->hasDefinition());
    // Active means not stopped or run out; it holds here before the system has a scene to emit in.
    EXPECT_TRUE(ps->isActive());
    h.advance(0.2);
    EXPECT_EQ(ps->getParticleCount(), 0u) << "not in the scene yet";

    layer->addChild(ps.get());
    h.advance(0.2);
    EXPECT_GT(ps->getParticleCount(), 0u);
    EXPECT_LE(ps->getParticleCount(), ps->getTotalParticles());

    // Endless emission renews itself about once per life, never beyond the maximum.
    size_t most = 0;
    // 180 frames at 60 per second are three seconds, more than twice the longest life of 1.25 s,
    // so the first particles are long gone and the count shows steady renewal. The peak is taken
    // on each frame because a brief overshoot would not show at the end.
    for (int frame = 0; frame < 180; ++frame) {
        h.frame();
        most = std::max(most, ps->getParticleCount());
    }
    EXPECT_LE(most, 30u);
    EXPECT_GE(ps->getParticleCount(), 20u);
    EXPECT_TRUE(ps->isActive());
}

TEST_F(Particles, FiniteBurstEndsEmptyAndStaysAChild) {
    auto ps = added("burst.plist");
    // 0.2 s lies after the 0.1 s of emission and before the shortest life, 0.5 - 0.1 = 0.4 s.
    // Nothing has died yet, so the live count equals the number emitted.
    h.advance(0.2);
    EXPECT_FALSE(ps->isActive()) << "the 0.1 s duration has run out";
    const size_t emitted = ps->getParticleCount();
    // 80 per second for 0.1 s.
    EXPECT_GE(emitted, 6u);
    // The exact product is 8; the bounds of 6 and 9 leave room for how emission falls on whole
    // frames.
    EXPECT_LE(emitted, 9u);

    h.advance(0.6);  // the longest life is 0.6 s
    EXPECT_EQ(ps->getParticleCount(), 0u);
    // Running out does not detach the system: it stays in the layer, empty, until someone removes
    // it.
    EXPECT_EQ(ps->getParent(), layer);
    EXPECT_TRUE(quadsOf(ps.get()).empty());
    h.advance(1);
    EXPECT_EQ(ps->getParticleCount(), 0u) << "a finished burst does not start again";
}

TEST_F(Particles, StopKeepsLiveParticlesUntilTheirLifeEnds) {
    auto ps = added("endless.plist");
    // Long enough to gather particles of different ages, so that they end at different times after
    // the stop.
    h.advance(0.5);
    size_t live = ps->getParticleCount();
    ASSERT_GT(live, 5u);

    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), live) << "stopping removes nothing";
    // None lives past 1.25 s: they thin out and are all gone 1.25 s after the stop.
    bool sawSome = false;
    // 1.25 s at 60 frames per second is 75 frames, and one more absorbs rounding.
    for (int frame = 0; frame < 76; ++frame) {
        h.frame();
        EXPECT_LE(ps->getParticleCount(), live);
        // The limit moves down with the count, so a single new particle after the stop fails the
        // check on the next line up.
        live = ps->getParticleCount();
        sawSome = sawSome || live > 0;
    }
    // Rules out a stop that lets the count drop to zero on the very first frame.
    EXPECT_TRUE(sawSome);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    h.advance(1);
    EXPECT_EQ(ps->getParticleCount(), 0u);
}

TEST_F(Particles, ResetStartsAgainFromEmpty) {
    auto burst = added("burst.plist");
    // One second covers the 0.1 s of emission plus the longest life of 0.6 s, so the burst is both
    // inactive and empty before the reset.
    h.advance(1);
    ASSERT_FALSE(burst->isActive());
    ASSERT_EQ(burst->getParticleCount(), 0u);
    burst->resetSystem();
    EXPECT_TRUE(burst->isActive());
    h.advance(0.2);
    EXPECT_GE(burst->getParticleCount(), 6u) << "a whole new burst";
    // The new run has its own 0.1 s duration, which is over again after 0.2 s.
    EXPECT_FALSE(burst->isActive());

    // Reset while running drops the live particles at once.
    auto endless = added("endless.plist");
    h.advance(0.5);
    ASSERT_GT(endless->getParticleCount(), 0u);
    endless->resetSystem();
    // Read before another frame is stepped, so the reset itself must have emptied the system.
    EXPECT_EQ(endless->getParticleCount(), 0u);
    h.advance(0.2);
    EXPECT_GT(endless->getParticleCount(), 0u);

    // "Created stopped" then reset: emits normally.
    auto later = ParticleSystem::create("endless.plist");
    // A stop made before the system has a parent must hold: entering the scene does not start it
    // again, only the reset below does.
    later->stopSystem();
    layer->addChild(later.get());
    h.advance(0.3);
    EXPECT_EQ(later->getParticleCount(), 0u);
    later->resetSystem();
    h.advance(0.3);
    EXPECT_GT(later->getParticleCount(), 0u);
}

TEST_F(Particles, BadDefinitionsGiveAnEmptySystemAndOneLogLine) {
    // Three failures that must end alike, in a usable system without a definition: callers get an
    // object back, not null.
    for (const char* name : {"missing.plist", "malformed.plist", "no_max.plist"}) {
        SCOPED_TRACE(name);
        const size_t before = logs.lines.size();
        auto ps = added(name);
        ASSERT_TRUE(ps);
        EXPECT_FALSE(ps->hasDefinition());
        EXPECT_FALSE(ps->isActive());
        EXPECT_GE(linesMentioning(name), 1u);
        EXPECT_GT(logs.lines.size(), before);

        // The same bad file again is not reported again, and nothing ever emits or draws.
        const size_t logged = logs.lines.size();
        auto again = added(name);
        // A reset normally starts emission, but without a definition it must leave the system
        // idle.
        again->resetSystem();
        h.advance(0.5);
        // The line total is compared, not just lines naming the file, so the second load, the
        // reset and the frames after it must all stay silent.
        EXPECT_EQ(logs.lines.size(), logged);
        EXPECT_EQ(ps->getParticleCount(), 0u);
        EXPECT_EQ(again->getParticleCount(), 0u);
        EXPECT_TRUE(quadsOf(ps.get()).empty());
    }
    // Each bad file was loaded twice by now, so a count of one shows that repeats were suppressed.
    EXPECT_EQ(linesMentioning("missing asset \"missing.plist\""), 1u);
    EXPECT_EQ(linesMentioning("maxParticles is not a positive number"), 1u);
}

// Each run is a whole harness of its own, so this test does not use the fixture.
TEST(ParticleRuns, SameSeedGivesTheSameRun) {
    // Plays one complete session and returns plain positions, which outlive the scene and harness
    // it tears down on return. The seed is the one input that differs between calls.
    auto run = [](uint64_t seed) {
        HarnessOptions o;
        o.seed = seed;
        // Local to the call, so one harness is gone before the next run creates its own. The scene
        // and the system are declared later and therefore release their hold first.
        Harness other{o};
        other.launch();
        Director::get().files().addSearchPath((fs::path(PW_TEST_DATA) / "particles").string());
        auto s = Scene::create();
        auto ps = ParticleSystem::create("endless.plist");
        ps->setPosition(200, 300);
        s->addChild(ps.get());
        Director::get().runWithScene(s.get());
        other.advance(0.7);
        std::vector<Vec2> at;
        for (size_t i = 0; i < ps->getParticleCount(); ++i) at.push_back(ps->particlePositionInParent(i));
        return at;
    };
    std::vector<Vec2> a = run(7), b = run(7), c = run(8);
    // Guards the comparison below, since two empty runs would also be equal.
    ASSERT_GT(a.size(), 5u);
    // Exact equality is meant: the same seed must repeat the floats bit for bit, not nearly.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(Particles, LiveParticlesStayWhereTheyWereBornWhenTheEmitterMoves) {
    auto ps = added("endless.plist", {300, 300});
    h.advance(0.3);
    // Stopping fixes the set of particles, so that the draws before and after the move can be
    // matched one to one.
    ps->stopSystem();
    std::vector<DrawQuad> before = quadsOf(ps.get());
    ASSERT_EQ(before.size(), ps->getParticleCount());
    ASSERT_FALSE(before.empty());
    // The distance limit works out as 20 * 1.5 + 60 * 0.3 + 1 = 49 points. The factor 1.5 covers
    // the diagonal of the spread, about 1.41 times 20, and 0.3 s is the greatest age so far.
    for (size_t i = 0; i < before.size(); ++i) {
        // Speeds are at most 60 points per second and the spread 20, so all are near the emitter.
        EXPECT_LT(centreOf(before[i]).distance({300, 300}), 20 * 1.5f + 60 * 0.3f + 1);
        // Quads come in the order of the particle indices, and the layer's points are the design
        // points here, so both ways of asking for a position must agree.
        EXPECT_NEAR(centreOf(before[i]).x, ps->particlePositionInParent(i).x, 1e-3);
        EXPECT_NEAR(centreOf(before[i]).y, ps->particlePositionInParent(i).y, 1e-3);
    }

    // The emitter jumps by (500, -300) with no frame stepped, so a particle that followed it would
    // be off by hundreds of points.
    ps->setPosition(800, 100);
    std::vector<DrawQuad> after = quadsOf(ps.get());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(centreOf(after[i]).x, centreOf(before[i]).x, 1e-3);
        EXPECT_NEAR(centreOf(after[i]).y, centreOf(before[i]).y, 1e-3);
    }

    // New particles start from the new place.
    ps->resetSystem();
    h.advance(0.1);
    ASSERT_GT(ps->getParticleCount(), 0u);
    // After 0.1 s a particle can have moved 60 * 0.1 = 6 points from a birth place at most about
    // 28 away, which fits in 40; anything left from the old place would be far outside.
    for (const DrawQuad& q : quadsOf(ps.get())) EXPECT_LT(centreOf(q).distance({800, 100}), 40);
}

TEST_F(Particles, QuadsFollowSizeColourAndTheSystemScale) {
    auto ps = added("endless.plist", {400, 400});
    h.advance(0.1);
    std::vector<DrawQuad> quads = quadsOf(ps.get());
    ASSERT_FALSE(quads.empty());
    for (const DrawQuad& q : quads) {
        // The quad covers the whole 8 x 8 picture; size is expressed through the transform, not
        // through the rectangle.
        EXPECT_EQ(q.rect, Rect(0, 0, 8, 8));
        EXPECT_EQ(q.opacity, 255);
        EXPECT_EQ(q.color, (Color3B{255, 255, 255}));
        // Size 8 on an 8-point picture, no spin: the quad keeps its texel size.
        EXPECT_NEAR(q.transform.a, 1, 1e-5);
        EXPECT_NEAR(q.transform.d, 1, 1e-5);
    }

    // Scale, colour and opacity are set on a system with live particles and must show in the next
    // draw without a frame in between.
    ps->setScale(2, 0.5f);
    ps->setColor({255, 0, 128});
    ps->setOpacity(128);
    for (const DrawQuad& q : quadsOf(ps.get())) {
        // The drawn scale is particle size over picture size times the system's scale: 8 / 8 * 2 =
        // 2 across and 8 / 8 * 0.5 = 0.5 down.
        EXPECT_NEAR(q.transform.a, 2, 1e-5);
        EXPECT_NEAR(q.transform.d, 0.5f, 1e-5);
        EXPECT_EQ(q.opacity, 128);
        // White particles multiplied by the system colour give that colour itself, and full
        // opacity times 128 gives 128.
        EXPECT_EQ(q.color, (Color3B{255, 0, 128}));
    }

    ps->setVisible(false);
    EXPECT_TRUE(quadsOf(ps.get()).empty());
    // Shown again first, so that the empty result below comes from the zero scale and not from
    // being hidden.
    ps->setVisible(true);
    ps->setScale(0);
    EXPECT_TRUE(quadsOf(ps.get()).empty()) << "a collapsed system draws nothing and does not fail";
}

TEST_F(Particles, GravityAndRadiusMotion) {
    // Gravity alone: a particle at rest falls as the frame steps integrate it.
    ParticleDefinition fall;
    fall.source = "fall";
    // One particle per 1.5 s puts the first birth at about frame 90. The loop below gives up after
    // 200 frames, so a system that fails to emit fails the test instead of hanging it.
    fall.maxParticles = 1;
    fall.lifespan = 1.5f;
    fall.startSize = 4;
    fall.finishSize = -1;
    fall.gravity = {0, -100};
    fall.textureFileName = "spark.png";
    auto ps = ParticleSystem::createWithDefinition(fall);
    ps->setPosition(100, 700);
    layer->addChild(ps.get());
    // One particle per 1.5 s life: the first is born once that much time has been banked.
    for (int i = 0; i < 200 && ps->getParticleCount() == 0; ++i) h.frame();
    ASSERT_EQ(ps->getParticleCount(), 1u);
    const Vec2 start = ps->particlePositionInParent(0);
    // 60 frames are one second, shorter than the 1.5 s life, so index 0 is still the same particle
    // at the end.
    const int n = 60;
    for (int i = 0; i < n; ++i) h.frame();
    const Vec2 end = ps->particlePositionInParent(0);
    // Gravity has no sideways part and the particle starts at rest, so x must not drift.
    EXPECT_NEAR(end.x, start.x, 1e-3);
    // About g t^2 / 2 = 50 points after one second (frame steps overshoot it a little).
    EXPECT_NEAR(start.y - end.y, 50, 3);

    // Radius type: every particle stays between the two radii around the emitter.
    auto spiral = added("spiral.plist", {512, 384});
    h.advance(1.5);
    ASSERT_GT(spiral->getParticleCount(), 3u);
    for (size_t i = 0; i < spiral->getParticleCount(); ++i) {
        // 20 and 100 are the minimum and maximum radius in spiral.plist, measured from where the
        // system was placed; the 0.01 allows for float rounding.
        const float r = spiral->particlePositionInParent(i).distance({512, 384});
        EXPECT_GE(r, 20 - 1e-2);
        EXPECT_LE(r, 100 + 1e-2);
    }
}

TEST_F(Particles, EmbeddedPicturesAreDecodedAndCached) {
    // Not added to the layer: the texture is ready as soon as the system is created.
    auto packed = ParticleSystem::create("embedded.plist");
    ASSERT_TRUE(packed->getTexture());
    EXPECT_EQ(packed->getTexture()->width(), 6);
    EXPECT_EQ(packed->getTexture()->height(), 4);
    // Checks a pixel as well as the size, so the content must have been decoded too.
    EXPECT_EQ(packed->getTexture()->image().at(0, 0), 0xFFFF0000u);
    // The decoded picture is cached under the file name from the definition, and a second system
    // made from the same file shares that one texture.
    EXPECT_EQ(Director::get().textureCache().find("embedded_dot.png").get(), packed->getTexture());
    EXPECT_EQ(ParticleSystem::create("embedded.plist")->getTexture(), packed->getTexture());

    auto plain = ParticleSystem::create("embedded_plain.plist");
    ASSERT_TRUE(plain->getTexture());
    EXPECT_EQ(plain->getTexture()->width(), 3);
    EXPECT_EQ(plain->getTexture()->height(), 5);
    // An embedded picture must not cause a search for a file of that name, which would be noted as
    // a missing asset.
    EXPECT_TRUE(log::missingAssets().empty());
}

TEST_F(Particles, BrokenEmbeddedDataFallsBackToTheFile) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>3</integer>
  <key>particleLifespan</key><real>1</real>
  <key>textureFileName</key><string>spark.png</string>
  <key>textureImageData</key><string>H4sIAAAAAAACA+sM8HPn5ZLi</string>
</dict></plist>)";
    std::string why;
    std::optional<ParticleDefinition> d = ParticleDefinition::fromDictionary(Plist::parseString(xml), "cut.plist", why);
    // Bad picture data does not refuse the definition; its other fields stay usable.
    ASSERT_TRUE(d) << why;
    auto ps = ParticleSystem::createWithDefinition(*d);
    ASSERT_TRUE(ps->getTexture());
    // 8 is the width of the spark.png written in SetUp, which tells the fallback from a decoded
    // picture.
    EXPECT_EQ(ps->getTexture()->width(), 8) << "the truncated stream is refused, spark.png is used";
    // The problem is reported once, under the source name handed to fromDictionary.
    EXPECT_EQ(linesMentioning("cut.plist"), 1u);
}
