// Any bytes as a property list, then as a particle definition: the reader gives a value or
// an empty dictionary, every value converts to every kind without fault, and a definition it
// accepts (its embedded picture too) makes a system that runs and draws.
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/io/Plist.h"
#include "engine/io/PlistValue.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"
#include "engine/render/Surface.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/EmbeddedImage.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleDefinition.h"
#include "engine/scene/ParticleSystem.h"
#include "fuzz/FuzzInput.h"

namespace {

// Every conversion of every value; depth-first with a stack so a deep file costs no recursion.
void touchEverything(const eng::PlistValue& root) {
    std::vector<const eng::PlistValue*> todo{&root};
    volatile double sink = 0;
    while (!todo.empty()) {
        const eng::PlistValue* v = todo.back();
        todo.pop_back();
        sink = sink + static_cast<double>(v->asInt()) + v->asDouble() + v->asFloat() + (v->asBool() ? 1 : 0) +
               static_cast<double>(v->asString().size() + v->asData().size());
        for (const eng::PlistValue& item : v->asArray()) todo.push_back(&item);
        for (const auto& entry : v->asDict()) {
            if (v->find(entry.first) == nullptr) fuzzinput::broken("a dictionary does not find a key it holds");
            todo.push_back(&entry.second);
        }
    }
}

void runAndDraw(eng::ParticleSystem& ps) {
    eng::Surface target(48, 36);
    eng::Compositor compositor;
    const eng::AffineTransform toPixels = eng::Compositor::designToPixels({1024, 768}, 48, 36);
    for (float dt : {0.f, 1 / 60.f, 1 / 60.f, 0.25f, 1 / 60.f, 3.f, 1 / 60.f}) {
        ps.update(dt);
        eng::DrawList list;
        ps.visit(list, eng::AffineTransform::identity());
        compositor.draw(list, target, toPixels);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::beginInput();
    const std::string xml(reinterpret_cast<const char*>(data), size);
    const eng::PlistValue root = eng::Plist::parseString(xml, "fuzz.plist");
    touchEverything(root);

    std::string why;
    std::optional<eng::ParticleDefinition> def = eng::ParticleDefinition::fromDictionary(root, "fuzz.plist", why);
    if (!def) {
        if (why.empty()) fuzzinput::broken("a definition was refused without a reason");
        return 0;
    }
    if (def->maxParticles < 1 || def->maxParticles > eng::ParticleDefinition::kMaxParticlesLimit)
        fuzzinput::broken("maxParticles " + std::to_string(def->maxParticles) + " passed the checks");
    const float rate = def->emissionRate();
    if (!std::isfinite(rate) || rate < 0) fuzzinput::broken("the emission rate is not a finite positive number");

    if (!def->textureImageData.empty()) {
        eng::Image picture;
        std::string bad;
        if (!eng::decodeEmbeddedImage(def->textureImageData, picture, bad) && !picture.pixels.empty())
            fuzzinput::broken("a refused embedded picture left pixels");
    }

    eng::Layer& layer = fuzzinput::engineLayer();
    // Nothing is looked for on disk: an input must not open files of its choosing. A named
    // picture is served from the cache; embedded data goes without its name, so a picture that
    // does not decode has no file to fall back on.
    if (!def->textureImageData.empty()) {
        def->textureFileName.clear();
    } else if (!def->textureFileName.empty()) {
        eng::Image blank;
        blank.width = blank.height = 4;
        blank.pixels.assign(16, 0xffffffffu);
        eng::Director::get().textureCache().add(def->textureFileName,
                                                eng::make<eng::Texture>(def->textureFileName, std::move(blank)));
    }
    auto ps = eng::ParticleSystem::createWithDefinition(std::move(*def));
    ps->setPosition(512, 384);
    layer.addChild(ps.get());
    runAndDraw(*ps);
    return 0;
}
