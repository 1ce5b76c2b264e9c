// What goes on around the party for as long as it lasts: the sun's moods, the clouds drifting
// across, the girls' glances, and the trees that shake their leaves when tapped.
#include <cstdint>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/TeaParty.h"
#include "game/levels/tea_party/TeaSky.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/skeleton/SkeletonNode.h"

// The sun is the skeleton asked here; without one every name lasts 0 seconds.
float TeaParty::getAnimationDuration(const std::string& name) const {
    return sun_ ? sun_->getAnimationDuration(name) : 0;
}

void TeaParty::SunAnimation() { teasky::SunAnimation(sun_.get()); }

void TeaParty::CloudAction(eng::Node* cloud) { teasky::CloudAction(cloud); }

void TeaParty::Random_Animation() {
    struct Glance {
        int girl;
        const char* animation;
    };
    static constexpr Glance kGlances[9] = {{1, "Down"}, {2, "Up"},   {3, "Right"}, {1, "Left"}, {2, "Smile_EB"},
                                           {3, "Up"},   {1, "Right"}, {2, "Left"}, {3, "Down"}};
    // Each girl has three of the nine entries, so all are equally likely. A draw of 12 leaves 3,
    // which makes girl 1 play "Left".
    const Glance& g = kGlances[eng::Director::get().random().next32() % 9];
    SkeletonNode* girl = girls_[static_cast<size_t>(g.girl)].get();
    if (!girl) return;
    girl->clearTrack(0);
    // The glance takes over track 1, where the build started "Idle", and plays once; "Idle" is
    // queued behind it on the same track, so the girl does not freeze on the last frame.
    girl->setAnimation(1, g.animation, false);
    girl->addAnimation(1, "Idle", true, 0);
}

bool TeaParty::tapTree() {
    for (int t = 0; t < 2; ++t) {
        eng::Sprite* tree = trees_[t].get();
        // A tree that is still shaking is passed over, so quick taps do not pile up moves; the
        // other tree is still tried.
        if (!tree->getBoundingBox().containsPoint(touchPoint_) || tree->getNumberOfRunningActions() > 0) continue;
        playEffect(kTapButton);
        if (leaves_[t]) leaves_[t]->resetSystem();
        tree->setPosition(treePlace_[t]);
        // The left tree leans right first and the right tree left. Each round goes 5 points out
        // and back in 0.4 seconds, so five rounds take 2 seconds and end on the starting place.
        const float first = t == 0 ? 5.0f : -5.0f;
        tree->runAction(eng::Repeat::create(eng::Sequence::create({eng::MoveBy::create(0.2f, {first, 0}).get(),
                                                                   eng::MoveBy::create(0.2f, {-first, 0}).get()})
                                                .get(),
                                            5)
                            .get());
        return true;
    }
    return false;
}
