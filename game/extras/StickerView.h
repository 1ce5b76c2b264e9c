#pragma once
// The sticker book: earned stickers in colour, draggable, their places stored.
#include <vector>

#include "engine/base/Ref.h"
#include "game/toolkit/SceneFrame.h"

namespace eng {
class Scene;
class Touch;
}  // namespace eng

class StickerView : public SceneFrame {
public:
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<StickerView> create();
    bool init() override;

    void Random_Expression();
    void Prev();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;
};
