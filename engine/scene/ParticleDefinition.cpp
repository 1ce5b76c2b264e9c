/*
 * Turns a parsed property list into a checked particle definition and finds its texture. loadAsset
 * resolves the name, parses the file and hands the result to fromDictionary, which reads the
 * fields through Fields. Only an unusable dictionary, particle count or lifespan rejects the
 * definition; other bad numbers fall back to defaults. loadTexture is a separate step on the
 * finished definition and tries the cache, then the embedded picture, then the named file. The
 * source string ties these together, as the name in log lines and as a stand-by cache key.
 */
#include "engine/scene/ParticleDefinition.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/TextParse.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/io/PlistValue.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/EmbeddedImage.h"

namespace eng {
namespace {

// Reads numbers leniently: definition files write them as <real>, <integer> or numeric
// strings. A missing key or a value that is not a finite number keeps the default, so one
// bad field degrades that field instead of the whole effect. So does a number past the float
// range: converting it would be undefined, and no effect means a speed of 1e300.
class Fields {
public:
    explicit Fields(const PlistValue& dict) : dict_(dict) {}

    float num(const char* key, float fallback) const {
        const double d = wide(key, fallback);
        // The check is on the absolute value, so -1e39 is refused just like 1e39. A fallback that
        // went through wide comes back unchanged, since a double holds every float exactly.
        return std::fabs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d) : fallback;
    }
    // The same at double range, for values that are clamped rather than kept.
    double wide(const char* key, double fallback) const {
        const PlistValue* v = dict_.find(key);
        if (!v || v->isNone()) return fallback;
        double d = v->asDouble();
        return std::isfinite(d) ? d : fallback;
    }
    // True even for a key whose value is unusable, which lets fromDictionary tell a bad
    // maxParticles from a missing one.
    bool has(const char* key) const { return dict_.find(key) != nullptr; }
    const PlistValue* get(const char* key) const { return dict_.find(key); }

    Color4F color(const std::string& prefix, Color4F fallback) const {
        // Each channel falls back on its own: a file that gives only the red key changes red and
        // keeps the other three.
        return {num((prefix + "Red").c_str(), fallback.r), num((prefix + "Green").c_str(), fallback.g),
                num((prefix + "Blue").c_str(), fallback.b), num((prefix + "Alpha").c_str(), fallback.a)};
    }

private:
    // Borrowed, not copied: the dictionary must outlive this reader, as root does in
    // fromDictionary.
    const PlistValue& dict_;
};

std::string logPrefix(const std::string& source) { return "ParticleSystem '" + source + "': "; }

BlendFactor readBlend(const Fields& f, const char* key, BlendFactor fallback, const std::string& source) {
    const PlistValue* v = f.get(key);
    // A missing key keeps the fallback silently; only a code that is present but unknown is
    // logged.
    if (!v) return fallback;
    std::optional<BlendFactor> factor = ParticleDefinition::blendFactorFromGL(v->asInt());
    if (factor) return *factor;
    log::once(LogLevel::Warn, logPrefix(source) + key + " " + std::to_string(v->asInt()) +
                                  " is not a blend factor; using the default");
    return fallback;
}

}  // namespace

float ParticleDefinition::emissionRate() const {
    // A definition whose mean life is not positive relies on its variance; the rate then
    // follows the longest life it can give, which keeps the rate finite.
    float life = lifespan > 0 ? lifespan : lifespanVariance;
    // At this rate the pool is just full when the first particles reach the end of their mean
    // life: 100 particles living 2 seconds give 50 per second. With a lifespan of 0 and a variance
    // of 0.5 the rate is 200. If neither is positive the result is 0, not a division by zero.
    return life > 0 ? static_cast<float>(maxParticles) / life : 0.f;
}

