#pragma once
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleDefinition.h"

namespace eng {

// A particle effect made from a definition file. It emits from the moment it is in the
// running scene until its duration runs out (never, for -1) or it is stopped.
//
// Particles are left behind where they were born: each keeps its birth point in the parent's
// space, so moving the emitter moves only where new particles start. The system's scale and
// rotation still shape every particle's motion and size. Finished systems stay in the tree and
// simply draw nothing until they are reset.
//
// A missing or malformed definition gives an empty system (logged once by name) that never
// emits, so the scene that asked for it still builds.
class ParticleSystem : public Node {
public:
    ParticleSystem();
    [[nodiscard]] static RefPtr<ParticleSystem> create(const std::string& plistFile);
    [[nodiscard]] static RefPtr<ParticleSystem> createWithDefinition(ParticleDefinition definition);

    // No new particles; live ones run out their lives.
    void stopSystem();
    // Back to an empty system that emits again from the start of its duration.
    void resetSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return count_; }
    size_t getTotalParticles() const { return particles_.size(); }
    // False for the empty system a bad definition leaves.
    bool hasDefinition() const { return hasDefinition_; }
    const ParticleDefinition& definition() const { return def_; }
    float getEmissionRate() const { return emissionRate_; }
    float getDuration() const { return def_.duration; }

    Texture* getTexture() const { return texture_.get(); }
    void setTexture(RefPtr<Texture> texture) { texture_ = std::move(texture); }
    BlendFunc getBlendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }

    // Where a live particle is, in the parent's space (for tests and effects that follow one).
    Vec2 particlePositionInParent(size_t index) const;

    void update(float dt) override;
    void draw(DrawList& out, const AffineTransform& toTarget) override;

private:
    struct Particle {
        Vec2 origin;  // the emitter's position in the parent's space at birth
        Vec2 pos;     // offset from the origin, in the system's own space
        Vec2 velocity;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, angularSpeed = 0, radius = 0, radiusSpeed = 0;  // radius type, radians
        Color4F color, colorSpeed;
        float size = 0, sizeSpeed = 0;
        float rotation = 0, rotationSpeed = 0;
        float life = 0;
    };

    void applyDefinition(ParticleDefinition definition);
    void emitOne();
    void step(Particle& p, float dt) const;
    // A uniform value in [-1, 1] from the director's seeded source.
    static float spread();

    ParticleDefinition def_;
    bool hasDefinition_ = false;
    RefPtr<Texture> texture_;
    BlendFunc blend_ = BlendFunc::premultiplied();
    // Sized once to the definition's maximum; the first count_ entries are alive.
    std::vector<Particle> particles_;
    size_t count_ = 0;
    bool active_ = false;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
};

}  // namespace eng
