/*
 * Builds a closing scene in one pass through init and then lets timed actions and callbacks carry
 * it. The walking sound starts first, then garden, girls, ground, trees and carpet are added at
 * the same depth, so the order of creation decides what covers what. The first girl's walk ends in
 * EntrySound, which needs the sound id stored at the start. The settings panel and the particles
 * come last, at higher depths.
 */
#include "game/levels/tea_party/TeaPartyEnding.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/TeaSky.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/ViewFactory.h"
#include "game/toolkit/skeleton/SkeletonNode.h"

namespace {

// bobSeconds is the time of one direction only, so a full bob takes twice as long: 2.4 s, 3 s and
// 2 s for the three girls. A negative bob starts downwards.
struct Walker {
    float dx, y, bob, bobSeconds;
};
// Each girl's place (x right of the one before), and her bobbing while she walks.
constexpr Walker kWalkers[4] = {{}, {-400, 316, 10, 1.2f}, {113, 317, -10, 1.5f}, {132, 328, 10, 1.0f}};

}  // namespace

TeaPartyEnding::TeaPartyEnding() : LevelScene(DressupKind::None) { setKeyBackForm(KeyBackForm::Standard); }

eng::RefPtr<eng::Scene> TeaPartyEnding::scene() { return view::sceneWith(create()); }

eng::RefPtr<TeaPartyEnding> TeaPartyEnding::create() { return view::build<TeaPartyEnding>(); }

eng::RefPtr<eng::Sprite> TeaPartyEnding::picture(const std::string& file, double x, double y) {
    return createSprite(this, file, layout::point(x, y), 0);
}

bool TeaPartyEnding::init() {
    LevelSetup setup;
    setup.screenName = "TeaPartyEnding";
    setup.withPanel = false;   // made after the scenery, so that it lies over it
    setup.withParticles = false;
    // A failed base setup ends the build here, before a sound has started.
    if (!beginLevel(setup)) return false;
    // The voice comes with the TouchOn 5 s from now; touches are taken before that.
    Touch_Method(5);
    setTouchEnabled(true);

    eng::AudioEngine& audio = eng::Director::get().audio();
    // The id is kept because EntrySound stops this sound by it.
    walkId_ = audio.playEffect(kWalk, true);
    walking_ = true;

    playEffect("cheer.mp3");
    teasky::addGarden(this, sun_, clouds_);

    // Each dx is added to the sum, which puts the girls at x = -400, -287 and -155. Changing one
    // dx therefore also moves the girls after it. A girl who fails to load still counts in the
    // sum.
    float x = 0;
    for (int n = 1; n <= 3; ++n) {
        x += kWalkers[n].dx;
        girls_[n] = createSkeletonAnimation(this, "tea_party_girl_" + std::to_string(n) + ".json",
                                            "tea_party_girl_" + std::to_string(n) + ".atlas", 0.17f,
                                            layout::point(x, kWalkers[n].y), 0);
        if (!girls_[n]) continue;
        girls_[n]->clearTrack(0);
        girls_[n]->setAnimation(1, "Happy", true);
        auto walk = timing::Steps().then(eng::MoveBy::create(kWalkSeconds, {layout::x(1600), 0}));
        // Only the first girl's walk carries the callback, so the sounds are stopped once and not
        // three times.
        if (n == 1) walk.call([this] { EntrySound(); });
        walk.runOn(girls_[n].get());
        const float bob = kWalkers[n].bob, t = kWalkers[n].bobSeconds;
        // Both moves are relative, so the endless bobbing adds to the walk and does not replace
        // it.
        girls_[n]->runAction(eng::RepeatForever::create(
            timing::Steps().then(eng::MoveBy::create(t, {0, bob})).then(eng::MoveBy::create(t, {0, -bob})).build()));
    }

    if (isIphone5) picture("mainbg_i5.png", 512, 225);
    else picture("mainbg.png", 512, 230);
    createSprite(this, "Tree_Left.png", {layout::x(149) - static_cast<float>(I5_Width), layout::y(582)}, 0);
    createSprite(this, "Tree_Right.png", {layout::x(864) + static_cast<float>(I5_Width), layout::y(582)}, 0);
    picture("carpet.png", 528, 239);

    panel_ = SettingPanel::create();
    if (panel_) {
        addChild(panel_.get(), 500);
        if (isIphone5) panel_->setPositionX(-44);
        // The global is a plain pointer; panel_ holds the reference.
        setpanel = panel_.get();
        panel_->OpenSettingPanel_Done();
    }
    particles_ = ParticleSetup::create();
    if (particles_) {
        addChild(particles_.get(), 100);
        particles_->ResetParticle(true, {0, 0}, 0.1f);
    }
    finishLevel();  // the offset, the analytics name and the back key after 3 s
    return true;
}

void TeaPartyEnding::TouchOn() {
    LevelScene::TouchOn();
    playEffect(kVoice);
}

void TeaPartyEnding::EntrySound() {
    eng::AudioEngine& audio = eng::Director::get().audio();
    audio.stopEffect(walkId_);
    audio.stopAllEffects();
    walking_ = false;
    // The closing effect is an empty name: nothing is asked to play.
}

// The flags are cleared in the callback, so leaveByBackKey decides when that happens.
void TeaPartyEnding::onKeyBackClicked() {
    leaveByBackKey(&LevelScreen::scene, BackGate::Tested, [this] {
        teaPourLoad = false;
        walking_ = false;
    });
}

float TeaPartyEnding::getAnimationDuration(const std::string& name) const {
    return sun_ ? sun_->getAnimationDuration(name) : 0;
}

void TeaPartyEnding::SunAnimation() { teasky::SunAnimation(sun_.get()); }

void TeaPartyEnding::CloudAction(eng::Node* cloud) { teasky::CloudAction(cloud); }
