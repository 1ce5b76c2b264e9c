/*
 * Builds the desk-decorating scene and carries out the choices made in it. init must make the two
 * paged columns before it fills them, because the thumbnail code hands its list straight to the
 * item column. category_ then drives everything: it picks the pictures for the thumbnails, the
 * picture placed by a tap and the flag set in used_. Choosing a category empties the item list at
 * once and refills it only after the panel's slide, with touches off in between. The share pair
 * hides and shows the same set of nodes, so a control added to one belongs in the other too.
 */
#include "game/levels/clean_desk/Desk_Dressup_View.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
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
#include "game/toolkit/Timing.h"
#include "game/toolkit/ViewFactory.h"

namespace {

// Panel pieces stand at design x through the layout rule, shifted by the tall screens' margin
// (to the left for the category panel, to the right for the item panel).
eng::Vec2 at(double x, double shift, double y) {
    // The shift is added after the layout rule, so it must already be in screen units and is not
    // scaled again.
    return {static_cast<float>(layout::x(x) + shift), layout::y(y)};
}

constexpr double kCategoryX = 92;
constexpr double kItemX = 940;
// Slot 0 is a filler so that categories index from 1. The last two heights repeat the first two:
// category 5 stands at 590 like category 1, on the column's second page.
constexpr double kButtonY[7] = {0, 590, 450, 310, 170, 590, 450};
constexpr double kThumbTop = 582;
constexpr double kThumbStep = 135;

// Both steps scale to fixed values, 0.9 and then 1, so the pulse suits only nodes whose normal
// scale is 1, as the category pictures have.
eng::RefPtr<eng::RepeatForever> pulse() {
    return eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(0.5f, 0.9f).get(), eng::ScaleTo::create(0.5f, 1).get()}).get());
}

}  // namespace

Desk_Dressup_View::Desk_Dressup_View() : LevelScene(DressupKind::Desk) { setKeyBackForm(KeyBackForm::Standard); }

Desk_Dressup_View::~Desk_Dressup_View() = default;

eng::RefPtr<eng::Scene> Desk_Dressup_View::scene() { return view::sceneWith(create()); }

eng::RefPtr<Desk_Dressup_View> Desk_Dressup_View::create() { return view::build<Desk_Dressup_View>(); }

bool Desk_Dressup_View::init() {
    LevelSetup setup;
    setup.screenName = "Desk_Dressup_View";
    setup.offset = ScreenOffset::KeypadGroup;
    setup.panelZ = 100;
    setup.particlesZ = 100;
    // Nothing is built when the base set-up fails; the later false returns likewise come before
    // the voice and finishLevel.
    if (!beginLevel(setup)) return false;

    const double wide = I5_Width;
    const float s = LayoutScale();
    background_ = createSprite(this, isIphone5 ? "DC_Main_BG-I5.png" : "DC_Main_Background.png", layout::centre(), 0);
    if (background_ && isIphone5) background_->setScale(1);
    eng::RefPtr<eng::Layer> table = eng::Layer::create();
    tableLayer_ = table;
    addChild(table.get(), 0);
    table->setPosition(0, 0);
    createSprite(table.get(), "DC_Main_table_Shadow.png", layout::point(429, 265));
    createSprite(table.get(), "DC_Main_Table-2.png", layout::point(447, 254));

    categoryPanel_ = createSprite(this, "DC_Panel.png", at(90.629509, -wide, 377.920197), 0);
    itemPanel_ = createSprite(this, "Left_Panel.png", at(kItemX, wide, 379), 0);

    std::vector<eng::RefPtr<eng::Sprite>> buttons;
    for (int c = 1; c <= kCategories; ++c) {
        // The panel and its buttons share z 0, so the buttons lie over the panel because they are
        // added after it.
        buttons_[c] = createSprite(this, "DC_Panel_Button.png", at(kCategoryX, -wide, kButtonY[c]), 0);
        buttons_[c]->setScale(0.85f * POSX(), POSY());
        const eng::Size size = buttons_[c]->getContentSize();
        pictures_[c] = eng::Sprite::create("DC_MainPanel_Thumb_" + std::to_string(c) + ".png");
        pictures_[c]->setPosition(size.width / 2, size.height / 2);
        // The picture is a child of its button: it takes on the button's scale and is hidden with
        // it, and its pulse leaves the button's touch box alone.
        buttons_[c]->addChild(pictures_[c].get());
        buttons.push_back(buttons_[c]);
    }
    pictures_[1]->runAction(pulse().get());

    PagedColumn::Options categories;
    categories.upAt = at(kCategoryX, -wide, 691.394531);
    categories.downAt = at(kCategoryX, -wide, 73.443954);
    categories.buttonScale = s;
    // Must match the scale given to the buttons above, since the column works with this value for
    // the items it shows.
    categories.shownScale = {0.85f * POSX(), POSY()};
    categoryColumn_ = PagedColumn::create(categories);
    // Starts from the category options to keep the same button scale; the positions and the shown
    // scale are replaced, the latter by the uniform scale the thumbnails are created with.
    PagedColumn::Options items = categories;
    items.upAt = at(940.34198, wide, 691.394531);
    items.downAt = at(940.34198, wide, 73.443954);
    items.shownScale = {s, s};
    itemColumn_ = PagedColumn::create(items);
    if (!categoryColumn_ || !itemColumn_) return false;
    addChild(categoryColumn_.get(), 0);
    addChild(itemColumn_.get(), 0);
    categoryColumn_->setItems(buttons);
    // Fills the item panel for category 1, the starting value of category_, which is also the
    // picture set pulsing above.
    Create_SubPanel_Thumb();

    PlacedCopies::Options o;
    o.minScale = 0.6f * s;
    o.maxScale = 1.5f * s;
    o.bandLow = 230;
    o.bandHigh = 480;
    o.dragOffset = {0, 50};
    o.deleteButtonAt = at(800, wide, 620);
    o.deleteButtonScale = s;
    o.deleteButtonZ = 15;
    o.raiseOnRelease = true;
    o.logSelection = true;
    // Multi-touch stays allowed after this scene.
    o.releaseMultiTouchOnExit = false;
    copies_ = PlacedCopies::create(o);
    if (!copies_) return false;
    // z 2 puts the placed items over the panels at 0 and the thumbnails at 1, so an item dragged
    // to the edge stays in view.
    addChild(copies_.get(), 2);

    if (panel_) {
        panel_->setPositionX(panel_->getPositionX() + layout::x(160) - static_cast<float>(wide));
        // The walk buttons stand where their menus stand.
        if (eng::Menu* next = panel_->nextMenu()) next->setPosition(at(640, 2 * wide, 720));
        if (eng::Menu* prev = panel_->prevMenu()) prev->setPosition(layout::point(60, 620));
        // This scene shows no progress.
        panel_->moveProgressBar({10000, 10000}, {10000, 10000});
    }

    eng::Director::get().audio().playEffect(kVoice, false);
    finishLevel();
    return true;
}

