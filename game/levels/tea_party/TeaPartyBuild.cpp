// The build of the tea party: the garden, the table things, the girls with what they hold,
// the marks where things go and the tray where they come from.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/levels/tea_party/TeaParty.h"
#include "game/levels/tea_party/TeaSky.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/Timing.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "game/toolkit/skeleton/SkeletonSprite.h"

namespace {

// How one girl is built: her skeleton and place, her scale, and the bones with offsets that carry
// her cup and her plate.
struct GirlSpec {
    const char* skeleton;
    const char* atlas;
    eng::Vec2 at;
    float scaleX, scaleY;
    const char* cupBone;
    eng::Vec2 cupOffset;
    const char* plateBone;
    eng::Vec2 plateOffset;
};

// Entry 0 is empty so that the index is the girl's number. Girl 3 has a negative scaleX, which
// turns her to face the other way; buildGirls reads the mirroring from that sign.
const GirlSpec kGirls[4] = {
    {},
    {"tea_party_girl_1.json", "tea_party_girl_1.atlas", {3, 205}, 0.34f, 0.34f, "bone10", {10, 90}, "bone10", {0, 80}},
    {"tea_party_girl_2.json", "tea_party_girl_2.atlas", {214, 328}, 0.29f, 0.29f, "bone10", {0, 80}, "bone7", {0, 160}},
    {"tea_party_girl_3.json", "tea_party_girl_3.atlas", {994, 236}, -0.33f, 0.33f, "bone2", {0, 50}, "bone10", {0, 170}},
};

// A picture riding on a girl's bone: it follows the bone's place only.
eng::RefPtr<SkeletonSprite> held(const char* picture, SkeletonNode* girl, const char* bone, eng::Vec2 offset,
                                 bool mirrored) {
    eng::RefPtr<SkeletonSprite> s = SkeletonSprite::create(picture, girl);
    if (!s) return nullptr;
    s->AttachBone(bone, offset.x, offset.y);
    s->CanUpdateScaling(false);
    s->CanUpdateRotation(false);
    // A mirrored girl needs a mirrored picture to undo her own flip: -0.33 times -2.7 gives about
    // +0.89, so the picture is not reversed.
    s->setScale(mirrored ? -2.7f : 2.7f, 2.7f);
    // Hidden means not served yet. dropTeaCup and dropCakeSaucer show the picture when the girl
    // gets her share, and test the same visibility to pass over a girl who has hers.
    s->setVisible(false);
    return s;
}

}  // namespace

eng::RefPtr<eng::Sprite> TeaParty::picture(const std::string& file, double x, double y, int z) {
    return createSprite(this, file, layout::point(x, y), z);
}

// A place on the tray for a thing coming back. Opacity 0 is its empty state: dropClearing raises
// it and takes the party as cleared once no spot is left at 0.
eng::RefPtr<eng::Sprite> TeaParty::hiddenSpot(const std::string& file, double x, double y) {
    eng::RefPtr<eng::Sprite> s = picture(file, x, y);
    if (!s) return nullptr;
    s->setVisible(false);
    s->setOpacity(0);
    return s;
}

// The order matters: the flag is cleared before play, the pieces are built before their places are
// stored, the hint needs those places, and touches come on last, when the handlers have everything
// they use. A false result means the party must not be shown.
bool TeaParty::init() {
    LevelSetup setup;
    setup.screenName = "TeaParty";
    setup.withParticles = false;
    // Far above the close-ups, which go in at kSubViewZ (5000), so the panel stays on top while
    // one is open.
    setup.panelZ = 500000;
    if (!beginLevel(setup)) return false;
    // A party left through the panel while a close-up was open, or in the second before one
    // opened, left the flag set; this party would then ignore every touch.
    teaPourLoad = false;
    timing::Steps().wait(1.5f).voice("NOW LET'S LAY THE CUP AND SAUCERS .mp3", 2.45f).runOn(this);

    if (!buildBackdrop() || !buildTable() || !buildGirls()) return false;
    buildMarksAndTray();

    // These are the resting places used later for hints and for laying things down. They must be
    // taken before anything moves, because cup marks hop and items are carried, so a current
    // position cannot stand in for them.
    for (int i = 1; i <= 3; ++i) {
        saucerHome_[i] = traySaucers_[i]->getPosition();
        cupHome_[i] = trayCups_[i]->getPosition();
        pieceHome_[i] = cakePieces_[i]->getPosition();
        saucerMarkPlace_[i] = saucerMarks_[i]->getPosition();
        cupMarkPlace_[i] = cupMarks_[i]->getPosition();
    }
    treePlace_ = {trees_[0]->getPosition(), trees_[1]->getPosition()};
    topSaucer_ = 2;

    hint_ = HintAnimation::create();
    if (hint_) {
        addChild(hint_.get(), 5000);
        hint_->setTag(kHintTag);
    }
    // topSaucer_ is 2 here, so the first hint leads from the tray to saucer mark 3, the one at
    // (366, 302). It has to follow the loop above that fills saucerMarkPlace_.
    hintFromTo(kTrayHint, saucerMarkPlace_[topSaucer_ + 1]);
    schedule("Random_Animation", [this](float) { Random_Animation(); }, 10);
    finishLevel();
    TouchOn();
    return true;
}