// The codes are OpenGL's blend constants, so the numbers must stay as they are. OpenGL factors
// outside this list, such as 0x308 (source alpha saturate), give nullopt, and readBlend then uses
// its fallback.
std::optional<BlendFactor> ParticleDefinition::blendFactorFromGL(int64_t code) {
    switch (code) {
        case 0: return BlendFactor::Zero;
        case 1: return BlendFactor::One;
        case 0x300: return BlendFactor::SrcColor;
        case 0x301: return BlendFactor::OneMinusSrcColor;
        case 0x302: return BlendFactor::SrcAlpha;
        case 0x303: return BlendFactor::OneMinusSrcAlpha;
        case 0x304: return BlendFactor::DstAlpha;
        case 0x305: return BlendFactor::OneMinusDstAlpha;
        case 0x306: return BlendFactor::DstColor;
        case 0x307: return BlendFactor::OneMinusDstColor;
        default: return std::nullopt;
    }
}

// Sets why just before each nullopt return and leaves it alone on success, so a caller should read
// it only after a failure.
std::optional<ParticleDefinition> ParticleDefinition::fromDictionary(const PlistValue& root, const std::string& source,
                                                                     std::string& why) {
    if (root.type() != PlistValue::Type::Dict || root.asDict().empty()) {
        why = "not a particle dictionary";
        return std::nullopt;
    }
    Fields f(root);
    ParticleDefinition d;
    d.source = source;

    // Compared as a double before any conversion: 1e20 fits no integer type.
    double maxParticles = f.wide("maxParticles", 0);
    // Anything below 1 would truncate to no particles at all: 0.5 is refused here, while 2.9
    // passes and becomes 2. A missing key reads as 0 and is refused too.
    if (maxParticles < 1) {
        why = f.has("maxParticles") ? "maxParticles is not a positive number" : "maxParticles is missing";
        return std::nullopt;
    }
    if (maxParticles > kMaxParticlesLimit) {
        char shown[32];
        // %g keeps the number short: 1e20 prints as 1e+20, where std::to_string would write out
        // every digit.
        std::snprintf(shown, sizeof shown, "%g", maxParticles);
        log::once(LogLevel::Warn, logPrefix(source) + "maxParticles " + shown + " clamped to " +
                                      std::to_string(kMaxParticlesLimit));
        maxParticles = kMaxParticlesLimit;
    }
    d.maxParticles = static_cast<int>(maxParticles);

    d.lifespan = f.num("particleLifespan", 0);
    // The sign of a spread carries no meaning, but kept it would do harm: a lifespan of 0 with a
    // variance of -2 would fail the check below.
    d.lifespanVariance = std::fabs(f.num("particleLifespanVariance", 0));
    if (d.lifespan <= 0 && d.lifespanVariance <= 0) {
        why = "particleLifespan is missing or not positive";
        return std::nullopt;
    }

    d.duration = f.num("duration", -1);
    // Only exactly 1 selects Radius; a missing key or another number means Gravity.
    d.emitterType = f.num("emitterType", 0) == 1 ? EmitterType::Radius : EmitterType::Gravity;
    d.angle = f.num("angle", 0);
    d.angleVariance = f.num("angleVariance", 0);
    d.startSize = f.num("startParticleSize", 0);
    d.startSizeVariance = f.num("startParticleSizeVariance", 0);
    d.finishSize = f.num("finishParticleSize", 0);
    d.finishSizeVariance = f.num("finishParticleSizeVariance", 0);
    d.rotationStart = f.num("rotationStart", 0);
    d.rotationStartVariance = f.num("rotationStartVariance", 0);
    d.rotationEnd = f.num("rotationEnd", 0);
    d.rotationEndVariance = f.num("rotationEndVariance", 0);
    // The fallbacks are the values d already holds, so the default colours are set in the struct
    // and not here. The blend factors below work the same way.
    d.startColor = f.color("startColor", d.startColor);
    d.startColorVariance = f.color("startColorVariance", d.startColorVariance);
    d.finishColor = f.color("finishColor", d.finishColor);
    d.finishColorVariance = f.color("finishColorVariance", d.finishColorVariance);
    d.sourcePositionVariance = {f.num("sourcePositionVariancex", 0), f.num("sourcePositionVariancey", 0)};

    // The fields from here to rotatePerSecondVariance are read whatever the emitter type is.
    d.speed = f.num("speed", 0);
    d.speedVariance = f.num("speedVariance", 0);
    d.gravity = {f.num("gravityx", 0), f.num("gravityy", 0)};
    d.radialAcceleration = f.num("radialAcceleration", 0);
    // Two spellings of the key are accepted and the shorter one wins. If it is missing or not a
    // finite number, the longer one is used, and then 0. The tangential variance follows the same
    // rule.
    d.radialAccelerationVariance = f.num("radialAccelVariance", f.num("radialAccelerationVariance", 0));
    d.tangentialAcceleration = f.num("tangentialAcceleration", 0);
    d.tangentialAccelerationVariance = f.num("tangentialAccelVariance", f.num("tangentialAccelerationVariance", 0));

    d.maxRadius = f.num("maxRadius", 0);
    d.maxRadiusVariance = f.num("maxRadiusVariance", 0);
    d.minRadius = f.num("minRadius", 0);
    d.minRadiusVariance = f.num("minRadiusVariance", 0);
    d.rotatePerSecond = f.num("rotatePerSecond", 0);
    d.rotatePerSecondVariance = f.num("rotatePerSecondVariance", 0);

    d.blend.src = readBlend(f, "blendFuncSource", d.blend.src, source);
    d.blend.dst = readBlend(f, "blendFuncDestination", d.blend.dst, source);

    if (const PlistValue* name = f.get("textureFileName")) d.textureFileName = name->asString();
    if (const PlistValue* data = f.get("textureImageData")) {
        // A Data value already holds bytes and is taken as it is, while other values are read as
        // base64 text. Empty text counts as no picture and logs nothing.
        if (data->type() == PlistValue::Type::Data) {
            d.textureImageData = data->asData();
        } else if (!data->asString().empty() && decodeBase64(data->asString(), d.textureImageData) != Base64Error::None) {
            // The file name may still give the picture, so this is not fatal.
            log::once(LogLevel::Warn, logPrefix(source) + "textureImageData is not base64; ignored");
        }
    }
    return d;
}

