#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace eng {

class PlistValue;

// What a particle definition file says, read from the usual property-list dictionary.
// Angles are in degrees (emission angles counter-clockwise from +x, particle spin clockwise
// like node rotation); sizes and distances in points; times in seconds; colours 0..1.
struct ParticleDefinition {
    enum class EmitterType { Gravity, Radius };

    // More than this many live particles is a data error, not an effect: clamped (and logged)
    // so a typo cannot reserve gigabytes.
    static constexpr int kMaxParticlesLimit = 10000;

    std::string source;  // the asset name it was read from, for log lines
    int maxParticles = 0;
    float duration = -1;  // negative: endless
    EmitterType emitterType = EmitterType::Gravity;

    float angle = 0, angleVariance = 0;
    float lifespan = 0, lifespanVariance = 0;
    float startSize = 0, startSizeVariance = 0;
    float finishSize = 0, finishSizeVariance = 0;  // finishSize -1: keep the start size
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F finishColor{1, 1, 1, 0}, finishColorVariance{0, 0, 0, 0};
    Vec2 sourcePositionVariance;

    // Gravity type.
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

    // Radius type: particles spiral from the max radius to the min radius.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    BlendFunc blend = BlendFunc::premultiplied();
    std::string textureFileName;
    std::vector<uint8_t> textureImageData;  // base64 already undone; maybe gzip-packed

    // Enough particles per second that a full system renews itself once per lifespan.
    float emissionRate() const;

    // Reads a definition by asset name. A missing file is reported as a missing asset and a
    // malformed one with one line naming it; both give nullopt.
    static std::optional<ParticleDefinition> loadAsset(const std::string& name);
    // The same checks on an already parsed dictionary; the reason for a refusal goes to `why`.
    static std::optional<ParticleDefinition> fromDictionary(const PlistValue& root, const std::string& source,
                                                            std::string& why);

    // The texture through the cache: a picture already cached under textureFileName wins, then
    // the embedded data (cached under that name for the next system), then the file itself.
    // Null, logged, when none of them gives a picture.
    RefPtr<Texture> loadTexture() const;

    // GL blend enum numbers as written in definition files; nullopt for unknown numbers.
    static std::optional<BlendFactor> blendFactorFromGL(int64_t code);
};

}  // namespace eng