bool TeaParty::buildBackdrop() {
    teasky::addGarden(this, sun_, clouds_);
    if (isIphone5)
        picture("mainbg_i5.png", 512, 225);
    else
        picture("mainbg.png", 512, 229);
    // The two trees shift by I5_Width in opposite directions, which fits them to the width of the
    // screen. tapTree puts them back to these places before each shake.
    trees_[0] = picture("Tree_Left.png", 149 - I5_Width, 582);
    trees_[1] = picture("Tree_Right.png", 864 + I5_Width, 582);
    const eng::Vec2 leafAt[2] = {{static_cast<float>(I5_Width) - 87.54908f, 739.303345f},
                                 {static_cast<float>(I5_Width) + 796.534546f, 683.369202f}};
    for (int t = 0; t < 2; ++t) {
        leaves_[t] = eng::ParticleSystem::create("LeafFullScreenAlways(Small).plist");
        // Leaves are optional and tapTree tests for them. The trees are not: tapTree uses both
        // without a test, so a missing tree fails the build below.
        if (!leaves_[t]) continue;
        leaves_[t]->setPosition(layout::point(leafAt[t].x, leafAt[t].y));
        addChild(leaves_[t].get(), 0);
    }
    if (!trees_[0] || !trees_[1]) {
        eng::log::error("TeaParty: the trees could not be built");
        return false;
    }
    return true;
}

// The carpet, the bag and the tray are only scenery and are not kept, so a missing one is ignored.
// The jug, its shadow, the plate and the cake are used later without a null test, so a missing one
// ends the build.
bool TeaParty::buildTable() {
    picture("carpet.png", 528, 239);
    picture("Bag.png", 622, 446);
    jugShadow_ = picture("JugShadow.png", kJugHome.x, kJugHome.y);
    jug_ = picture("Jug.png", kJugHome.x, kJugHome.y);
    picture("Tray.png", 180, 67);
    cakePlate_ = picture("plateblue.png", 620, 214);
    wholeCake_ = picture("Full-Cake-in-Plate.png", 620, 251);
    if (!jug_ || !jugShadow_ || !cakePlate_ || !wholeCake_) {
        eng::log::error("TeaParty: the jug or the cake could not be built");
        return false;
    }
    return true;
}

bool TeaParty::buildGirls() {
    // Girl 2, whose place is the highest at y 328, is added first; the two nearer girls come into
    // the layer after her.
    for (int n : {2, 1, 3}) {
        const GirlSpec& g = kGirls[n];
        girls_[n] = createSkeletonAnimation(this, g.skeleton, g.atlas, 1, layout::point(g.at.x, g.at.y), 0);
        if (!girls_[n]) {
            eng::log::error(std::string("TeaParty: the girl \"") + g.skeleton + "\" could not be built");
            return false;
        }
        girls_[n]->setScale(g.scaleX * POSX(), g.scaleY * POSY());
        // Track 1 is also the track Random_Animation uses, so a glance replaces this loop instead
        // of mixing with it.
        girls_[n]->setAnimation(1, "Idle", true);
        const bool mirrored = g.scaleX < 0;
        girlCups_[n] = held("cupfilled.png", girls_[n].get(), g.cupBone, g.cupOffset, mirrored);
        girlPlates_[n] = held("RakabiWithCake.png", girls_[n].get(), g.plateBone, g.plateOffset, mirrored);
        if (!girlCups_[n] || !girlPlates_[n]) {
            eng::log::error("TeaParty: the cup or plate of girl " + std::to_string(n) + " could not be built");
            return false;
        }
        // Placed on the bone at once, so that the first touch already finds them there.
        girlCups_[n]->update(0);
        girlPlates_[n]->update(0);
    }
    return true;
}

