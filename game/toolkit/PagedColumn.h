#pragma once
// A column of items shown a page at a time, with an up and a down button. A button with no
// page beyond it rests at opacity 150 and ignores touches; the other stands at 255.
//
// How a scene uses it:
//   PagedColumn::Options o;  o.upAt = ...; o.downAt = ...; o.buttonScale = LayoutScale();
//   o.shownScale = {0.85f * POSX(), POSY()};             // what a shown item is scaled to
//   auto column = PagedColumn::create(o);
//   layer->addChild(column);                             // at the layer's origin: it shares its space
//   column->setItems(buttons);                           // the scene made and placed them; page 1
//   ... touch begin:  if (column->touchBegan(touchPoint_)) return;   // a page button took it
// The scene creates and places the items wherever they belong (on the layer, inside a panel
// sprite); the column only scales them in and out, a page at a time. The two buttons are the
// column's children. pageUp() / pageDown() are the scenes' Main_Up_Action / Main_Down_Action.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}

class PagedColumn : public eng::Node {
public:
    struct Options {
        int perPage = 4;
        // The buttons, placed, and the scale they stand at.
        std::string upPicture = "Panel_Up_btn.png";
        std::string downPicture = "Panel_Down_btn.png";
        eng::Vec2 upAt, downAt;
        float buttonScale = 1;
        // A pressed button shrinks to 0.9 of its scale and back (0.2 s each way).
        bool pressPulse = true;
        std::string pressSound = "other button.mp3";
        // Items of the page shown, and the others.
        eng::Vec2 shownScale{1, 1};
        eng::Vec2 hiddenScale{0, 0};
        // When above 0, a turned page's items grow to their shown scale over this time
        // instead of showing at once.
        float revealTime = 0;
    };

    static eng::RefPtr<PagedColumn> create(const Options& options);
    bool init(const Options& options);

    // The items to page through, in order; shows the first page at once.
    void setItems(std::vector<eng::RefPtr<eng::Node>> items);
    template <class T>
    void setItems(const std::vector<eng::RefPtr<T>>& items) {
        setItems(std::vector<eng::RefPtr<eng::Node>>(items.begin(), items.end()));
    }
    // Puts a list that is not the column's own in its first-page state (items the scene keeps
    // for later, such as another category's column).
    template <class T>
    void arrange(const std::vector<eng::RefPtr<T>>& items) const {
        for (size_t i = 0; i < items.size(); ++i) place(items[i].get(), static_cast<int>(i) < options_.perPage);
    }

    // Touch begin: the up button, then the down button. A button answers while the finger is on
    // it, it runs no action, its opacity is above 150 and it is visible: it pulses, plays the
    // press sound and turns the page. True when one answered. `finger` is in the column's space.
    bool touchBegan(eng::Vec2 finger);
    void pageUp();
    void pageDown();
    // Shows page 1..pageCount(); out of range is clamped.
    void showPage(int page);

    int page() const { return page_; }
    int pageCount() const;
    const std::vector<eng::RefPtr<eng::Node>>& items() const { return items_; }
    eng::Sprite* upButton() const { return up_.get(); }
    eng::Sprite* downButton() const { return down_.get(); }
    // The share hides the buttons and shows them again.
    void setButtonsVisible(bool visible);

    static constexpr uint8_t kRestOpacity = 150;
    static constexpr uint8_t kActiveOpacity = 255;

private:
    bool answers(const eng::Sprite* button, eng::Vec2 finger) const;
    void press(eng::Sprite* button);
    void place(eng::Node* item, bool shown) const;
    void turnTo(int page, bool animate);

    Options options_;
    std::vector<eng::RefPtr<eng::Node>> items_;
    eng::RefPtr<eng::Sprite> up_, down_;
    int page_ = 1;
};
