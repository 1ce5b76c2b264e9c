/*
 * Builds the lunch-box scene and carries out what its touch handlers ask for. init makes the
 * scenery, the side panel with its paged column, the PlacedCopies piece and a camera button of
 * size zero, in that order. Each accepted thing then passes through clickOnObject, which records
 * it in used_, starts the finale when the last gap is filled, and hands the copy over to copies_.
 * The column and the settings panel may be missing, so their uses are guarded; copies_ is used
 * without a test because init fails when it cannot be made.
 */
#include "game/levels/kitchen/Kitchen_View_Decorate.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/menus/LevelScreen.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/PagedColumn.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/PlacedCopies.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/ViewFactory.h"

namespace {

// Design heights of the four button rows. Thing n takes entry (n - 1) % 4, so thing 5 stands at
// 590 just like thing 1; the column's pages of four keep such buttons apart.
constexpr float kThingRowY[4] = {590, 450, 310, 170};

// The pattern must hold one %d and no other conversion. The result is cut at 63 characters, the
// room left in the buffer beside the closing zero.
std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

}  // namespace

Kitchen_View_Decorate::Kitchen_View_Decorate() : LevelScene(DressupKind::LunchBox) {
    setKeyBackForm(KeyBackForm::Standard);
}

Kitchen_View_Decorate::~Kitchen_View_Decorate() = default;

eng::RefPtr<eng::Scene> Kitchen_View_Decorate::scene() { return view::sceneWith(create()); }

eng::RefPtr<Kitchen_View_Decorate> Kitchen_View_Decorate::create() { return view::build<Kitchen_View_Decorate>(); }

bool Kitchen_View_Decorate::init() {
    LevelSetup setup;
    setup.screenName = kScreenName;
    setup.panelZ = 100;
    setup.particlesZ = 100;
    setup.offset = ScreenOffset::KeypadGroup;
    if (!beginLevel(setup)) return false;
    buildScenery();
    buildSidePanel();

    PlacedCopies::Options o;
    o.minScale = 0.6f * LayoutScale();
    o.maxScale = 1.5f * LayoutScale();
    o.bandLow = layout::y(230);
    o.bandHigh = layout::y(520);
    o.deleteButtonAt = layout::point(950 + I5_Width, 620);
    o.deleteButtonScale = LayoutScale();
    o.deleteButtonZ = 15;
    copies_ = PlacedCopies::create(o);
    if (!copies_) return false;
    addChild(copies_.get(), 1);

    // Scale 0 keeps the camera out of sight until clickOnObject gives it its real size; tapCamera
    // has no test of finished_ of its own.
    camera_ = createSprite(this, "Camera.png", layout::point(800, 720), 0);
    camera_->setScale(0);
    fitPanel();
    playEffect("PUT SOME MORE THINGS IN THE LUNCH BOX .mp3");
    finishLevel();
    return true;
}

void Kitchen_View_Decorate::buildScenery() {
    eng::RefPtr<eng::Sprite> background =
        createSprite(this, isIphone5 ? "KV_BC_Background-iphone.png" : "KV_BC_Background.png", layout::centre(), 0);
    eng::RefPtr<eng::Sprite> table =
        createSprite(this, isIphone5 ? "KV_FN_Table-iphone.png" : "KV_FN_Table.png", layout::point(512, 0), 0);
    // With the anchor at the middle of its lower edge, the table stands on design height 0
    // whatever the height of its picture.
    table->setAnchorPoint({0.5f, 0});
    // The tall screens' pictures are drawn for them already.
    if (isIphone5) {
        background->setScale(1);
        table->setScale(1);
    }
    // The order of these four matters: the sandwich comes after the bag and before
    // KV_DV_Bag_Down.png, so it lies between the two. The copies are added at depth 1, over the
    // whole group.
    createSprite(this, "KV_DV_Bag_Shadow.png", layout::point(612, 339), 0);
    createSprite(this, "KV_DV_Bag.png", layout::point(609, 339), 0);
    createSprite(this, "KV_DV_Sandwich.png", layout::point(456, 203), 0);
    createSprite(this, "KV_DV_Bag_Down.png", layout::point(609, 339), 0);
}

