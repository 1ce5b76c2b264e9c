#pragma once
// The popup that announces an earned sticker over the level scene: turning rays behind a big
// star, the words "LEVEL UP", a collect button that opens the sticker book and a close button.
// While it is open Reward_On is true, which keeps the level scene's back key from leaving.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/shell/Globals.h"
#include "game/toolkit/FlagGuard.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Label;
class Menu;
class MenuItemImage;
class Sprite;
class Touch;
}  // namespace eng

class Reward_screen : public SceneFrame {
public:
    // Clears Reward_On when this popup set it and it is still set: a popup that goes away
    // with its scene (the scene replaced while it is open) must not leave every level
    // scene's back key dead.
    ~Reward_screen() override;

    [[nodiscard]] static eng::RefPtr<Reward_screen> create();
    bool init() override;

    // By the pressed button's tag: kCollectTag opens the sticker book, kCloseTag closes.
    void menu_Action(int tag);
    // The full-screen cover's action: it is only there to take the touches.
    void balnk_method() {}

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    // The pieces tests and the panel look at.
    eng::MenuItemImage* coverButton() const { return cover_.get(); }
    eng::MenuItemImage* collectButton() const { return collect_.get(); }
    eng::MenuItemImage* closeButton() const { return close_.get(); }
    eng::Sprite* rays() const { return rays_.get(); }
    eng::Sprite* star() const { return star_.get(); }
    eng::Label* caption() const { return caption_.get(); }
    eng::Label* title() const { return title_.get(); }

    static constexpr int kCollectTag = 101;
    static constexpr int kCloseTag = 103;
    static constexpr int kButtonZ = 504;
    static constexpr char kCoverPicture[] = "Whitebgipad.png";
    static constexpr char kRaysPicture[] = "Rays.png";
    static constexpr char kStarPicture[] = "reward_Star.png";
    static constexpr char kCollectPicture[] = "Collect_Button.png";
    static constexpr char kClosePicture[] = "setting_close.png";
    static constexpr char kFont[] = "fonts/cars.ttf";
    static constexpr char kCaptionKey[] = "COLLECT REWARD";
    static constexpr char kTitleKey[] = "LEVEL UP";
    static constexpr char kButtonSound[] = "other button.mp3";
    static constexpr eng::Vec2 kCoverPlace{512, 384};
    static constexpr eng::Vec2 kRaysPlace{511.027222f, 426.882843f};
    static constexpr eng::Vec2 kStarPlace{500.002533f, 424.856232f};
    static constexpr eng::Vec2 kCollectPlace{512.972778f, 156.291321f};
    static constexpr eng::Vec2 kClosePlace{984.116516f, 725.360352f};
    static constexpr eng::Vec2 kTitlePlace{516.863831f, 637.487f};
    static constexpr float kCaptionSize = 40;
    static constexpr eng::Size kCaptionBox{180, 300};
    static constexpr eng::Size kCaptionFit{200, 200};
    static constexpr float kTitleSize = 120;
    static constexpr eng::Size kTitleFit{450, 300};
    static constexpr int kEnglish = 13;
    static constexpr float kRaysTurn = 360;
    static constexpr float kRaysTurnSeconds = 5;

private:
    void addCover();
    void addRaysAndStar();
    void addButtons();
    void addTitle();
    // Clears Reward_On and takes the popup off its parent; the popup may be destroyed by it.
    void dismiss();

    eng::RefPtr<eng::MenuItemImage> cover_, collect_, close_;
    eng::RefPtr<eng::Sprite> rays_, star_;
    eng::RefPtr<eng::Label> caption_, title_;
    // Reward_On, from the build until the popup is dismissed or goes.
    FlagGuard rewardOn_{Reward_On, "Reward_On"};
};
