// The dress-up phase: its build, the switch from the treatment, the girl's expressions and
// eyes, the end-of-phase reward. The touches live in DressupTouches.cpp.
#include "game/levels/hospital/HospitalDressup.h"

#include <array>
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/skeleton/Bone.h"
#include "game/levels/hospital/DressupPieces.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Globals.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneFrame.h"
#include "game/toolkit/SceneHelpers.h"

namespace {

// Parking moves a node far out of view and leaves its scale, visibility and running actions as
// they are, so bringing it back takes only a new position.
constexpr eng::Vec2 kParked{10000, 10000};

struct Expression {
    const char* animation;
    const char* sound;  // null: none
};
// Half of the six entries carry a sound, so about half of the picks are silent.
// expression_dressup() takes its range from size(), so a new row needs only the array's length
// changed here, and it shifts the odds of the others.
constexpr std::array<Expression, 6> kExpressions{{
    {"Happy_Down", "Girl_Sad.mp3"},
    {"Happy_Left", "Girl_Happy.mp3"},
    {"Happy_Right", "Girl_Happy.mp3"},
    {"Idle_Left", nullptr},
    {"Idle_Right", nullptr},
    {"Idle_Up", nullptr},
}};

// Accepts null because callers pass what a weak pointer or a panel getter returns, and either may
// have nothing to give.
void park(eng::Node* n) {
    if (n) n->setPosition(kParked);
}

}  // namespace

// The Pieces object exists from construction on, which is why the accessors below read through
// pieces_ without a test, even before build().
HospitalDressup::HospitalDressup(const Context& context)
    : context_(context), pieces_(std::make_unique<Pieces>()) {}

// Defined here because the header only declares Pieces, and unique_ptr needs the complete type to
// delete it.
HospitalDressup::~HospitalDressup() = default;

