#pragma once
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/text/TextStyle.h"

namespace eng {

// TrueType text. The picture is rendered again only when the text or the style changed.
class Label : public Node {
public:
    Label();
    // `font` is an asset name ("fonts/cars.ttf") or a path. A zero dimension fits the text.
    [[nodiscard]] static RefPtr<Label> createWithTTF(const std::string& text, const std::string& font, float size,
                                       Size dimensions = {0, 0}, TextHAlign h = TextHAlign::Center,
                                       TextVAlign v = TextVAlign::Center);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float size);
    float getFontSize() const { return style_.fontSize; }
    void setDimensions(Size d);
    Size getDimensions() const { return style_.dimensions; }
    void setAlignment(TextHAlign h, TextVAlign v);
    void setTextColor(Color3B fill);
    Color3B getTextColor() const { return style_.fillColor; }
    void enableOutline(Color4B color, float width);
    void disableOutline();
    // Width of the text as drawn, in points (the widest line).
    float getRenderedWidth();
    const TextStyle& style() const { return style_; }

    void draw(DrawList& out, const AffineTransform& toTarget) override;
    // Renders now if anything changed (content size follows the picture).
    void refresh();

private:
    std::string text_;
    std::string font_;
    TextStyle style_;
    RefPtr<Texture> texture_;
    bool dirty_ = true;
};

}  // namespace eng
