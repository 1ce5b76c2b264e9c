// A skeleton description and its atlas, in one input: the JSON, then a line "#atlas", then
// the atlas text. What loads is posed through each of its first animations at a few times
// and drawn into a small picture; the atlas never asks for a page outside its folder.
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"
#include "engine/render/Surface.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "fuzz/FuzzInput.h"

namespace {

constexpr const char* kFolder = "pack/skeletons/";

eng::RefPtr<eng::Texture> page(const std::string& path) {
    // Lexically inside the folder: what the atlas promises for every page it asks for.
    if (path.compare(0, std::string(kFolder).size(), kFolder) != 0) fuzzinput::broken("page path " + path);
    int depth = 0;
    size_t at = std::string(kFolder).size();
    while (at <= path.size()) {
        size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(at, slash - at);
        if (part == ".." && --depth < 0) fuzzinput::broken("the atlas asked for " + path + ", outside its folder");
        if (part != ".." && part != "." && !part.empty()) ++depth;
        at = slash + 1;
    }
    static eng::RefPtr<eng::Texture> shared = [] {
        eng::Image image;
        image.width = 64;
        image.height = 32;
        image.pixels.assign(64 * 32, 0xff8040c0u);
        return eng::make<eng::Texture>("page", std::move(image));
    }();
    return shared;
}

void drawInto(eng::Surface& target, eng::Compositor& compositor, eng::SkeletonAnimation& sk) {
    eng::DrawList list;
    sk.visit(list, eng::AffineTransform::identity());
    compositor.draw(list, target, eng::Compositor::designToPixels({1024, 768}, target.width(), target.height()));
    const eng::Rect box = sk.getBoundingBox();
    (void)box;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::beginInput();
    const std::vector<std::string> parts =
        fuzzinput::splitParts(std::string_view(reinterpret_cast<const char*>(data), size), "#atlas");
    const std::string& json = parts[0];
    const std::string atlas = parts.size() > 1 ? parts[1] : std::string();

    eng::RefPtr<eng::SkeletonData> skeleton =
        eng::SkeletonData::loadFromText(json, atlas, kFolder, 1.0f, page, "fuzz.json");
    if (!skeleton) return 0;

    eng::Layer& layer = fuzzinput::engineLayer();
    auto sk = eng::SkeletonAnimation::createWithData(skeleton);
    if (!sk) fuzzinput::broken("loaded data made no skeleton node");
    sk->setPosition(512, 300);
    layer.addChild(sk.get());

    eng::Surface target(64, 48);
    eng::Compositor compositor;
    drawInto(target, compositor, *sk);
    const std::vector<std::string> names = skeleton->animationNames();
    for (size_t a = 0; a < names.size() && a < 3; ++a) {
        const float duration = skeleton->animationDuration(names[a]);
        sk->setAnimation(0, names[a], a % 2 == 0);
        const float step = std::isfinite(duration) && duration > 0 ? std::fmin(duration, 60.f) / 3 : 0.1f;
        for (float dt : {0.f, 1 / 60.f, step, step, step, 1.f}) {
            sk->update(dt);
            drawInto(target, compositor, *sk);
        }
    }
    // A second track over the first, then back to the pose the file sets up.
    if (!names.empty()) {
        sk->addAnimation(1, names.back(), false, 0.05f);
        sk->update(0.1f);
        drawInto(target, compositor, *sk);
    }
    sk->setToSetupPose();
    drawInto(target, compositor, *sk);
    return 0;
}
