// The build of the desk clean-up scene: the table layer with the dirt, the store room with its
// tools and the gloves, the bins and the gloved hand, the two close-ups with their canvases,
// the tools used on the desk, the check marks, foam and drops, the tap games' pieces and the
// overlays. Every object lives as long as the scene; nothing is created later but the store
// room's yes and wrong marks.
#include <iterator>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/levels/clean_desk/Desk_CleanUp_View.h"
#include "game/shell/Globals.h"
#include "game/toolkit/CoverageMarks.h"
#include "game/toolkit/EraseCanvas.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/Layout.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/skeleton/SkeletonNode.h"

namespace {

// Positions here are design coordinates on a 1024 by 768 picture centred at (512, 384), and this
// turns them into screen points. Offsets for the shadows hung on tools, bins and the girl do not
// pass through it, because they are counted in the parent's own space.
eng::Vec2 P(double x, double y) { return layout::point(x, y); }

// A background: tall narrow screens have their own picture, drawn at its own size; the
// design-sized one follows the layout factors.
eng::RefPtr<eng::Sprite> fullScreen(eng::Node* parent, const char* picture, const char* tallPicture, int z) {
    eng::RefPtr<eng::Sprite> s = createSprite(parent, isIphone5 ? tallPicture : picture, layout::centre(), z);
    if (isIphone5) s->setScale(1);
    return s;
}

// Spans the whole design area. The brush comes in by value, so the caller keeps its own reference,
// and scoopBrush_ can be given to two canvases this way. A failed create gives null, which
// buildCloseUps turns into a failed build.
eng::RefPtr<EraseCanvas> canvas(eng::Node* parent, int z, eng::RefPtr<eng::Sprite> brush) {
    eng::RefPtr<EraseCanvas> c =
        EraseCanvas::create(parent, z, {1024 * POSX(), 768 * POSY()}, P(512, 384), EraseCanvas::Stroke::BothEnds);
    if (c) c->setBrush(std::move(brush));
    return c;
}

// The effect is made ahead of its use, parked and stopped, and the task code restarts it beside
// the tool. A file that does not load gives null, so users of these effects test the pointer
// first.
eng::RefPtr<eng::ParticleSystem> stoppedParticles(eng::Node* parent, const char* file, int z) {
    eng::RefPtr<eng::ParticleSystem> p = eng::ParticleSystem::create(file);
    if (!p) return nullptr;
    p->setScale(POSX(), POSY());
    p->setPosition(Desk_CleanUp_View::kPark);
    p->stopSystem();
    parent->addChild(p.get(), z);
    return p;
}

eng::RefPtr<eng::RepeatForever> pulseForever(float delay, float sx, float sy, float backX, float backY) {
    return eng::RepeatForever::create(
        eng::Sequence::create({eng::DelayTime::create(delay).get(), eng::ScaleTo::create(1, sx, sy).get(),
                               eng::ScaleTo::create(1, backX, backY).get()})
            .get());
}

// The foam bubbles stand on the desk where the sponge must pass; a water drop stays behind at
// each of them when the shower rinses it.
constexpr eng::Vec2 kFoamAt[29] = {{582, 507}, {627, 466}, {671, 430}, {714, 397}, {516, 480}, {561, 441},
                                   {604, 400}, {643, 357}, {452, 454}, {490, 414}, {533, 370}, {571, 325},
                                   {385, 422}, {318, 395}, {248, 363}, {181, 336}, {226, 283}, {276, 311},
                                   {327, 338}, {394, 362}, {452, 361}, {485, 321}, {504, 279}, {413, 303},
                                   {438, 251}, {353, 281}, {284, 251}, {377, 232}, {327, 197}};

// The check marks of the first scooping task, on the three clay stains of the desk top.
constexpr eng::Vec2 kFirstScoopMarks[27] = {
    {854, 359}, {415, 601}, {453, 624}, {456, 584}, {489, 637}, {489, 601}, {494, 566}, {528, 621}, {528, 582},
    {560, 591}, {163, 354}, {185, 380}, {186, 333}, {218, 387}, {219, 350}, {219, 313}, {254, 376}, {255, 335},
    {284, 350}, {768, 408}, {796, 406}, {756, 381}, {788, 383}, {817, 385}, {761, 362}, {798, 355}, {826, 360}};

}  // namespace

eng::RefPtr<eng::Sprite> Desk_CleanUp_View::picture(eng::Node* parent, const std::string& file, eng::Vec2 at, int z) {
    return createSprite(parent, file, at, z);
}