// Run by the timer that chooseCategory starts, to end its touch pause.
void Desk_Dressup_View::set_touch_on() { TouchOn(); }

void Desk_Dressup_View::onKeyBackClicked() { leaveByBackKey(&LevelScreen::scene, BackGate::Ignored); }

// Slot 0 of the array is never filled, so the lower bound is 1; anything outside 1 to 6 gives
// null.
eng::Sprite* Desk_Dressup_View::categoryButton(int c) const {
    return c >= 1 && c <= kCategories ? buttons_[c].get() : nullptr;
}

eng::Sprite* Desk_Dressup_View::categoryPicture(int c) const {
    return c >= 1 && c <= kCategories ? pictures_[c].get() : nullptr;
}

// Numbers start at 1 while the list starts at 0. While a new category slides in the list is empty,
// so every number gives null.
eng::Sprite* Desk_Dressup_View::thumbnail(int i) const {
    return i >= 1 && static_cast<size_t>(i) <= thumbs_.size() ? thumbs_[i - 1].get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Panels

void Desk_Dressup_View::Create_SubPanel_Thumb() {
    // Clearing first makes a repeated call harmless: the old pictures leave the layer instead of
    // lying under the new ones.
    removeThumbnails();
    const double wide = I5_Width;
    for (int i = 1; i <= counts_[category_]; ++i) {
        // The row restarts after four items: items 1 to 4 stand at 582, 447, 312 and 177, and item
        // 5 is back at 582 for the second page.
        const double y = kThumbTop - kThumbStep * ((i - 1) % 4);
        eng::RefPtr<eng::Sprite> t = createSprite(
            this, "DC_Item" + std::to_string(category_) + "_Thumb_" + std::to_string(i) + ".png", at(kItemX, wide, y), 1);
        t->setScale(LayoutScale());
        // The order matters: a thumbnail's place in the list plus one is the item number that a
        // tap passes on.
        thumbs_.push_back(t);
    }
    itemColumn_->setItems(thumbs_);
}

// The list goes with the pictures: a share in the 0.4 s before the new ones come must not
// hide and show pictures that are no longer on the layer.
void Desk_Dressup_View::removeThumbnails() {
    for (auto& t : thumbs_)
        if (t) t->removeFromParent();
    thumbs_.clear();
    itemColumn_->setItems(std::vector<eng::RefPtr<eng::Node>>{});
}

void Desk_Dressup_View::Main_Up_Action() { categoryColumn_->pageUp(); }
void Desk_Dressup_View::Main_Down_Action() { categoryColumn_->pageDown(); }
void Desk_Dressup_View::upbtn_action() { itemColumn_->pageUp(); }
void Desk_Dressup_View::down_btn_action() { itemColumn_->pageDown(); }

// c must be 1 to 6, as it indexes the arrays unchecked. The touch handler passes only such
// numbers, and never the current category.
void Desk_Dressup_View::chooseCategory(int c) {
    removeThumbnails();
    for (int k = 1; k <= kCategories; ++k) pictures_[k]->stopAllActions();
    pictures_[c]->runAction(pulse().get());
    eng::Director::get().audio().playEffect("tap button.mp3", false);
    // Set before the slide starts, because the thumbnails are built from category_ when the slide
    // ends, not from a value kept at the tap.
    category_ = c;
    eng::Sprite* up = itemColumn_->upButton();
    eng::Sprite* down = itemColumn_->downButton();
    // The new category opens on its first page, so only the down button looks active.
    up->setOpacity(PagedColumn::kRestOpacity);
    down->setOpacity(PagedColumn::kActiveOpacity);
    itemPanel_->stopAllActions();
    up->stopAllActions();
    down->stopAllActions();
    // The 0.5 s pause outlasts the slide of 0.2 + 0.2 s. The moves are relative, so a second slide
    // begun halfway would start from a shifted place and end there.
    TouchOff();
    scheduleOnce(
        "set_touch_on", [this](float) { set_touch_on(); }, 0.5);
    // The panel slides out to the right and back, and the new items show once it is back.
    const eng::Vec2 out = layout::point(200, 0), back = layout::point(-200, 0);
    for (eng::Sprite* b : {up, down})
        b->runAction(
            eng::Sequence::create({eng::MoveBy::create(0.2f, out).get(), eng::MoveBy::create(0.2f, back).get()}).get());
    // The rebuild is the last step of the panel's own run, so it follows the slide's real end
    // rather than a separate timer.
    timing::Steps()
        .then(eng::MoveBy::create(0.2f, out))
        .then(eng::MoveBy::create(0.2f, back))
        .call([this] { Create_SubPanel_Thumb(); })
        .runOn(itemPanel_.get());
}

// ---------------------------------------------------------------------------------------------
// Placing

void Desk_Dressup_View::clickOnObject(int index) {
    // A category counts from its first placed item and stays counted: nothing here clears the
    // flag, even when the copy is deleted.
    used_[category_] = true;
    bool all = true;
    for (int c = 1; c <= kCategories; ++c) all = all && used_[c];
    // allUsed_ lets the particles and the highlight happen once, though every later tap finds all
    // six flags set as well.
    if (all && !allUsed_) {
        allUsed_ = true;
        if (particles_) particles_->ResetParticle(true, {0, 0}, 0.5f);
        if (panel_) panel_->NextButton_Highlight();
    }
    eng::Vec2 corner{0, 0};
    if (category_ == 1) corner = {-100, 0};
    if (category_ == 4) corner = {-50, 0};
    if (category_ == 5) corner = {-50, 30};
    // The file name joins category and item: item 5 of category 3 uses DC_Item3_Use_5.png.
    copies_->add("DC_Item" + std::to_string(category_) + "_Use_" + std::to_string(index) + ".png",
                 layout::point(kPlaceAt.x, kPlaceAt.y), corner);
}

// ---------------------------------------------------------------------------------------------
// Share

void Desk_Dressup_View::hideOverlaysForShare() {
    for (eng::Node* n : {static_cast<eng::Node*>(categoryPanel_.get()), static_cast<eng::Node*>(itemPanel_.get())})
        if (n) n->setVisible(false);
    for (int c = 1; c <= kCategories; ++c) buttons_[c]->setVisible(false);
    // May run over an empty list when a category change is under way.
    for (auto& t : thumbs_) t->setVisible(false);
    categoryColumn_->setButtonsVisible(false);
    itemColumn_->setButtonsVisible(false);
    copies_->setControlsVisible(false);
}

void Desk_Dressup_View::showOverlaysAfterShare() {
    for (eng::Node* n : {static_cast<eng::Node*>(categoryPanel_.get()), static_cast<eng::Node*>(itemPanel_.get())})
        if (n) n->setVisible(true);
    for (int c = 1; c <= kCategories; ++c) buttons_[c]->setVisible(true);
    for (auto& t : thumbs_) t->setVisible(true);
    categoryColumn_->setButtonsVisible(true);
    itemColumn_->setButtonsVisible(true);
    copies_->setControlsVisible(true);
}