std::optional<ParticleDefinition> ParticleDefinition::loadAsset(const std::string& name) {
    const std::string path = Director::get().files().fullPathForName(name);
    if (path.empty()) {
        log::missingAsset(name, "particle definition");
        return std::nullopt;
    }
    std::string why;
    // The asset name, not the resolved path, becomes the source, so log lines and the texture key
    // do not depend on where the file was found.
    std::optional<ParticleDefinition> d = fromDictionary(Plist::parseFile(path), name, why);
    if (!d) log::once(LogLevel::Error, logPrefix(name) + why + "; the system stays empty");
    return d;
}

RefPtr<Texture> ParticleDefinition::loadTexture() const {
    TextureCache& cache = Director::get().textureCache();
    // Embedded pictures need a cache name even when the file names none.
    const std::string key = textureFileName.empty() ? source + "#texture" : textureFileName;
    // The cache comes first, so an embedded picture that was decoded once is not decoded again. It
    // also means that a definition whose key is already cached gets that texture without a look at
    // its own embedded data. With no file name, a source of "fire.plist" gives the key
    // "fire.plist#texture".
    if (RefPtr<Texture> cached = cache.find(key)) return cached;
    if (!textureImageData.empty()) {
        Image image;
        std::string why;
        if (decodeEmbeddedImage(textureImageData, image, why)) {
            auto texture = make<Texture>(key, std::move(image));
            cache.add(key, texture);
            return texture;
        }
        // Not final: control falls through to the file name, if there is one.
        log::once(LogLevel::Warn, logPrefix(source) + "embedded texture unusable (" + why + ")" +
                                      (textureFileName.empty() ? "" : "; trying the file"));
    }
    if (textureFileName.empty()) {
        // When embedded data was present, its failure has already been logged above, so this
        // warning is only for a definition with neither data nor a file name.
        if (textureImageData.empty()) log::once(LogLevel::Warn, logPrefix(source) + "names no texture; particles stay invisible");
        return nullptr;
    }
    // Reached with a file name when there is no embedded picture or it could not be decoded.
    return cache.load(textureFileName);
}

}  // namespace eng
