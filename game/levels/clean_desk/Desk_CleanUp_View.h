#pragma once
// The Clean Desk level's first scene: a dirty school desk beside a girl, cleaned in a fixed
// order of tasks. Before most tasks a store room pops up in which the right tool must be
// tapped; the tool then enters the desk scene and is dragged over the dirt.
//
// The task state is one integer (the values of TaskState, in the order the scene passes
// through them); every tool and every tappable item keeps its own state in its opacity (255
// ready, 254 in hand, 253 used, 252 and 1 as set at a few task ends).
//
// Jobs by file:
//   Desk_CleanUp_View.cpp          factories, build order, frame operations, shared small steps
//                                  (the panel and the particle holder come from LevelScene)
//   Desk_CleanUp_ViewBuild.cpp     every object of the scene
//   Desk_CleanUp_ViewSequence.cpp  the opening, the store room and its tool choice, the girl,
//                                  the arrow, the tools' entrances and their release
//   Desk_CleanUp_ViewGloves.cpp    the gloves and the sorting of six items into three bins
//   Desk_CleanUp_ViewTapGames.cpp  the bees, the peeking pens and the floating bubbles
//   Desk_CleanUp_ViewTouches.cpp   the touch handlers, branching on the task state
//   Desk_CleanUp_ViewErasing.cpp   the rubbing tasks: their entry points and their ends
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/toolkit/LevelScene.h"

namespace eng {
class Layer;
class ParticleSystem;
class RenderTexture;
class Scene;
class Sprite;
class Touch;
}  // namespace eng
class CoverageMarks;
class EraseCanvas;
class HintAnimation;
class SkeletonNode;

class Desk_CleanUp_View : public LevelScene {
public:
    Desk_CleanUp_View();
    ~Desk_CleanUp_View() override;
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<Desk_CleanUp_View> create();
    bool init() override;

    // The task state, in the order of play.
    enum TaskState : int32_t {
        Opening = 1,
        Gloves = 2,
        Sorting = 3,
        SortingDone = 100,
        Bees = 4,
        ChooseShovel = 5,
        ShovelTable = 6,
        ShovelDrawer = 7,
        ChooseEraser = 8,
        EraserTable = 9,
        EraserDrawer = 10,
        Pens = 11,
        ChooseSponge = 12,
        Sponge = 13,
        Bubbles = 14,
        ChooseShower = 15,
        Shower = 16,
        ChooseTowel = 17,
        Towel = 18,
        ChoosePaint = 19,
        PaintFirst = 20,
        PaintSecond = 21,
        Finished = 1000,
    };
    // Tools of the store room, by number.
    enum Tool { Shovel = 1, Eraser = 2, SpongeTool = 3, ShowerTool = 4, TowelTool = 5, PaintBrush = 6 };

    // Operations of the scene.
    void Start_Vocal();
    void set_touch_on();
    void Hide_Indication();
    void Wrong_StoreRoom_Tool(int rightTool);
    void Visit_Render();
    void CHeck_Paint_Sound();
    void Insects_Position();
    void Pen_Position();
    void Bubbles_Position();
    void Next_View();

    // The ends of the rubbing tasks: each hands over to the next task (Desk_CleanUp_ViewErasing.cpp).
    void ShovelTable_Done();
    void ShovelDrawer_Done();
    void EraserTable_Done();
    void EraserDrawer_Done();
    void Sponge_Done();
    void Shower_Done();
    void Towel_Done();
    void PaintFirst_Done();
    void PaintSecond_Done();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    // State, for the tests and the scenario checks.
    int32_t taskState() const { return state_; }
    int carriedItem() const { return carried_; }
    bool wrongBinGate() const { return wrongBinGate_; }
    bool rubSoundGate() const { return rubGate_; }
    int coverage() const { return coverage_; }
    uint32_t effectId() const { return effectId_; }
    eng::Vec2 itemHome(int i) const { return i >= 1 && i <= 6 ? homes_[i] : eng::Vec2{}; }

