/*
 * Emits, moves and draws particles out of one fixed pool. applyDefinition sizes the pool and
 * schedules updates. An update first births particles through emitOne, then ages the live ones,
 * moving survivors through step and dropping the dead, and draw turns what is left into quads. All
 * of them share particles_ and count_: entries below count_ are alive, and removal reorders them,
 * so an index may name another particle after the next update.
 */
#include "engine/base/Geometry.h"
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/DrawList.h"

namespace eng {
namespace {

float radians(float degrees) { return degreesToRadians(degrees); }

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// No clamping here: a colour may drift slightly past 0..1 while it is stepped, and toByte clamps
// it when drawn.
Color4F add(const Color4F& a, const Color4F& b, float s) {
    return {a.r + b.r * s, a.g + b.g * s, a.b + b.b * s, a.a + b.a * s};
}

// r, g, b and a are random factors, not colours: base 0.9 with variance 0.2 and factor 1 gives
// 1.1, clamped to 1.
Color4F varied(const Color4F& base, const Color4F& variance, float r, float g, float b, float a) {
    return {clamp01(base.r + variance.r * r), clamp01(base.g + variance.g * g), clamp01(base.b + variance.b * b),
            clamp01(base.a + variance.a * a)};
}

// Rounds to the nearest byte, so 0.5 gives 127.5 and then 128.
uint8_t toByte(float unit) { return static_cast<uint8_t>(std::lround(clamp01(unit) * 255.f)); }

}  // namespace

ParticleSystem::ParticleSystem() = default;

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    auto system = make<ParticleSystem>();
    if (std::optional<ParticleDefinition> def = ParticleDefinition::loadAsset(plistFile))
        system->applyDefinition(std::move(*def));
    return system;
}

RefPtr<ParticleSystem> ParticleSystem::createWithDefinition(ParticleDefinition definition) {
    auto system = make<ParticleSystem>();
    system->applyDefinition(std::move(definition));
    return system;
}

void ParticleSystem::applyDefinition(ParticleDefinition definition) {
    def_ = std::move(definition);
    // Leaves before hasDefinition_ is set, so a definition with no room for particles behaves like
    // a missing one.
    if (def_.maxParticles < 1) return;
    hasDefinition_ = true;
    particles_.assign(static_cast<size_t>(def_.maxParticles), Particle{});
    emissionRate_ = def_.emissionRate();
    blend_ = def_.blend;
    // Has to run before the bytes are dropped below, since the embedded picture is read from them.
    texture_ = def_.loadTexture();
    // The picture is cached and shared; the definition's copy of its bytes is not needed again.
    def_.textureImageData.clear();
    // clear alone keeps the capacity; this asks for the memory itself to be given back.
    def_.textureImageData.shrink_to_fit();
    active_ = true;
    scheduleUpdate();
}

// Banked time is dropped too, so no part of an interval is left over from before the stop.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    // Live particles vanish at once, because drawing and stepping look only below count_. The pool
    // keeps its size and its slots are overwritten by later births.
    count_ = 0;
    emitCounter_ = 0;
    elapsed_ = 0;
    active_ = hasDefinition_;
    // A cleaned-up system (removed, then added again) needs its update back.
    if (hasDefinition_ && !wantsUpdate()) scheduleUpdate();
}

float ParticleSystem::spread() { return static_cast<float>(Director::get().random().fraction() * 2.0 - 1.0); }

Vec2 ParticleSystem::particlePositionInParent(size_t index) const {
    // An index past the live ones gives a default point, not the stale contents of a dead slot.
    if (index >= count_) return {};
    const Particle& p = particles_[index];
    // The offset lives in the system's own space: turn it by the current scale and rotation.
    AffineTransform t = nodeToParentTransform();
    // Only the linear part of the transform is used, as the birth point already holds the
    // translation. At scale 2 without rotation, origin (10, 10) and offset (3, 0) give (16, 10).
    return p.origin + Vec2{t.a * p.pos.x + t.c * p.pos.y, t.b * p.pos.x + t.d * p.pos.y};
}

// The caller must have checked that count_ is below the pool size. A reused slot keeps old values
// in the fields of the other emitter type, which step does not read.
void ParticleSystem::emitOne() {
    Particle& p = particles_[count_++];
    const ParticleDefinition& d = def_;

    p.life = std::max(0.f, d.lifespan + d.lifespanVariance * spread());
    // Deltas are spread over the life; a particle born dead is dropped at its first step.
    const float perSecond = p.life > 0 ? 1.f / p.life : 0.f;

    p.origin = nodeToParentTransform().apply({0, 0});
    // Braces evaluate left to right, so x draws its random number before y. Separate function
    // arguments would not promise that order.
    p.pos = {d.sourcePositionVariance.x * spread(), d.sourcePositionVariance.y * spread()};

    // Channels draw their own random numbers, in a fixed order, so runs repeat exactly.
    const float sr = spread(), sg = spread(), sb = spread(), sa = spread();
    const float er = spread(), eg = spread(), eb = spread(), ea = spread();
    Color4F start = varied(d.startColor, d.startColorVariance, sr, sg, sb, sa);
    Color4F end = varied(d.finishColor, d.finishColorVariance, er, eg, eb, ea);
    p.color = start;
    p.colorSpeed = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond, (end.b - start.b) * perSecond,
                    (end.a - start.a) * perSecond};

    const float startSize = std::max(0.f, d.startSize + d.startSizeVariance * spread());
    p.size = startSize;
    // Exactly -1 is the marker. This branch also draws one random number fewer, which shifts every
    // later draw.
    if (d.finishSize == -1) {
        p.sizeSpeed = 0;
    } else {
        const float endSize = std::max(0.f, d.finishSize + d.finishSizeVariance * spread());
        // From 10 to 30 over a life of 2 seconds is 20 * 0.5 = 10 points per second.
        p.sizeSpeed = (endSize - startSize) * perSecond;
    }

    const float startSpin = d.rotationStart + d.rotationStartVariance * spread();
    const float endSpin = d.rotationEnd + d.rotationEndVariance * spread();
    p.rotation = startSpin;
    p.rotationSpeed = (endSpin - startSpin) * perSecond;

    const float direction = radians(d.angle + d.angleVariance * spread());
    if (d.emitterType == ParticleDefinition::EmitterType::Gravity) {
        const float speed = d.speed + d.speedVariance * spread();
        p.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
        p.radialAccel = d.radialAcceleration + d.radialAccelerationVariance * spread();
        p.tangentialAccel = d.tangentialAcceleration + d.tangentialAccelerationVariance * spread();
    } else {
        const float startRadius = d.maxRadius + d.maxRadiusVariance * spread();
        const float endRadius = d.minRadius + d.minRadiusVariance * spread();
        p.angle = direction;
        p.radius = startRadius;
        p.radiusSpeed = (endRadius - startRadius) * perSecond;
        p.angularSpeed = radians(d.rotatePerSecond + d.rotatePerSecondVariance * spread());
        // Replaces the offset chosen above, so the source position variance has no effect on this
        // type, though its two random numbers are still drawn.
        p.pos = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
}

