/*
 * Builds the garden backdrop and keeps its sun and clouds moving with no outside updates.
 * addGarden places the pictures, then starts SunAnimation and CloudAction once for each node. Both
 * functions end by scheduling themselves again on the node they move, so each cycle starts the
 * next. Random choices come from the director's shared generator, so the order of the draws
 * affects what later draws return.
 */
#include "game/levels/tea_party/TeaSky.h"

#include <cstdint>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/shell/Globals.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/skeleton/SkeletonNode.h"

namespace teasky {

void SunAnimation(SkeletonNode* sun) {
    if (!sun) return;
    static constexpr const char* kMoods[4] = {"Happy", "Idle_Round", "Tap1", "Tap2"};
    const char* mood = kMoods[eng::Director::get().random().next32() % 4];
    sun->clearTrack(0);
    sun->setAnimation(1, mood, false);
    for (int i = 0; i < 4; ++i) sun->addAnimation(1, "Idle", false, 0);
    // The wait covers the whole queue on track 1: a mood of 2 s and an Idle of 1 s give 6 s, so
    // the next mood does not cut into the idles.
    const float wait = sun->getAnimationDuration(mood) + 4 * sun->getAnimationDuration("Idle");
    timing::after(sun, wait, [sun] { SunAnimation(sun); });
}

void CloudAction(eng::Node* cloud) {
    if (!cloud) return;
    eng::Random& random = eng::Director::get().random();
    cloud->stopAllActions();
    // The side is read before the cloud is moved, as its present x is the only record of where the
    // last pass ended. With a layout scale of 1, a pass from 1324 ends at -300 and the next one
    // starts from the left.
    const bool fromRight = cloud->getPositionX() >= 0;
    // One draw for the height, whichever band the cloud uses.
    const uint32_t r = random.next32();
    // This band runs from 601 to 758. A draw of 1000 gives 653 here, 648 for tag 1001 and 707 for
    // tag 1002.
    float y = static_cast<float>(601 + r % 158);
    if (!fromRight && cloud->getTag() == 1001) y = static_cast<float>(602 + r % 159);
    if (!fromRight && cloud->getTag() == 1002) y = static_cast<float>(613 + r % 151);
    cloud->setPosition(layout::point(fromRight ? 1324 : -300, y));
    // A fraction of 0.5 gives 25 s of travel; the same fraction in the next draw gives a rest of 1
    // s.
    const float travel = 20 + 10 * static_cast<float>(random.fraction());
    const float rest = 2 * static_cast<float>(random.fraction());
    // The call runs on the cloud itself: it cannot outlive it.
    timing::Steps()
        .then(eng::MoveBy::create(travel, {fromRight ? -1624.0f : 1624.0f, 0}))
        .wait(rest)
        .call([cloud] { CloudAction(cloud); })
        .runOn(cloud);
}

void addGarden(eng::Node* layer, eng::RefPtr<SkeletonNode>& sun, std::array<eng::RefPtr<eng::Sprite>, 4>& clouds) {
    auto picture = [layer](const std::string& file, double x, double y) {
        return createSprite(layer, file, layout::point(x, y), 0);
    };
    picture(isIphone5 ? "Sky I5.png" : "Sky.png", 512, 440);
    eng::RefPtr<eng::ParticleSystem> glows = eng::ParticleSystem::create("SkyParticle.plist");
    if (glows) {
        glows->setPosition(layout::point(512, 384));
        layer->addChild(glows.get(), 0);
    }

    sun = createSkeletonAnimation(layer, "sun.json", "sun.atlas", 0.2f, layout::point(394, 655), 0);
    if (sun) {
        sun->setScaleX(sun->getScaleX() * 0.85f);
        sun->setAnimation(1, "Idle_Round", true);
        SunAnimation(sun.get());
    }

    eng::Random& random = eng::Director::get().random();
    // CloudAction replaces these positions at once and takes only the side from x, so clouds 1 and
    // 2 enter from the left and cloud 3 from the right.
    const eng::Vec2 cloudStart[4] = {{},
                                     {-100, static_cast<float>(601 + random.next32() % 158)},
                                     {-100, static_cast<float>(602 + random.next32() % 159)},
                                     {1200, static_cast<float>(613 + random.next32() % 151)}};
    for (int i = 1; i <= 3; ++i) {
        clouds[i] = picture("cloud" + std::to_string(i) + ".png", cloudStart[i].x, cloudStart[i].y);
        if (!clouds[i]) continue;
        // The tag must be set before CloudAction, which reads it to choose the height band.
        clouds[i]->setTag(999 + i);
        CloudAction(clouds[i].get());
    }

    picture("School.png", 918, 622);
    picture(isIphone5 ? "secondbg_i5.png" : "secondbg.png", 512, 284);
}

}  // namespace teasky