    // Objects, by role. Numbered getters take the number the scene uses (1 upwards) and give
    // null outside it.
    eng::Layer* tableLayer() const { return tableLayer_.get(); }
    eng::Layer* storeRoom() const { return storeRoom_.get(); }
    eng::Layer* tableCloseUp() const { return tableZoom_.get(); }
    eng::Layer* drawerCloseUp() const { return drawerZoom_.get(); }
    eng::Sprite* dirtyDesk() const { return deskTop_.get(); }
    eng::Sprite* storeTool(int n) const;
    eng::Sprite* speechBubble() const { return speech_.get(); }
    eng::Sprite* leftGlove() const { return gloves_[0].get(); }
    eng::Sprite* rightGlove() const { return gloves_[1].get(); }
    eng::Sprite* leftHand() const { return bareHands_[0].get(); }
    eng::Sprite* rightHand() const { return bareHands_[1].get(); }
    eng::Sprite* glovePlate() const { return plate_.get(); }
    eng::Sprite* item(int i) const;
    eng::Sprite* bin(int j) const;
    eng::Sprite* binMouth(int j) const;
    eng::Sprite* glovedHand() const { return glovedHand_.get(); }
    eng::Sprite* grabSpot() const { return grabSpot_.get(); }
    SkeletonNode* bee(int i) const;
    eng::Sprite* pen(int i) const;
    eng::Sprite* floatingBubble(int i) const;
    eng::Sprite* foamBubble(int i) const { return i >= 0 && i < 29 ? foam_[i].get() : nullptr; }
    eng::Sprite* waterDrop(int i) const { return i >= 0 && i < 29 ? drops_[i].get() : nullptr; }
    eng::Sprite* checkMark(int i) const;
    CoverageMarks* checkMarks() const { return marks_.get(); }
    // The tool of each rubbing task in the desk scene (1 shovel .. 6 paint brush).
    eng::Sprite* sceneTool(int n) const;
    SkeletonNode* girl() const { return girl_.get(); }
    SkeletonNode* storeGirl() const { return storeGirl_.get(); }
    eng::Sprite* arrow() const { return arrow_.get(); }
    HintAnimation* hints() const { return hints_.get(); }
    EraseCanvas* tableCanvas() const { return tableCanvas_.get(); }
    EraseCanvas* drawerCanvas() const { return drawerCanvas_.get(); }
    EraseCanvas* deskCanvas() const { return deskCanvas_.get(); }
    eng::Sprite* scoopBrush() const { return scoopBrush_.get(); }
    eng::Sprite* paintBrush() const { return paintBrush_.get(); }

    // Places, in design points.
    static constexpr eng::Vec2 kPark{10000, 10000};
    static constexpr eng::Vec2 kDeskTop{447, 254};
    static constexpr eng::Vec2 kHandHome{500, 51};
    static constexpr eng::Vec2 kLeftArrow{407, 298};
    static constexpr eng::Vec2 kRightArrow{751, 277};
    static constexpr eng::Vec2 kItemOneArrow{421, 508};
    static constexpr eng::Vec2 kBinOneArrow{918, 740};
    // Glove drop zones (inclusive): x from, x to, y from, y to.
    static constexpr float kLeftZone[4] = {350, 450, 80, 220};
    static constexpr float kRightZone[4] = {700, 780, 150, 250};
    // Where the hand and the grab spot ride above the finger while sorting.
    static constexpr float kHandAbove = 40;
    static constexpr float kGrabAbove = 120;
    static constexpr float kTallItemAbove = 155;

    static constexpr char kMarker[] = "CloseSelected.png";
    static constexpr char kTapSound[] = "tap button.mp3";
    static constexpr char kOpeningVoice[] = "AWW LOOK AT THE DESK IT LOOKS SO DIRTY LET'S CLEAN IT.mp3";

private:
    // Build (Desk_CleanUp_ViewBuild.cpp).
    bool buildTable();
    bool buildStoreRoom();
    void buildSorting();
    bool buildCloseUps();
    void buildTools();
    void buildMarksAndFoam();
    void buildTapGames();
    void buildOverlays();
    eng::RefPtr<eng::Sprite> picture(eng::Node* parent, const std::string& file, eng::Vec2 at, int z);

    // Sequence (Desk_CleanUp_ViewSequence.cpp).
    void tapDesk();
    void openStoreRoom(int tool, float delay, const char* voice, float voiceSeconds, float blinkDelay,
                       bool keepAnchor = false);
    void closeStoreRoom(float delay);
    void chooseTool(int n);
    void toolEntrance(int n);
    void mark(const char* picture, eng::Vec2 at);
    void girlOut();
    void girlBack(float delay, float seconds);
    void showArrow(eng::Vec2 at);
    bool releaseTool();
    void sendHome(eng::Sprite* tool, eng::Vec2 home);
    static int toolOfState(int32_t state);

    // Gloves and bins (Desk_CleanUp_ViewGloves.cpp).
    void gloveBegan();
    void gloveMoved();
    void leftGloveOn();
    void rightGloveOn();
    void handBegan();
    void handMoved();
    void intoBin(int j);
    void sortingDone();
    void handReleased();

