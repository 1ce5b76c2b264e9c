/*
 * Checks that animation timelines written as JSON set the right bone and slot values at chosen
 * times. withAnimations wraps an animations body in a tiny skeleton whose bone setup values are
 * not neutral, which shows whether a key adds to, multiplies or replaces the setup. Tests find an
 * animation, apply it at a time and read local fields straight away, so no world update is needed.
 * Bezier expectations come from sampledBezier, a brute-force walk that shares no code with Curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/skeleton/Curve.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/engine/SkeletonTestKit.h"

using namespace eng;
using namespace skeleton_test;

namespace {
// One bone "b" (setup rotation 10, scale 2) with slot "s" showing "a1"; `animations` is
// the body of the animations object.
RefPtr<SkeletonData> withAnimations(PageServer& pages, const std::string& animations) {
    // The caller passes only the named entries, separated by commas; the braces around them are
    // added here, and the final pair closes the animations object and the document. Bone b has
    // index 1 because root is listed first, and s is slot 0.
    std::string json = R"({
      "bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": 5, "rotation": 10, "scaleX": 2, "scaleY": 2}],
      "slots": [{"name": "s", "bone": "b", "color": "FFFFFFFF", "attachment": "a1"}],
      "skins": {"default": {"s": {"a1": {"name": "square"}, "a2": {"name": "trimmed"}}}},
      "animations": {)" + animations + "}}";
    return loadText(json, pages);
}

// Reference for a normalised bezier: walk the parametric curve finely and read y at x.
float sampledBezier(float cx1, float cy1, float cx2, float cy2, float x) {
    // One coordinate of a cubic whose end points are 0 and 1: the start term vanishes and the end
    // term is just t cubed.
    auto coord = [](float p1, float p2, double t) {
        double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    // A step of 1/200000 in t keeps the sampling error far below the 2e-4 tolerance used against
    // it.
    const int n = 200000;
    for (int i = 1; i <= n; ++i) {
        double t = static_cast<double>(i) / n;
        // Taking the first crossing is right only while x never runs backwards, so both control x
        // values must lie in 0 to 1.
        if (coord(cx1, cx2, t) >= x) return static_cast<float>(coord(cy1, cy2, t));
    }
    // At t = 1 the x coordinate is exactly 1, so this is reached only for an x above 1.
    return 1;
}

// Applies the animation and returns the local rotation of bone b. The name must exist in the data,
// as the lookup result is used without a check.
float rotationAt(Skeleton& skeleton, const SkeletonData& data, const char* animation, float time, bool loop = false) {
    data.findAnimation(animation)->apply(skeleton, time, loop);
    return skeleton.bone(1).rotation;
}
}  // namespace

TEST(Curve, LinearSteppedAndBezierAgainstTheParametricCurve) {
    EXPECT_FLOAT_EQ(Curve::linear().apply(0.3f), 0.3f);
    // A stepped curve holds the old value right up to the next key and jumps only at fraction 1.
    EXPECT_FLOAT_EQ(Curve::stepped().apply(0.999f), 0);
    EXPECT_FLOAT_EQ(Curve::stepped().apply(1), 1);
    // Control x at thirds makes x(t) = t, so y is the smoothstep 3t^2 - 2t^3.
    Curve smooth = Curve::bezier(1 / 3.0f, 0, 2 / 3.0f, 1);
    for (float x : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) EXPECT_NEAR(smooth.apply(x), 3 * x * x - 2 * x * x * x, 1e-5);
    struct Case {
        float cx1, cy1, cx2, cy2;
    };
    // The last case has control y values of -0.4 and 1.5: y may leave 0 to 1 and overshoot, while
    // x may not.
    for (Case c : {Case{0.5f, 0, 1, 1}, Case{0.1f, 0.9f, 0.2f, 1}, Case{0.25f, -0.4f, 0.6f, 1.5f}}) {
        Curve curve = Curve::bezier(c.cx1, c.cy1, c.cx2, c.cy2);
        for (float x : {0.05f, 0.3f, 0.5f, 0.77f, 0.95f})
            EXPECT_NEAR(curve.apply(x), sampledBezier(c.cx1, c.cy1, c.cx2, c.cy2, x), 2e-4) << c.cx1 << " at " << x;
        EXPECT_NEAR(curve.apply(0), 0, 1e-6);
        EXPECT_NEAR(curve.apply(1), 1, 1e-6);
    }
    // Out-of-range control x would fold time back; clamped it still runs forward.
    Curve wild = Curve::bezier(-2, 0, 3, 1);
    // With the control x values clamped to 0 and 1, x(t) and y(t) are the same polynomial, so the
    // curve becomes a straight line and must not decrease.
    EXPECT_LE(wild.apply(0.4f), wild.apply(0.6f));
}

TEST(SkeletonTimeline, RotateWithBezierLinearAndSteppedKeys) {
    PageServer pages;
    // The bezier is written in two ways, as an array of four numbers and as a first number in
    // "curve" followed by "c2" to "c4". Both must reach the same kind of curve.
    auto data = withAnimations(pages, R"(
      "bez": {"bones": {"b": {"rotate": [
          {"time": 0, "angle": 0, "curve": [0.333333, 0, 0.666667, 1]}, {"time": 2, "angle": 80}]}}},
      "bez2": {"bones": {"b": {"rotate": [
          {"time": 1, "value": 0, "curve": 0.5, "c2": 0, "c3": 1, "c4": 1}, {"time": 2, "value": 40}]}}},
      "lin": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 60}, {"time": 3, "angle": 20}]}}},
      "step": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 90}]}}}
    )");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // Relative to the setup rotation of 10.
    struct Case {
        const char* animation;
        float time, rotation;
    };
    // For the linear keys, 0.25 gives 10 + 60 * 0.25 = 25, and time 2 lies halfway from 60 to 20,
    // giving 10 + 40 = 50.
    const std::vector<Case> cases = {
        {"bez", 0, 10},
        {"bez", 0.5f, 10 + 80 * 0.15625f},  // fraction 0.25 -> smoothstep 0.15625
        {"bez", 1, 50},
        {"bez", 1.5f, 10 + 80 * 0.84375f},
        {"bez", 2, 90},
        {"bez", 5, 90},  // held after the last key
        {"bez2", 0.5f, 10},  // before the first key: setup
        {"bez2", 1.5f, 10 + 40 * sampledBezier(0.5f, 0, 1, 1, 0.5f)},
        {"lin", 0.25f, 25},
        {"lin", 2, 50},
        {"lin", 3, 30},
        {"step", 0.99f, 10},
        {"step", 1, 100},
    };
    // The skeleton is shared by all cases, so each apply must overwrite what the last one left.
    // The bez2 case at 0.5 follows a rotation of 90 and still expects the setup value 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.time));
        EXPECT_NEAR(rotationAt(skeleton, *data, c.animation, c.time), c.rotation, 2e-3);
    }
}

TEST(SkeletonTimeline, AngleKeysTakeTheShortWayValueKeysAreLiteral) {
    PageServer pages;
    auto data = withAnimations(pages, R"(
      "short": {"bones": {"b": {"rotate": [{"time": 0, "angle": 170}, {"time": 1, "angle": -170}]}}},
      "spin": {"bones": {"b": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 360}]}}}
    )");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // From 170 to -170 the short way is +20 degrees through 180, so halfway is 180 and a quarter
    // is 175. Plain interpolation would give 0 at the halfway point. The result is not wrapped
    // back under 180.
    EXPECT_NEAR(rotationAt(skeleton, *data, "short", 0.5f), 10 + 180, 1e-3);
    EXPECT_NEAR(rotationAt(skeleton, *data, "short", 0.25f), 10 + 175, 1e-3);
    // A difference of 360 would shrink to no turn at all by the short way; value keys keep the
    // full turn, so a quarter of it is 90.
    EXPECT_NEAR(rotationAt(skeleton, *data, "spin", 0.25f), 10 + 90, 1e-3);
    EXPECT_NEAR(rotationAt(skeleton, *data, "spin", 0.5f), 10 + 180, 1e-3);
}

TEST(SkeletonTimeline, TranslateAddsScaleMultipliesAndUnkeyedPropertiesStay) {
    PageServer pages;
    auto data = withAnimations(pages, R"(
      "move": {"bones": {"b": {
          "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 10, "y": -20}],
          "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 0.5}]}}}
    )");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    Bone& b = skeleton.bone(1);
    // Deliberately not the setup rotation of 10, so a timeline that reset unkeyed properties would
    // be noticed.
    b.rotation = 33;  // no timeline keys rotation
    data->findAnimation("move")->apply(skeleton, 0.5f, false);
    // Halfway through, the translation is (5, -10) and is added to the setup position (5, 0).
    EXPECT_FLOAT_EQ(b.x, 5 + 5);
    EXPECT_FLOAT_EQ(b.y, -10);
    // The scale keys are factors on the setup scale of 2: halfway they are 2 and 0.75, giving 4
    // and 1.5.
    EXPECT_FLOAT_EQ(b.scaleX, 2 * 2);
    EXPECT_FLOAT_EQ(b.scaleY, 2 * 0.75f);
    EXPECT_FLOAT_EQ(b.rotation, 33);
    // Looping wraps the time into the duration.
    data->findAnimation("move")->apply(skeleton, 2.25f, true);
    // The last key is at 1, so time 2.25 wraps to 0.25 and adds a quarter of 10.
    EXPECT_FLOAT_EQ(b.x, 5 + 2.5f);
}

TEST(SkeletonTimeline, AttachmentKeysSwitchAndEmptyKeysHide) {
    PageServer pages;
    auto data = withAnimations(pages, R"(
      "swap": {"slots": {"s": {"attachment": [
          {"time": 0.5, "name": "a2"}, {"time": 1, "name": null}, {"time": 1.5, "name": "a1"}]}}}
    )");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    Slot& s = skeleton.slot(0);
    const Animation* swap = data->findAnimation("swap");
    // Applies first and then reads the slot, so each check sees the state for its own time
    // whatever was applied before.
    auto shown = [&](float t) {
        swap->apply(skeleton, t, false);
        return s.attachment() ? s.attachment()->name() : std::string("(none)");
    };
    EXPECT_EQ(shown(0.75f), "a2");
    EXPECT_EQ(shown(1.2f), "(none)");
    EXPECT_EQ(shown(1.5f), "a1");
    // Going back in time must show a2 again: the result depends on the time given, not on the keys
    // already passed.
    EXPECT_EQ(shown(0.75f), "a2");
    EXPECT_EQ(shown(0.2f), "a1");  // before the first key: the setup attachment

    // A picture swapped in under the keyed name survives; another name is replaced.
    auto loose = RegionAttachment::fromTexture("a2", blankTexture("x", 4, 4), 0, 0, 0, 1, 1);
    // The loose picture shares the keyed name, so applying the key compares names and leaves the
    // slot as it is.
    s.setAttachment(loose);
    swap->apply(skeleton, 0.75f, false);
    EXPECT_EQ(s.attachment(), loose.get());
    s.setAttachment(RegionAttachment::fromTexture("s", blankTexture("x", 4, 4), 0, 0, 0, 1, 1));
    swap->apply(skeleton, 0.75f, false);
    // This time the names differ, so the key puts back the picture owned by the data, checked by
    // identity.
    EXPECT_EQ(s.attachment(), data->attachment(0, "a2").get());
}

TEST(SkeletonTimeline, ColourKeysInterpolateEveryChannel) {
    PageServer pages;
    // Eight hex digits carry alpha last and six leave it out. The middle key is stepped, so its
    // colour must hold until time 2.
    auto data = withAnimations(pages, R"(
      "fade": {"slots": {"s": {"color": [
          {"time": 0.5, "color": "FF000080"}, {"time": 1.5, "color": "0000FFFF", "curve": "stepped"},
          {"time": 2, "color": "00FF00"}]}}}
    )");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    Slot& s = skeleton.slot(0);
    const Animation* fade = data->findAnimation("fade");
    fade->apply(skeleton, 1, false);
    EXPECT_NEAR(s.color.r, 0.5f, 1e-5);
    EXPECT_NEAR(s.color.g, 0, 1e-5);
    EXPECT_NEAR(s.color.b, 0.5f, 1e-5);
    // Time 1 is halfway between the first two keys, so alpha is the mean of 128/255 and 1, about
    // 0.751.
    EXPECT_NEAR(s.color.a, (128 / 255.0f + 1) / 2, 1e-5);
    fade->apply(skeleton, 1.9f, false);
    // At 1.9 a linear blend would already be mostly green; the stepped key keeps it pure blue.
    EXPECT_EQ(s.color, (Color4F{0, 0, 1, 1}));
    fade->apply(skeleton, 3, false);
    EXPECT_EQ(s.color, (Color4F{0, 1, 0, 1}));  // six digits: opaque
    fade->apply(skeleton, 0.1f, false);
    EXPECT_EQ(s.color, (Color4F{1, 1, 1, 1}));  // setup colour before the first key
}