// The built flag is set only near the end. If the girl or the page buttons fail, it stays false,
// and dressup_call(), done_view() and setOverlaysVisible() then do nothing to the pieces.
bool HospitalDressup::build() {
    SceneFrame* scene = context_.scene.get();
    if (!scene) {
        eng::log::error("HospitalDressup: no scene layer to build on");
        return false;
    }
    Pieces& p = *pieces_;
    // A second call must stop here, or it would add a second set of nodes and append the items to
    // the lists again. It counts as success because the phase is usable.
    if (p.built) {
        eng::log::warn("HospitalDressup::build: already built");
        return true;
    }
    const float posx = POSX(), posy = POSY(), s = LayoutScale();
    // Subtracted from the x of the left panel and added to the x of the right-hand columns and
    // buttons, so the two sides move apart by the same amount.
    const float i5 = static_cast<float>(I5_Width);

    // The dress-up layer waits out of sight during the treatment.
    p.layer = eng::Layer::create();
    // The whole layer is parked, so its children can take their final places now; dressup_call()
    // brings them into view together by moving the layer to (0, 0).
    p.layer->setPosition(kParked);
    scene->addChild(p.layer.get());
    eng::Layer* layer = p.layer.get();

    p.girl = createSkeletonAnimation(layer, "Girl_DRESSUP.json", "Girl_DRESSUP.atlas", 0.85f,
                                     layout::point(533.887268, 392.917023), 2);
    if (!p.girl) {
        eng::log::error("HospitalDressup: the girl \"Girl_DRESSUP.json\" could not be built");
        p.layer->removeFromParent();
        p.layer = nullptr;
        return false;
    }
    // Replaces the uniform scale given at creation with one per axis, so she follows the layout in
    // width and height separately.
    p.girl->setScale(0.85f * posx, 0.85f * posy);
    // Idle loops on track 1, the same track expression_dressup() uses, so an expression replaces
    // the idle instead of blending over it.
    p.girl->setAnimation(1, dressup::kIdle, true);

    p.characterShadow = createSprite(layer, "Character-Shadow.png", layout::point(528.050659, 52.529449), 5);
    p.characterShadow->setScale(s);
    p.skateShadow = createSprite(layer, "Skateboard-Shadow.png", layout::point(396.240662, 22.535782), 5);
    p.skateShadow->setScale(s);
    p.wornSkate = createSprite(layer, "use_sckateDefualt.png", layout::point(405.157684, 147.293228), 0);
    p.body = createSprite(layer, "dressup_Body.png", layout::point(529.023438, 246.191254), 0);
    p.wornDress = createSprite(layer, "use_dress_Dfault.png", layout::point(523.024719, 311.042419), 0);
    p.heldLollipop = createSprite(layer, "Use_lolipop_Default.png", layout::point(678.667542, 417.884735), 0);
    p.legBandage = createSprite(layer, "Fascia-on-Leg.png", layout::point(552.045593, 157.345154), 0);
    p.legBandage->setScale(0.25f * posx, 0.25f * posy);
    p.camera = createSprite(layer, "Camera.png", layout::point(800, 720), 0);
    p.camera->setScale(0);

    // The cap rides on her head and tilts with it, but keeps its own size.
    p.wornCap = SkeletonSprite::create("use_CapDefualt.png", p.girl.get());
    // A missing cap or bone is logged but does not fail the build, so wornCap may be null in a
    // finished phase and needs a test before use.
    if (p.wornCap) {
        if (!p.wornCap->AttachBone("Cap", 10, -20))
            eng::log::error("HospitalDressup: the girl has no bone \"Cap\"; the cap stays at her origin");
        p.wornCap->CanUpdateScaling(false);
        p.wornCap->CanUpdateRotation(true);
        p.wornCap->setScale(1.3f);
    } else {
        eng::log::error("HospitalDressup: no worn cap (\"use_CapDefualt.png\"); caps will not show");
    }

    // The category panel with its tabs; the first tab is the one shown.
    p.categoryPanel = createSprite(scene, dressup::kPanelPicture, layout::point(90.629509 - i5, 377.920197));
    p.categoryPanel->setScale(0);
    // Tabs count from 0 here and their pictures from 1, so tab 0 shows Left_panel_item1.png. As
    // children of the panel they share its scale of 0 and appear with it.
    for (int i = 0; i < kCategories; ++i) {
        p.tabs[i] = createSprite(p.categoryPanel.get(), dressup::numbered("Left_panel_item%d.png", i + 1), dressup::kTabPlaces[i]);
    }
    p.tabs[0]->runAction(dressup::pulse().get());

    // One column of items per category; only the lollipops' is in place.
    for (int c = 0; c < kCategories; ++c) {
        const dressup::CategoryTable& t = dressup::categories()[c];
        // The first column stands at x 940; the other three wait at 2050, which is 1110 design
        // points further right at the same height.
        eng::Vec2 at = c == 0 ? layout::point(940 + i5, 379) : layout::point(2050 + i5, 379);
        p.columns[c] = createSprite(scene, dressup::kPanelPicture, at);
        p.columns[c]->setScale(0);
        // Two pages share four places: item 5 gives (5 - 1) % 4 = 0 and lands on the place of item
        // 1. Item n is stored at index n - 1, which item() relies on.
        for (int n = 1; n <= t.items; ++n) {
            eng::RefPtr<eng::Sprite> item =
                createSprite(p.columns[c].get(), dressup::numbered(t.thumbnail, n), t.places[(n - 1) % 4]);
            // Keep this equal to hiddenScale below. At full size, item 5 would lie on top of item
            // 1.
            if (n > 4) item->setScale(0, 1);  // the second page waits collapsed
            p.items[c].push_back(item);
        }
    }

    PagedColumn::Options pages;
    pages.upAt = layout::point(940.341980 + i5, 691.394531);
    pages.downAt = layout::point(940.341980 + i5, 73.443954);
    pages.buttonScale = s;
    pages.pressPulse = false;
    pages.pressSound = dressup::kTapSound;
    // The items are shown at scale 1 because they are children of a column, and the column already
    // carries the layout scale.
    pages.shownScale = {1, 1};
    pages.hiddenScale = {0, 1};  // the second page waits collapsed across, full height
    pages.revealTime = 0.5f;
    p.pages = PagedColumn::create(pages);
    if (!p.pages) {
        eng::log::error("HospitalDressup: the item column's page buttons could not be built");
        p.layer->removeFromParent();
        p.layer = nullptr;
        return false;
    }
    scene->addChild(p.pages.get());
    // The lollipops' list goes with the column placed in view above; the pager and the visible
    // column have to belong to the same category.
    p.pages->setItems(p.items[0]);
    // Out of sight with the rest of the panels until the phase starts.
    p.pages->upButton()->setScale(0);
    p.pages->downButton()->setScale(0);

    // One flying copy per category, a child of the scene rather than of the dress-up layer, so its
    // position is in the scene's coordinates like those of the columns it leaves.
    for (int c = 0; c < kCategories; ++c) {
        p.flying[c] = createSprite(scene, dressup::categories()[c].takenOff, kParked, 50);
        p.flying[c]->setScale(s);
    }

    p.built = true;
    // Gives both eyes a rest point before the first touch; eyesFollow() measures from it.
    eyesRemember();
    return true;
}