void ParticleSystem::step(Particle& p, float dt) const {
    if (def_.emitterType == ParticleDefinition::EmitterType::Gravity) {
        // Radial pushes away from the birth point, tangential turns about it.
        Vec2 radial;
        const float len = p.pos.length();
        // At the birth point itself there is no outward direction. radial then stays zero,
        // tangential with it, and only gravity acts, without a division by zero.
        if (len > 0) radial = p.pos * (1.f / len);
        // A quarter turn counter-clockwise: outward (1, 0) gives (0, 1).
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + def_.gravity;
        // Velocity changes first and the move uses the new value; swapping the two lines would
        // change every path.
        p.velocity += accel * dt;
        p.pos += p.velocity * dt;
    } else {
        p.angle += p.angularSpeed * dt;
        p.radius += p.radiusSpeed * dt;
        // Recomputed from angle and radius each step, so pos is only a result for this type and
        // changing it elsewhere would not last.
        p.pos = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
    p.color = add(p.color, p.colorSpeed, dt);
    p.size = std::max(0.f, p.size + p.sizeSpeed * dt);
    p.rotation += p.rotationSpeed * dt;
}

void ParticleSystem::update(float dt) {
    if (!hasDefinition_) return;
    const size_t total = particles_.size();
    if (active_ && emissionRate_ > 0) {
        const float interval = 1.f / emissionRate_;
        // Time only banks while there is room, so a full system does not burst when one dies.
        if (count_ < total) emitCounter_ += dt;
        // The remainder carries over to keep the average rate: at 20 per second the interval is
        // 0.05, so a dt of 0.12 births two particles and banks 0.02.
        while (count_ < total && emitCounter_ >= interval) {
            emitOne();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // Checked after emitting, so the update that crosses the end still emits. With duration 1
        // and dt 0.4, the third update reaches 1.2, emits and then stops.
        if (def_.duration >= 0 && elapsed_ > def_.duration) stopSystem();
    }

    // Particles born just above are aged by the full dt as well. The index moves on only past
    // survivors: if slot 0 of three dies, particle 2 lands there and is aged on the next pass
    // instead of being skipped.
    for (size_t i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life > 0) {
            step(p, dt);
            ++i;
        } else {
            // Order among particles carries no meaning, so the last one fills the gap.
            p = particles_[--count_];
        }
    }
}

void ParticleSystem::draw(DrawList& out, const AffineTransform& toTarget) {
    if (count_ == 0 || !texture_ || texture_->width() <= 0 || texture_->height() <= 0) return;
    // Birth points are in the parent's space; bring them into ours. A collapsed system
    // (scale 0) has no inverse and nothing to show.
    const AffineTransform fromParent = nodeToParentTransform().inverse();
    if (!std::isfinite(fromParent.tx) || !std::isfinite(fromParent.ty)) return;

    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    const float longest = std::max(w, h);
    // Puts the picture's middle at the origin, so scaling and spin happen about its centre and not
    // its corner.
    const AffineTransform centre = AffineTransform::translation(-w * 0.5f, -h * 0.5f);
    const Color3B tint = getColor();
    const float nodeAlpha = getOpacity() / 255.f;

    DrawQuad q;
    q.texture = texture_.get();
    q.rect = Rect(0, 0, w, h);
    q.blend = blend_;
    for (size_t i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        if (p.size <= 0) continue;
        // Both terms are now in the system's own space. toTarget then applies the system's
        // transform, which brings the birth point back to where it was in the parent.
        const Vec2 at = fromParent.apply(p.origin) + p.pos;
        // Size measures the longer side and the shape is kept: a 64 x 32 picture at size 16 scales
        // by 0.25 to 16 x 8.
        const float s = p.size / longest;
        // The rightmost transform applies first: centre, scale, spin, move into place, then the
        // system's own transform.
        q.transform = toTarget * AffineTransform::translation(at.x, at.y) * AffineTransform::rotationCW(p.rotation) *
                      AffineTransform::scaling(s, s) * centre;
        q.opacity = toByte(p.color.a * nodeAlpha);
        // The tint is 0..255 and the particle colour 0..1, so the product is divided back to 0..1
        // before it becomes a byte.
        q.color = {toByte(p.color.r * tint.r / 255.f), toByte(p.color.g * tint.g / 255.f),
                   toByte(p.color.b * tint.b / 255.f)};
        out.addQuad(q);
    }
}

}  // namespace eng