// Runs before the steps that build on it: the store room reads the items' positions, the bins go
// into tableLayer_, the close-ups test deskCanvas_ and the overlays use deskTop_. False tells that
// the dirty desk or the girl could not be built.
bool Desk_CleanUp_View::buildTable() {
    background_ = fullScreen(this, "DC_Main_Background.png", "DC_Main_BG-I5.png", 0);

    tableLayer_ = eng::Layer::create();
    addChild(tableLayer_.get(), 0);
    state_ = Opening;
    // The layer swells by 5% and returns in a two-second round, taking its children along. The
    // desk canvas, the foam and the drops are children of the scene and do not swell with it.
    tableLayer_->runAction(
        eng::RepeatForever::create(
            eng::Sequence::create({eng::ScaleTo::create(1, 1.05f).get(), eng::ScaleTo::create(1, 1).get()}).get())
            .get());
    coverage_ = 0;

    eng::Layer* t = tableLayer_.get();
    picture(t, "DC_Main_table_Shadow.png", P(429, 265), 0);
    deskBottom_ = picture(t, "DC_Main_Table-2.png", P(447, 254), 0);
    // Four pictures are stacked for the two paint passes. The first pass rubs away deskTop_ and
    // shows deskAfterPaint_, which has the same picture and place as deskBottom_. The second rubs
    // away deskAfterPaint_ and leaves paintedItem_ in view on deskBottom_.
    paintedItem_ = picture(t, "DC_Item1_Use_1.png", P(460, 377), 1);
    deskAfterPaint_ = picture(t, "DC_Main_Table-2.png", P(447, 254), 1);
    deskTop_ = picture(t, "DC_Main_Table-1.png", P(kDeskTop.x, kDeskTop.y), 1);
    if (!deskTop_) {
        eng::log::error("Desk_CleanUp_View: the dirty desk could not be built");
        return false;
    }

    paintBrush_ = picture(this, "DC_MainBrush.png", {0, 0}, -1);
    // With the eraser blend the brush takes pixels out of the canvas instead of adding its own.
    // Its scale and rotation matter twice, because canvasMoved also tests its bounding box against
    // the check marks.
    paintBrush_->setBlendFunc(eng::BlendFunc::eraser());
    paintBrush_->setScale(POSX() * 4, POSY());
    paintBrush_->setRotation(-25);
    deskCanvas_ = canvas(this, 0, paintBrush_);

    smallDrawingTable_ = picture(t, "DC_Zoom_DrawingTable_Small.png", P(544, 221), 1);
    smallDrawingDrawer_ = picture(t, "DC_Zoom_DrawingDrawer_Small.png", P(499, 340), 1);
    soapDust_ = picture(t, "DC_Main_SoapDust.png", P(436, 341), 1);

    static constexpr eng::Vec2 kItemAt[7] = {{},         {436, 435}, {257, 349}, {672, 394},
                                             {409, 301}, {327, 222}, {582, 522}};
    // The number goes into each item's tag: items 1 and 2 get 1, items 3 and 4 get 2, items 5 and
    // 6 get 3. Slot 0 is unused in these arrays so that the index matches the number in the
    // picture's name.
    static constexpr int kItemBin[7] = {0, 1, 1, 2, 2, 3, 3};
    for (int i = 1; i <= 6; ++i) {
        items_[i] = picture(t, "DC_Main_Dust" + std::to_string(i) + ".png", P(kItemAt[i].x, kItemAt[i].y), i);
        items_[i]->setTag(kItemBin[i]);
    }
    // The two stains and the soap dust stay at full opacity until showerMoved fades them.
    colourStains_[1] = picture(t, "DC_MAin_tableColor1.png", P(166, 338), 1);
    colourStains_[2] = picture(t, "DC_MAin_tableColor2.png", P(657, 474), 1);
    static constexpr eng::Vec2 kClayAt[4] = {{}, {324, 310}, {534, 429}, {513, 297}};
    for (int i = 1; i <= 3; ++i)
        clay_[i] = picture(t, "DC_Main_Clay" + std::to_string(i) + ".png", P(kClayAt[i].x, kClayAt[i].y), 1);
    clay_[4] = picture(t, "DC_Main_Clay1.png", P(522, 215), 1);
    clay_[4]->setScale(layout::scale(0.8));

    girl_ = createSkeletonAnimation(this, "girl_1.json", "girl_1.atlas", 1, P(881, 210), 1);
    if (!girl_) {
        eng::log::error("Desk_CleanUp_View: the girl \"girl_1\" could not be built");
        return false;
    }
    girl_->setScale(0.4f * POSX(), 0.4f * POSY());
    // Place and scale are in the girl's own space, so the 3 is multiplied by her 0.4 and comes to
    // 1.2 times the layout factors.
    eng::RefPtr<eng::Sprite> shadow = createSprite(girl_.get(), "DC_Main_Dustbin-Shadow.png", {40, 150}, -1);
    shadow->setScale(3);
    return true;
}

