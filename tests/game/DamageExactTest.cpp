// Frames drawn through damage tracking must equal full redraws pixel for pixel: every level's
// scenario (and the title, the map, the panel and reward) is played through, a damage-tracked
// frame drawn after every frame of play into one surface that is never cleared, and a full
// redraw compared with it every few frames. The full redraw takes the compositor's general paths
// (pixman for everything), so the same comparison holds the fast paths, the compositor's own
// bilinear loops among them, to pixman's pixels over every scene the game has.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/render/Compositor.h"
#include "engine/render/DamageTracker.h"
#include "engine/render/Surface.h"
#include "engine/testing/ScenarioRunner.h"
#include "tests/game/ShellTestKit.h"
#include "tests/support/TempDir.h"

namespace {

// A damage-tracked frame is drawn every second frame of play (the window may skip frames too: the
// tracker compares with whatever it drew last), and every fifth of those is compared with a full
// redraw. A pixel the tracker got wrong stays wrong until something damages and redraws it, so a
// fault does not slip between checks; five is odd so the checks do not fall in step with
// two-frame cycles.
constexpr uint64_t kDrawEvery = 2;
constexpr uint64_t kCompareEvery = 5;

class DamageWatch {
public:
    void afterFrame() {
        if (++played_ % kDrawEvery != 0) return;
        eng::Director& d = eng::Director::get();
        const int w = d.framePixelsWide(), h = d.framePixelsHigh();
        if (!tracked_ || tracked_->width() != w || tracked_->height() != h) {
            tracked_ = std::make_unique<eng::Surface>(w, h);
            full_ = std::make_unique<eng::Surface>(w, h);
            tracker_.invalidate();
        }
        d.drawFrame(*tracked_, tracker_);
        damaged_ += tracker_.damage().area();
        drawn_ += int64_t(w) * h;
        if (++frames_ % kCompareEvery == 0) compare();
    }

    // The first frame where the two differ, described; empty while none has.
    void compare() {
        if (!mismatch_.empty() || !tracked_) return;
        eng::Compositor& compositor = eng::Director::get().compositor();
        const bool fast = compositor.fastPaths();
        compositor.setFastPaths(false);
        eng::Director::get().drawFrame(*full_);
        compositor.setFastPaths(fast);
        ++compared_;
        const eng::Image& a = tracked_->image();
        const eng::Image& b = full_->image();
        size_t differing = 0, first = a.pixels.size();
        for (size_t i = 0; i < a.pixels.size(); ++i)
            if (a.pixels[i] != b.pixels[i]) {
                if (differing++ == 0) first = i;
            }
        if (differing == 0) return;
        const int x = static_cast<int>(first % a.width), y = static_cast<int>(first / a.width);
        char text[200];
        std::snprintf(text, sizeof text,
                      "frame %llu: %zu pixels differ, the first at (%d, %d): %08x tracked (fast paths), %08x full "
                      "(general paths)",
                      static_cast<unsigned long long>(frames_), differing, x, y, a.pixels[first], b.pixels[first]);
        mismatch_ = text;
    }

    const std::string& mismatch() const { return mismatch_; }
    uint64_t compared() const { return compared_; }
    double damagedShare() const { return drawn_ ? double(damaged_) / double(drawn_) : 0; }

private:
    std::unique_ptr<eng::Surface> tracked_, full_;
    eng::DamageTracker tracker_;
    uint64_t played_ = 0, frames_ = 0, compared_ = 0;
    int64_t damaged_ = 0, drawn_ = 0;
    std::string mismatch_;
};

class DamageExact : public testing::TestWithParam<const char*> {};

TEST_P(DamageExact, TrackedFramesEqualFullRedraws) {
    const std::filesystem::path script =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "scenarios" / (std::string(GetParam()) + ".scn");
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    testsupport::TempDir shots("pw-damage-shots");
    ASSERT_TRUE(shots.ok());

    DamageWatch watch;
    eng::HarnessOptions o = shelltest::options();
    o.afterFrame = [&watch] { watch.afterFrame(); };
    eng::ScenarioRunner runner(o);
    runner.setShotDir(shots.path().string());
    const int rc = runner.runFile(script.string());
    std::string said;
    for (const std::string& m : runner.messages()) said += m + "\n";
    ASSERT_EQ(rc, 0) << said;
    std::printf("damaged share %.4f\n", watch.damagedShare());

    EXPECT_EQ(watch.mismatch(), "");
    // A scenario of a few seconds already gives dozens of comparisons; none means the hook
    // never ran and the test proved nothing.
    EXPECT_GT(watch.compared(), 20u);
    // Damage tracking that redraws everything would pass the comparison too: most frames of
    // play change a small part of the screen.
    EXPECT_LT(watch.damagedShare(), 0.7) << "damaged share " << watch.damagedShare();
}

INSTANTIATE_TEST_SUITE_P(Scenes, DamageExact,
                         testing::Values("title_screen", "level_screen", "panel_and_reward", "hospital_level",
                                         "desk_level", "sticker_book", "kitchen_level", "tea_level"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