// Creates no nodes: it parks the treatment, moves the prepared layer in and scales up the panels.
// Without a finished build the layer pointer could be null, hence the test at the top.
void HospitalDressup::dressup_call() {
    Pieces& p = *pieces_;
    SceneFrame* scene = context_.scene.get();
    if (!scene || !p.built) {
        eng::log::error("HospitalDressup::dressup_call: the phase was not built");
        return;
    }
    const float s = LayoutScale();
    const float i5 = static_cast<float>(I5_Width);

    if (SettingPanel* panel = context_.panel.get()) {
        park(panel->progressFill());
        park(panel->progressFrame());
        park(panel->progressStar());
        // The shift is relative to where the panel stands, so each call would push it another 160
        // design points. Call this once per scene.
        panel->setPositionX(panel->getPositionX() + layout::x(160));
        // The button sits at its menu's origin, so the menu carries it.
        if (eng::Node* next = panel->nextMenu()) next->setPosition(layout::point(640 + i5, 620));
        else if (eng::Node* item = panel->nextButton()) item->setPosition(layout::point(640 + i5, 620));
    }

    if (context_.roomBackground) {
        context_.roomBackground->setTexture("Dress_up_BG-Ipad.png");
        context_.roomBackground->setScale(s);
    }
    p.layer->setPosition(0, 0);
    park(context_.roomLayer.get());
    park(context_.closeUpLayer.get());

    // Ends the scale of 0 the background has waited at. With isIphone set, each axis takes its own
    // layout factor; otherwise the picture keeps its own size.
    if (eng::Sprite* bg = context_.sceneBackground.get()) {
        if (isIphone) bg->setScale(POSX(), POSY());
        else bg->setScale(1);
    }

    // done_view() later reads this scale as the base of the camera's pulse, so it has to be set
    // before that.
    p.camera->setScale(s);
    p.categoryPanel->setScale(s);
    // The columns waiting off to the right are scaled as well, so changing category does not have
    // to deal with a scale of 0.
    for (auto& column : p.columns) column->setScale(s);
    p.pages->upButton()->setScale(s);
    p.pages->downButton()->setScale(s);

    // Runs every 3 seconds after a delay of 2. The callback holds a bare this, which is valid
    // because the timer lives on the scene that owns this object.
    scene->schedule("expression_dressup", [this](float) { expression_dressup(); }, 3.0, eng::Timer::kForever, 2.0);
}

void HospitalDressup::expression_dressup() {
    SkeletonNode* g = pieces_->girl.get();
    if (!g) return;
    // The remainder gives an index from 0 to 5: a random 13 gives 13 % 6 = 1, which is Happy_Left
    // with its sound.
    const Expression& e = kExpressions[eng::Director::get().random().next32() % kExpressions.size()];
    // Back to the setup pose first, because bones and slots moved by the last animation but not
    // keyed in the new one would otherwise keep their old pose.
    g->clearTrack(0);
    g->setToSetupPose();
    g->setAnimation(1, e.animation, false);
    // Queued with delay 0, so the looping idle starts when the expression ends; without it she
    // would hold the last frame until the next pick.
    g->addAnimation(1, dressup::kIdle, true, 0);
    if (e.sound) eng::Director::get().audio().playEffect(e.sound, false);
}

// Does nothing until all four categories are counted. Each later call would add another endless
// pulse to the camera, so the caller should reach it once, after dressup_call().
void HospitalDressup::done_view() {
    Pieces& p = *pieces_;
    if (!p.built || p.countedCategories < kCategories) return;
    if (context_.panel) context_.panel->NextButton_Highlight();
    // The pulse runs between the present scale and a tenth of the layout scale more: at layout
    // scale 1 it grows from 1.0 to 1.1 and shrinks back, half a second each way.
    const float grow = 0.1f * LayoutScale();
    const float sx = p.camera->getScaleX(), sy = p.camera->getScaleY();
    p.camera->runAction(eng::RepeatForever::create(eng::Sequence::create({eng::ScaleTo::create(0.5f, sx + grow, sy + grow).get(),
                                                                          eng::ScaleTo::create(0.5f, sx, sy).get()})
                                                       .get())
                            .get());
    if (context_.particles) context_.particles->ResetParticle(false, p.heldLollipop->getPosition(), 0);
}

// --- eyes ---

void HospitalDressup::eyesRemember() {
    // Bone world coordinates are relative to the skeleton, not the screen. A bone that is not
    // found leaves the eye's previous rest point in place.
    SkeletonNode* g = pieces_->girl.get();
    if (!g) return;
    if (eng::Bone* b = g->findBone("L_Eye_BAll")) pieces_->leftEye = {b->worldX(), b->worldY()};
    if (eng::Bone* b = g->findBone("R_Eye_Ball")) pieces_->rightEye = {b->worldX(), b->worldY()};
}