// Needs buildTable first, because homes_ is filled from the items. The room is complete but has
// scale 0, so it stays unseen until it is opened. Only a missing store room girl makes it fail.
bool Desk_CleanUp_View::buildStoreRoom() {
    storeRoom_ = eng::Layer::create();
    addChild(storeRoom_.get(), 20);
    storeRoom_->setPosition(0, 0);
    storeRoom_->setAnchorPoint({0, 0});
    storeRoom_->setScale(0);
    eng::Layer* r = storeRoom_.get();
    fullScreen(r, "DC_Store-Room-BG-Ipad.png", "DC_Store-Room-BG-I5.png", 0);

    static constexpr eng::Vec2 kToolAt[7] = {{},         {828, 201}, {424, 179}, {181, 558},
                                             {484, 427}, {840, 548}, {649, 378}};
    for (int n = 1; n <= 6; ++n)
        tools_[n] = picture(r, "DC_SR_Tool" + std::to_string(n) + ".png", P(kToolAt[n].x, kToolAt[n].y), 1);
    // The anchor moves to the foot, so (484, 427) is the middle of this tool's lower edge and no
    // longer its centre. Its shade gets the same anchor below to keep the two feet together.
    tools_[4]->setAnchorPoint({0.5f, 0});
    struct Shadow {
        int tool;
        eng::Vec2 at;
    };
    // The shades are children of their tools, drawn behind them, and follow every move and scale.
    // Tools 2 and 3 have none.
    for (const Shadow& s : {Shadow{1, {119, 69}}, Shadow{4, {57, 0}}, Shadow{5, {83, 50}}, Shadow{6, {76, 93}}}) {
        eng::RefPtr<eng::Sprite> shade =
            createSprite(tools_[s.tool].get(), "DC_SR_Tool" + std::to_string(s.tool) + "_S.png", s.at, -1);
        if (s.tool == 4) shade->setAnchorPoint({0.5f, 0});
    }
    // Remembers where each item lies on the table before anything moves it; the values are in the
    // table layer's space.
    for (int i = 1; i <= 6; ++i) homes_[i] = items_[i]->getPosition();

    storeGirl_ = createSkeletonAnimation(r, "girl_1.json", "girl_1.atlas", 1, P(160, -200), 1);
    if (!storeGirl_) return false;
    // The negative width mirrors her, so she faces the other way from the girl at the table. She
    // starts below the room, at y -200.
    storeGirl_->setScale(-0.41f * POSX(), 0.41f * POSY());
    speech_ = picture(r, "DC_SR_popup_Hand.png", P(204, 249), 1);
    // The anchor near the lower left corner keeps that point in place when the bubble is scaled.
    speech_->setAnchorPoint({0.15f, 0});
    bareHands_[0] = picture(r, "DC_Left_Hand.png", P(430, 128), 1);
    bareHands_[1] = picture(r, "DC_Right_Hand.png", P(726, 128), 1);

    const double wide = I5_Width;
    // The extra 500 puts the plate and the gloves past the right edge, for example 940 + 500 =
    // 1440 plus I5_Width for the plate, so they can slide in later.
    plate_ = picture(r, "DC_SR_Plate.png", P(940 + wide + 500, 565), 10);
    gloves_[0] = picture(r, "DC_Left_Gloves.png", P(875 + wide + 500, 571), 10);
    gloves_[1] = picture(r, "DC_Right_Gloves.png", P(867 + wide + 500, 568), 10);
    for (auto& g : gloves_) g->setScale(0.65f * POSX(), 0.65f * POSY());
    return true;
}

