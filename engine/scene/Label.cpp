/*
 * Turns a string and a text style into a texture and queues it as one quad. Setters change the
 * style and set dirty_, and refresh() renders when that flag is set. Text, font size, dimension
 * and outline setters refresh at once, so the content size is current when they return; alignment
 * and fill colour wait for the next refresh(), in draw() at the latest.
 */
#include "engine/scene/Label.h"

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/DrawList.h"
#include "engine/text/TextRenderer.h"

namespace eng {

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& font, float size, Size dimensions,
                                   TextHAlign h, TextVAlign v) {
    auto l = make<Label>();
    l->text_ = text;
    l->font_ = font;
    std::string path = Director::get().files().fullPathForName(font);
    // A font the search path does not find is passed on under the name it was given.
    l->style_.fontPath = path.empty() ? font : path;
    l->style_.fontSize = size;
    l->style_.dimensions = dimensions;
    l->style_.hAlign = h;
    l->style_.vAlign = v;
    // dirty_ starts out true, so this first call renders and sets the content size.
    l->refresh();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    dirty_ = true;
    refresh();
}

void Label::setFontSize(float size) {
    if (size == style_.fontSize) return;
    style_.fontSize = size;
    dirty_ = true;
    refresh();
}

void Label::setDimensions(Size d) {
    style_.dimensions = d;
    dirty_ = true;
    refresh();
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    style_.hAlign = h;
    style_.vAlign = v;
    dirty_ = true;
}

void Label::setTextColor(Color3B fill) {
    style_.fillColor = fill;
    dirty_ = true;
}

void Label::enableOutline(Color4B color, float width) {
    style_.outlineColor = color;
    style_.outlineWidth = width;
    dirty_ = true;
    refresh();
}

void Label::disableOutline() {
    style_.outlineWidth = 0;
    dirty_ = true;
    refresh();
}

float Label::getRenderedWidth() { return Director::get().textRenderer().measureWidth(style_, text_); }

void Label::refresh() {
    if (!dirty_) return;
    // Cleared before rendering, so text that yields an empty picture is not rendered again on
    // every draw.
    dirty_ = false;
    Image img;
    Director::get().textRenderer().render(style_, text_, img);
    setContentSize(Size(float(img.width), float(img.height)));
    // An empty picture becomes a null texture, which draw() skips.
    texture_ = img.empty() ? nullptr : make<Texture>("label:" + text_, std::move(img));
}

void Label::draw(DrawList& out, const AffineTransform& toTarget) {
    refresh();
    if (!texture_) return;
    DrawQuad q;
    q.texture = texture_.get();
    q.rect = Rect(0, 0, float(texture_->width()), float(texture_->height()));
    q.transform = toTarget;
    q.opacity = getOpacity();
    q.color = getColor();
    out.addQuad(q);
}

}  // namespace eng