// The finger goes from scene to world to skeleton space, the space of the rest points. Each eye
// then moves by a hundredth of its own distance: a finger 100 right of and 50 below an eye gives
// (1, -0.5). Measuring from the rest point keeps repeated moves from adding up.
void HospitalDressup::eyesFollow(eng::Vec2 finger) {
    Pieces& p = *pieces_;
    SkeletonNode* g = p.girl.get();
    if (!g || !context_.scene) return;
    eng::Vec2 local = g->convertToNodeSpace(context_.scene->convertToWorldSpace(finger));
    p.leftOffset = (local - p.leftEye) * 0.01f;
    p.rightOffset = (local - p.rightEye) * 0.01f;
    g->EyeRotation_setTexture("L_Eye_BAll.png", "L_Eye_BAll", p.leftOffset.x, p.leftOffset.y);
    g->EyeRotation_setTexture("R_Eye_Ball.png", "R_Eye_Ball", p.rightOffset.x, p.rightOffset.y);
}

// Clears the stored offsets as well as the drawn ones, so eyeOffset() agrees with what is on
// screen.
void HospitalDressup::eyesCentre() {
    Pieces& p = *pieces_;
    SkeletonNode* g = p.girl.get();
    if (!g) return;
    p.leftOffset = p.rightOffset = {};
    g->EyeRotation_setTexture("L_Eye_BAll.png", "L_Eye_BAll", 0, 0);
    g->EyeRotation_setTexture("R_Eye_Ball.png", "R_Eye_Ball", 0, 0);
}

// --- the share ---

void HospitalDressup::hideOverlays() { setOverlaysVisible(false); }

void HospitalDressup::showOverlays() { setOverlaysVisible(true); }

// Uses the visible flag, not scale or position, so the camera's pulse and the columns' places
// survive a share. The girl and her worn pieces are left showing.
void HospitalDressup::setOverlaysVisible(bool visible) {
    Pieces& p = *pieces_;
    if (!p.built) return;
    p.categoryPanel->setVisible(visible);
    for (auto& column : p.columns) column->setVisible(visible);
    p.camera->setVisible(visible);
    p.pages->setButtonsVisible(visible);
}

// --- accessors ---

namespace {
// Categories count from 1 and the arrays from 0, so 0 and 5 are both refused and category 4 reads
// index 3.
bool validCategory(int c) { return c >= 1 && c <= HospitalDressup::kCategories; }
}  // namespace

eng::Node* HospitalDressup::cameraButton() const { return pieces_->camera.get(); }
eng::Layer* HospitalDressup::dressupLayer() const { return pieces_->layer.get(); }
SkeletonNode* HospitalDressup::girl() const { return pieces_->girl.get(); }
eng::Sprite* HospitalDressup::wornPiece(int c) const { return pieces_->worn(c); }
eng::Sprite* HospitalDressup::flyingCopy(int c) const { return validCategory(c) ? pieces_->flying[c - 1].get() : nullptr; }
eng::Sprite* HospitalDressup::categoryPanel() const { return pieces_->categoryPanel.get(); }
eng::Sprite* HospitalDressup::tab(int c) const { return validCategory(c) ? pieces_->tabs[c - 1].get() : nullptr; }
eng::Sprite* HospitalDressup::column(int c) const { return validCategory(c) ? pieces_->columns[c - 1].get() : nullptr; }
// The upper bound is the category's own list, so an n of 5 gives null where there are four items,
// and any n gives null before build() fills the lists.
eng::Sprite* HospitalDressup::item(int c, int n) const {
    if (!validCategory(c) || n < 1 || n > static_cast<int>(pieces_->items[c - 1].size())) return nullptr;
    return pieces_->items[c - 1][n - 1].get();
}
int HospitalDressup::itemCount(int c) const {
    return validCategory(c) ? static_cast<int>(pieces_->items[c - 1].size()) : 0;
}
// The pager is made late in build(), so it is null before that and after an early failure.
eng::Sprite* HospitalDressup::upButton() const { return pieces_->pages ? pieces_->pages->upButton() : nullptr; }
eng::Sprite* HospitalDressup::downButton() const { return pieces_->pages ? pieces_->pages->downButton() : nullptr; }
int HospitalDressup::categoryShown() const { return pieces_->shown; }
// Counted from 0, as the phase has always counted its pages.
int HospitalDressup::page() const { return pieces_->pages ? pieces_->pages->page() - 1 : 0; }
int HospitalDressup::categoriesCounted() const { return pieces_->countedCategories; }
bool HospitalDressup::isCounted(int c) const { return validCategory(c) && pieces_->counted[c - 1]; }
// Items count from 1, so the 0 for a wrong category cannot be mistaken for an item.
int HospitalDressup::chosenItem(int c) const { return validCategory(c) ? pieces_->chosen[c - 1] : 0; }
eng::Vec2 HospitalDressup::eyeOffset(bool left) const { return left ? pieces_->leftOffset : pieces_->rightOffset; }