void Desk_CleanUp_View::buildSorting() {
    // The bins also wait 500 to the right of their places, so the first one stands at 1419 instead
    // of 919. They belong to the table layer, at a z above the items' 1 to 6.
    static constexpr eng::Vec2 kBinAt[4] = {{}, {919 + 500, 563}, {923 + 500, 366}, {922 + 500, 169}};
    for (int j = 1; j <= 3; ++j) {
        bins_[j] = picture(tableLayer_.get(), "DC_Main_DustBin" + std::to_string(j) + "_1.png",
                           P(kBinAt[j].x, kBinAt[j].y), 18);
        createSprite(bins_[j].get(), "DC_Main_Dustbin-Shadow.png", {bins_[j]->getContentSize().width / 2, 25}, -1);
    }
    glovedHand_ = picture(this, "DC_Right_Gloves-hand.png", P(500, -449), 20);
    glovedHand_->setScale(0.7f * POSX(), 0.7f * POSY());
    // An unseen marker that starts 51 below the gloved hand; only its position and box are of use,
    // and the 1.3 widens that box.
    grabSpot_ = picture(this, kMarker, P(500, -500), 500);
    grabSpot_->setScale(layout::scale(1.3));
    grabSpot_->setVisible(false);
    // The mouths are unseen markers that already stand where the bins will arrive, 65 to 74 above
    // the bins' places without the extra 500. They are children of the scene, not of the bins, and
    // do not travel with them.
    static constexpr eng::Vec2 kMouthAt[4] = {{}, {915, 634}, {917, 440}, {919, 234}};
    for (int j = 1; j <= 3; ++j) {
        mouths_[j] = picture(this, kMarker, P(kMouthAt[j].x, kMouthAt[j].y), 500);
        mouths_[j]->setVisible(false);
    }
    for (int i = 1; i <= 6; ++i) {
        bees_[i] = createSkeletonAnimation(this, "Fly.json", "Fly.atlas", 1, kPark, 1);
        // A bee that fails to load leaves its slot empty and the build goes on.
        if (bees_[i]) bees_[i]->setScale(POSX(), POSY());
    }
}

// The result also covers deskCanvas_ from buildTable, so without any one of the three canvases the
// build is reported as failed.
bool Desk_CleanUp_View::buildCloseUps() {
    tableZoom_ = eng::Layer::create();
    addChild(tableZoom_.get(), 20);
    tableZoom_->setPosition(0, 0);
    tableZoom_->setScale(0);
    fullScreen(tableZoom_.get(), "DC_Zoom_Table-BG-Ipad.png", "DC_Zoom_Table-BG-I5.png", 0);
    // The drawing lies under the clay. Scooping moves only the clay into the canvas and so
    // uncovers the drawing, which goes into the same canvas when the eraser's turn comes.
    drawingTable_ = picture(tableZoom_.get(), "DC_Zoom_DrawingTable.png", P(542, 471), 0);
    static constexpr eng::Vec2 kTableClay[4] = {{}, {226, 357}, {483, 587}, {804, 381}};
    for (int i = 1; i <= 3; ++i)
        clayTable_[i] = picture(tableZoom_.get(), "DC_Zoom_ClayTable" + std::to_string(i) + ".png",
                                P(kTableClay[i].x, kTableClay[i].y), 0);
    // One brush serves both close-ups and both the shovel and the eraser. The 1.4 is the shovel's
    // size; Visit_Render reshapes it for the eraser.
    scoopBrush_ = picture(this, kMarker, {0, 0}, -1);
    scoopBrush_->setBlendFunc(eng::BlendFunc::eraser());
    scoopBrush_->setScale(1.4f * POSX(), 1.4f * POSY());
    tableCanvas_ = canvas(tableZoom_.get(), 0, scoopBrush_);
    if (tableCanvas_) tableCanvas_->getSprite()->setBlendFunc(eng::BlendFunc::straightAlpha());

    drawerZoom_ = eng::Layer::create();
    addChild(drawerZoom_.get(), 20);
    // Waits one screen height below, from where swapCloseUps slides it up to zero while the table
    // close-up leaves at the top.
    drawerZoom_->setPosition(P(0, -768));
    drawerZoom_->setScale(0);
    fullScreen(drawerZoom_.get(), "DC_Zoom_Drawer-BG-Ipad.png", "DC_Zoom_Drawer-BG-I5.png", 0);
    drawingDrawer_ = picture(drawerZoom_.get(), "DC_Zoom_DrawingDrawer.png", P(505, 409), 0);
    static constexpr eng::Vec2 kDrawerClay[4] = {{}, {323, 315}, {517, 534}, {728, 311}};
    for (int i = 1; i <= 3; ++i)
        clayDrawer_[i] = picture(drawerZoom_.get(), "DC_Zoom_ClayDrawer" + std::to_string(i) + ".png",
                                 P(kDrawerClay[i].x, kDrawerClay[i].y), 0);
    drawerCanvas_ = canvas(drawerZoom_.get(), 0, scoopBrush_);
    return tableCanvas_ && drawerCanvas_ && deskCanvas_;
}