    // Tap games (Desk_CleanUp_ViewTapGames.cpp).
    void beeTapped();
    void penTapped();
    void bubbleTapped();
    eng::Vec2 randomPoint(uint32_t spanX, uint32_t spanY);

    // Rubbing tasks (Desk_CleanUp_ViewErasing.cpp).
    void rubBegan();
    void rubMoved(eng::Touch* touch);
    void stopRubSound();
    void stopGlitter();
    void swapCloseUps();
    void canvasMoved(eng::Touch* touch);
    void spongeMoved();
    void showerMoved();
    void towelMoved();
    void rubSound(bool test, const char* file, float gate);
    eng::Rect deskRect() const;

    // Shared small steps (Desk_CleanUp_View.cpp).
    void burstAt(eng::Vec2 at, float delay = 0);
    uint32_t effect(const std::string& file, bool loop = false);
    void touchOffFor(float seconds);
    void hideHandHint();
    void oneWayHint(float delay, eng::Vec2 from, eng::Vec2 to);
    void blinkHint(eng::Vec2 at, float delay);

    // State.
    int32_t state_ = Opening;
    uint32_t effectId_ = 0;
    bool rubGate_ = false;
    bool wrongBinGate_ = false;
    int carried_ = 0;
    int coverage_ = 0;
    std::array<eng::Vec2, 20> homes_{};

    // Scene layer and table layer.
    eng::RefPtr<eng::Sprite> background_;
    eng::RefPtr<eng::Layer> tableLayer_;
    eng::RefPtr<eng::Sprite> deskBottom_, paintedItem_, deskAfterPaint_, deskTop_;
    eng::RefPtr<EraseCanvas> deskCanvas_;
    eng::RefPtr<eng::Sprite> paintBrush_;
    eng::RefPtr<eng::Sprite> smallDrawingTable_, smallDrawingDrawer_, soapDust_;
    std::array<eng::RefPtr<eng::Sprite>, 7> items_{};
    std::array<eng::RefPtr<eng::Sprite>, 3> colourStains_{};
    // 1..3 the small clay stains, 4 the large one.
    std::array<eng::RefPtr<eng::Sprite>, 5> clay_{};
    eng::RefPtr<SkeletonNode> girl_;

    // Store room.
    eng::RefPtr<eng::Layer> storeRoom_;
    std::array<eng::RefPtr<eng::Sprite>, 7> tools_{};
    eng::RefPtr<SkeletonNode> storeGirl_;
    eng::RefPtr<eng::Sprite> speech_;
    std::array<eng::RefPtr<eng::Sprite>, 2> bareHands_{};
    eng::RefPtr<eng::Sprite> plate_;
    std::array<eng::RefPtr<eng::Sprite>, 2> gloves_{};

    // Sorting.
    std::array<eng::RefPtr<eng::Sprite>, 4> bins_{};
    eng::RefPtr<eng::Sprite> glovedHand_, grabSpot_;
    std::array<eng::RefPtr<eng::Sprite>, 4> mouths_{};
    std::array<eng::RefPtr<SkeletonNode>, 7> bees_;

    // Close-ups and the rubbing tools.
    eng::RefPtr<eng::Layer> tableZoom_, drawerZoom_;
    eng::RefPtr<eng::Sprite> drawingTable_, drawingDrawer_;
    std::array<eng::RefPtr<eng::Sprite>, 4> clayTable_{}, clayDrawer_{};
    eng::RefPtr<EraseCanvas> tableCanvas_, drawerCanvas_;
    eng::RefPtr<eng::Sprite> scoopBrush_;
    eng::RefPtr<eng::Sprite> shovel_, eraser_, sponge_, shower_, towel_, paintTool_;
    eng::RefPtr<eng::ParticleSystem> glitter_;
    eng::RefPtr<CoverageMarks> marks_;
    std::array<eng::RefPtr<eng::Sprite>, 29> foam_{}, drops_{};
    eng::RefPtr<eng::Sprite> wetArea_;
    std::array<eng::RefPtr<eng::ParticleSystem>, 2> sprays_;
    eng::RefPtr<eng::ParticleSystem> spongeFoam_;

    // Tap games.
    std::array<eng::RefPtr<eng::Sprite>, 6> pens_{};
    std::array<eng::RefPtr<eng::Sprite>, 9> floaters_{};

    // Overlays.
    eng::RefPtr<HintAnimation> hints_;
    eng::RefPtr<eng::Sprite> arrow_;
};
