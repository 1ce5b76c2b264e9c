#pragma once
// Helpers shared by the shell and frame tests: a log capture, the standard harness options,
// lookups in the recorded host calls, and fixture pictures.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/native/NativeBridge.h"
#include "engine/render/ImageIO.h"
#include "engine/testing/Harness.h"
#include "game/shell/GameHooks.h"

namespace shelltest {

// What the game is meant to have, written out once here instead of read from the code, so
// a wrong value in the code cannot agree with its own test.
inline constexpr char kButtonSound[] = "other button.mp3";

// Where the launch puts sticker i (1..8) on the book's page, design points.
inline eng::Vec2 stickerDefault(int i) {
    static const eng::Vec2 places[8] = {
        {183.528809f, 618.518066f}, {100.681442f, 465.706146f}, {92.737175f, 283.039886f},
        {182.556046f, 101.411018f}, {428.179871f, 83.414818f},  {928.344543f, 554.639648f},
        {711.579468f, 607.493347f}, {350.254578f, 646.397705f},
    };
    return places[i - 1];
}

// Collects every log line while it lives.
class LogCapture {
public:
    LogCapture() {
        eng::log::resetOnce();
        eng::log::setSink([this](eng::LogLevel, const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { eng::log::setSink(nullptr); }
    bool has(const std::string& line) const { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }
    bool hasPart(const std::string& part) const {
        return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

inline eng::HarnessOptions options(eng::Size window = {1024, 768}, std::string language = "en",
                                   std::vector<std::pair<std::string, std::string>> store = {}) {
    eng::HarnessOptions o;
    o.window = window;
    o.language = std::move(language);
    o.assetsDir = PW_ASSETS;
    o.store = std::move(store);
    o.hooks = pemblewickHooks();
    return o;
}

// The names of every host method called so far, in order.
inline std::vector<std::string> methods(const eng::Harness& h) {
    std::vector<std::string> out;
    for (const auto& c : h.native().calls()) out.push_back(c.method);
    return out;
}

// How often a sound or music file was started.
inline size_t timesPlayed(const eng::Harness& h, const std::string& file) {
    const auto played = h.audio()->played();
    return static_cast<size_t>(std::count(played.begin(), played.end(), file));
}

inline std::vector<eng::NativeBridge::Call> callsOf(const eng::Harness& h, const std::string& method) {
    std::vector<eng::NativeBridge::Call> out;
    for (const auto& c : h.native().calls())
        if (c.method == method) out.push_back(c);
    return out;
}

// A w x h picture of one colour (0xAARRGGBB), saved as `dir`/`name`; false when it could not
// be written.
inline bool writePicture(const std::filesystem::path& dir, const std::string& name, int w, int h,
                         uint32_t argb = 0xFFFFFFFFu) {
    eng::Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), argb);
    return eng::savePng(img, (dir / name).string());
}

}  // namespace shelltest