void Desk_CleanUp_View::buildTools() {
    // Each tool starts off the screen, 500 to the right or 300 to 700 below its place. Where an
    // anchor is set, that point of the picture is what follows the finger, because rubMoved sets
    // the tool's position from the touch.
    shovel_ = picture(this, "DC_Zoom_Shovel.png", P(949 + 500, 707), 30);
    shovel_->setAnchorPoint({0.8f, 1});
    eraser_ = picture(this, "DC_Zoom_Eraser on Table.png", P(904 + 500, 642), 30);
    sponge_ = picture(this, "DC_SR_Tool3.png", P(857 + 500, 103), 30);
    shower_ = picture(this, "DC_Main_Tool_move4.png", P(787, 91 - 700), 30);
    shower_->setAnchorPoint({0.5f, 0.7f});
    towel_ = picture(this, "DC_Main_Tool5_Use.png", P(793, 152 - 300), 30);
    paintTool_ = picture(this, "DC_Main_Tool_move6.png", P(726, 122 - 300), 30);
    paintTool_->setAnchorPoint({0.75f, 0.3f});
    glitter_ = stoppedParticles(this, "gliter.plist", 31);
}

void Desk_CleanUp_View::buildMarksAndFoam() {
    marks_ = CoverageMarks::create(this, 30, kMarker, layout::scale(0.5), 51);
    // Placed here because Visit_Render hands over no list for the first scooping; its count was
    // zeroed in buildTable.
    marks_->place(std::vector<eng::Vec2>(std::begin(kFirstScoopMarks), std::end(kFirstScoopMarks)));

    const float s = LayoutScale();
    eng::Random& random = eng::Director::get().random();
    for (int i = 0; i < 29; ++i) {
        foam_[i] = picture(this, "DC_Main_BubbleonTable.png", P(kFoamAt[i].x, kFoamAt[i].y), 2);
        // Unseen until the sponge lifts it, though the pulse already runs.
        foam_[i]->setOpacity(0);
        foam_[i]->setScale(s);
        const float r = static_cast<float>(random.fraction());
        foam_[i]->runAction(pulseForever(r * 0.8f + 0.2f, 1.02f * s, 1.02f * s, s, s).get());
    }
    for (int i = 0; i < 29; ++i) {
        // Drop i stands on bubble i, so the foam must be built first. showerMoved relies on the
        // shared index to fade one in as the other goes.
        drops_[i] = picture(this, "DC_Main_WaterDrops.png", foam_[i]->getPosition(), 2);
        drops_[i]->setOpacity(0);
        // Half to full size: a fraction of 0.5 gives 0.75 of the layout scale. The pulse then adds
        // a fixed 0.05 whatever the size, where the foam grows by 2%.
        const float size = s * (static_cast<float>(random.fraction()) * 0.5f + 0.5f);
        drops_[i]->setScale(size);
        const float r = static_cast<float>(random.fraction());
        drops_[i]->runAction(pulseForever(r * 0.8f + 0.2f, size + 0.05f, size + 0.05f, size, size).get());
    }
    wetArea_ = picture(this, "earth_hidden.png", kPark, 2);
    // Never drawn; showerMoved uses its bounding box as the area the water reaches.
    wetArea_->setVisible(false);
    wetArea_->setRotation(25);
    sprays_[0] = stoppedParticles(this, "shower.plist", 31);
    sprays_[1] = stoppedParticles(this, "shower.plist", 31);
    spongeFoam_ = stoppedParticles(this, "spongeBubbles.plist", 3);
}

void Desk_CleanUp_View::buildTapGames() {
    for (int i = 1; i <= 5; ++i) pens_[i] = picture(this, "DC_Main_Pen" + std::to_string(i) + ".png", kPark, 30);
    eng::Random& random = eng::Director::get().random();
    for (int i = 1; i <= 8; ++i) {
        floaters_[i] = picture(this, "DC_Main_Big-Bubble.png", kPark, 30);
        // Sizes run from 0.6 of the layout scale upwards; a fraction of 0.5 gives 0.8.
        floaters_[i]->setScale(LayoutScale() * (0.6f + 0.4f * static_cast<float>(random.fraction())));
    }
}

void Desk_CleanUp_View::buildOverlays() {
    hints_ = HintAnimation::create();
    // The scene works without hints, so a failed create is passed over. The blink needs deskTop_
    // from buildTable.
    if (hints_) {
        addChild(hints_.get(), 100);
        hints_->BlinkHint(deskTop_->getPosition(), 0.5f);
    }
    arrow_ = picture(this, "arrow1.png", kPark, 100);
    arrow_->setScale(LayoutScale());
}