void Kitchen_View_Decorate::buildSidePanel() {
    // Moves the panel, the buttons and the page arrows left by I5_Width, while init moves the
    // delete button right by the same amount.
    const double left = -static_cast<double>(I5_Width);
    sidePanel_ = createSprite(this, "KV_DV_Panel.png", layout::point(90.629509 + left, 377.920197), 0);
    std::vector<eng::RefPtr<eng::Sprite>> items;
    // Eleven things fill pages of 4, 4 and 3. Things are numbered from 1, as in the picture names,
    // and the arrays from 0, hence n - 1 throughout.
    for (int n = 1; n <= kThings; ++n) {
        eng::RefPtr<eng::Sprite> button =
            createSprite(this, "DC_Panel_Button.png", layout::point(92 + left, kThingRowY[(n - 1) % 4]), 0);
        const eng::Size size = button->getContentSize();
        // The picture is a child at the button's centre, so it is hidden and moved along with it.
        // tapThing can animate the picture while the button's own touch box stays the same.
        pictures_[n - 1] = createSprite(button.get(), numbered("KV_DV_Ojects_%d.png", n),
                                        {size.width / 2, size.height / 2}, 0);
        buttons_[n - 1] = button;
        items.push_back(button);
    }
    PagedColumn::Options o;
    o.perPage = 4;
    o.upAt = layout::point(92 + left, 691.394531);
    o.downAt = layout::point(92 + left, 73.443954);
    o.buttonScale = LayoutScale();
    o.shownScale = {0.85f * POSX(), POSY()};
    column_ = PagedColumn::create(o);
    if (column_) {
        addChild(column_.get(), 0);
        column_->setItems(items);
    }
}

void Kitchen_View_Decorate::fitPanel() {
    if (!panel_) return;
    // The gear moves right of the side panel; the next button stays where it was.
    panel_->setPositionX(panel_->getPositionX() + 160);
    if (eng::Menu* next = panel_->nextMenu()) next->setPositionX(next->getPositionX() - 160);
    // Far outside the screen rather than removed, so the panel's own pointers to these parts stay
    // valid.
    const eng::Vec2 away{10000, 10000};
    if (eng::Menu* prev = panel_->prevMenu()) prev->setPosition(away);
    if (eng::Sprite* frame = panel_->progressFrame()) frame->setPosition(away);
    if (eng::ProgressTimer* fill = panel_->progressFill()) fill->setPosition(away);
}

void Kitchen_View_Decorate::onKeyBackClicked() {
    // isCameraOpen is a global that makes this scene's touch handlers ignore fingers, so the
    // callback clears it on the way out.
    leaveByBackKey(&LevelScreen::scene, BackGate::Tested, [] { isCameraOpen = false; });
}

int Kitchen_View_Decorate::page() const { return column_ ? column_->page() : 1; }

// ---------------------------------------------------------------------------------------------
// Operations

void Kitchen_View_Decorate::clickOnObject(int n) {
    if (n < 1 || n > kThings) {
        eng::log::warn("Kitchen_View_Decorate::clickOnObject: no thing " + std::to_string(n));
        return;
    }
    // A second tap on the same thing adds another copy but brings the finale no nearer: with ten
    // different things used, only the eleventh makes all_of true. finished_ then keeps the finale
    // from starting again on later taps.
    used_[n - 1] = true;
    if (!finished_ && std::all_of(used_.begin(), used_.end(), [](bool u) { return u; })) {
        finished_ = true;
        const float m = LayoutScale();
        camera_->setScale(m);
        // An endless pulse, one second down to nine tenths of the size and one second back.
        // takePhoto has to stop it before setting a fixed size.
        camera_->runAction(eng::RepeatForever::create(
                               eng::Sequence::create({eng::ScaleTo::create(1, 0.9f * m).get(), eng::ScaleTo::create(1, m).get()}))
                               .get());
        if (particles_) particles_->ResetParticle(true, {0, 0}, 0.5f);
        if (panel_) panel_->NextButton_Highlight();
        playEffect("THE LUNCH BOX IS READY GREAT JOB .mp3");
    }
    // The piece gives the copy its tag, its close mark, the sparkle and the delete button.
    copies_->add(numbered("KV_DV_bigOjects_%d.png", n), layout::point(kCopyAt.x, kCopyAt.y));
}

void Kitchen_View_Decorate::Main_Up_Action() {
    if (column_) column_->pageUp();
}

void Kitchen_View_Decorate::Main_Down_Action() {
    if (column_) column_->pageDown();
}

void Kitchen_View_Decorate::ShowCloseButton() { copies_->ShowCloseButton(); }

void Kitchen_View_Decorate::HideCloseButton() { copies_->HideCloseButton(); }

void Kitchen_View_Decorate::changeDeleteBtn() { copies_->changeDeleteBtn(); }

// Hiding a button hides its picture too. The close marks and the delete button belong to copies_,
// so the two share methods switch those separately.
void Kitchen_View_Decorate::setControlsVisible(bool visible) {
    sidePanel_->setVisible(visible);
    for (auto& button : buttons_) button->setVisible(visible);
    camera_->setVisible(visible);
    if (column_) column_->setButtonsVisible(visible);
}

void Kitchen_View_Decorate::hideOverlaysForShare() {
    setControlsVisible(false);
    copies_->setControlsVisible(false);
}

void Kitchen_View_Decorate::showOverlaysAfterShare() {
    setControlsVisible(true);
    copies_->setControlsVisible(true);
}
