#pragma once
// Helpers shared by the skeleton tests: tiny page textures and a log recorder.
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonData.h"

namespace skeleton_test {

inline eng::RefPtr<eng::Texture> blankTexture(const std::string& name, int w, int h) {
    eng::Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * h, 0xffffffffu);
    return eng::make<eng::Texture>(name, std::move(img));
}

// Serves every page as a w x h texture and remembers the paths asked for; a page named
// "missing.png" cannot be loaded.
struct PageServer {
    int width = 64, height = 64;
    std::vector<std::string> asked;
    std::vector<eng::RefPtr<eng::Texture>> served;

    eng::SkeletonData::PageLoader loader() {
        return [this](const std::string& path) -> eng::RefPtr<eng::Texture> {
            asked.push_back(path);
            if (path.size() >= 11 && path.compare(path.size() - 11, 11, "missing.png") == 0) return nullptr;
            served.push_back(blankTexture(path, width, height));
            return served.back();
        };
    }
};

// Captures log lines for the life of the object.
struct LogRecorder {
    struct Line {
        eng::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

    LogRecorder() {
        eng::log::setSink([this](eng::LogLevel l, const std::string& t) { lines.push_back({l, t}); });
    }
    ~LogRecorder() { eng::log::setSink(nullptr); }

    size_t count(eng::LogLevel level) const {
        size_t n = 0;
        for (const auto& l : lines) n += l.level == level;
        return n;
    }
    bool contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
};

// One 64 x 64 page with a few regions used across the tests.
inline const char* kAtlas = R"(
pw.png
size: 64, 64
format: RGBA8888
filter: Linear, Linear
repeat: none
square
  rotate: false
  xy: 0, 0
  size: 10, 10
  orig: 10, 10
  offset: 0, 0
  index: -1
trimmed
  rotate: false
  xy: 20, 0
  size: 6, 4
  orig: 10, 8
  offset: 1, 2
  index: -1
turned
  rotate: true
  xy: 40, 0
  size: 8, 4
  orig: 8, 4
  offset: 0, 0
  index: -1
)";

inline eng::RefPtr<eng::SkeletonData> loadText(const std::string& json, PageServer& pages, float scale = 1,
                                               const char* atlas = kAtlas) {
    return eng::SkeletonData::loadFromText(json, atlas, "pages/", scale, pages.loader(), "test");
}

}  // namespace skeleton_test