// Marks keep their state in their opacity. 150 is free, 151 is taken with an item still sliding
// in, and 255 is filled. The drops test for exactly 150, so a changed value here would make every
// mark refuse its item.
void TeaParty::buildMarksAndTray() {
    jugMark_ = picture("Jug.png", 750, 402);
    jugMark_->setOpacity(150);

    const eng::Vec2 saucerAt[4] = {{}, {283, 208}, {855, 177}, {366, 302}};
    const eng::Vec2 cupAt[4] = {{}, {290, 231}, {863, 202}, {375, 325}};
    for (int i = 1; i <= 3; ++i) {
        saucerMarks_[i] = picture("rakabi.png", saucerAt[i].x, saucerAt[i].y);
        saucerMarks_[i]->setOpacity(150);
        const eng::Size s = saucerMarks_[i]->getContentSize();
        slices_[i] = eng::Sprite::create("Cake-on-Hand.png");
        if (slices_[i]) {
            // The slice is a child of the saucer, placed at the middle of its top edge: on a
            // saucer of 100 by 40 that is (50, 40). It therefore moves with the saucer when that
            // is served. Opacity 0 means no slice has been laid.
            slices_[i]->setPosition({s.width / 2, s.height});
            slices_[i]->setVisible(false);
            slices_[i]->setOpacity(0);
            saucerMarks_[i]->addChild(slices_[i].get());
        }
    }
    for (int i = 1; i <= 3; ++i) {
        cupMarks_[i] = picture("cupfull.png", cupAt[i].x, cupAt[i].y);
        cupMarks_[i]->setOpacity(150);
    }
    plateSpot_ = hiddenSpot("plateblue.png", 163, 68);

    const eng::Vec2 traySaucerAt[4] = {{}, {118, 106}, {113, 128}, {113, 145}};
    const eng::Vec2 trayCupAt[4] = {{}, {215, 92}, {115, 67}, {250, 55}};
    const eng::Vec2 pieceAt[4] = {{}, {676, 246}, {626, 229}, {568, 221}};
    for (int i = 1; i <= 3; ++i) {
        traySaucers_[i] = picture("rakabi.png", traySaucerAt[i].x, traySaucerAt[i].y, 20);
        // Saucers on the tray are 1.2 times the layout scale; layDown shrinks them to the plain
        // scale on the way to the mark.
        traySaucers_[i]->setScale(layout::scale(1.2));
    }
    // The z values 25, 26 and 27 put the cups above the saucers at 20 and give overlapping cups a
    // fixed order. The cake pieces below get 5, 6 and 7 in the same way.
    for (int i = 1; i <= 3; ++i) trayCups_[i] = picture("cupfull.png", trayCupAt[i].x, trayCupAt[i].y, 24 + i);
    for (int i = 1; i <= 3; ++i) {
        cakePieces_[i] = picture("Cake-on-Hand.png", pieceAt[i].x, pieceAt[i].y, 4 + i);
        cakePieces_[i]->setVisible(false);
    }
    // Each cup spot lies 20 to 26 points above the saucer spot of the same number, so a cleared
    // cup ends up standing on its saucer.
    const eng::Vec2 saucerSpotAt[4] = {{}, {117, 92}, {236, 61}, {101, 42}};
    const eng::Vec2 cupSpotAt[4] = {{}, {122, 112}, {245, 86}, {108, 68}};
    for (int i = 1; i <= 3; ++i) saucerSpots_[i] = hiddenSpot("rakabi.png", saucerSpotAt[i].x, saucerSpotAt[i].y);
    for (int i = 1; i <= 3; ++i) cupSpots_[i] = hiddenSpot("cupfull.png", cupSpotAt[i].x, cupSpotAt[i].y);

    completion_ = eng::ParticleSystem::create("ToolCompleteParticle.plist");
    if (completion_) {
        // Parked far outside the screen, so nothing it emits is seen until PlayParticle or a
        // serving step moves it to a finished item.
        completion_->setPosition({10000, 10000});
        addChild(completion_.get(), 200);
    }
}
