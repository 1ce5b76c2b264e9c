/*
 * Keeps a fixed pool of invisible sprites that record which spots a moving box has touched. create
 * makes them all, place or use decides how many from the front are in use, and countFirst tests
 * those against a box. A mark's opacity serves as its state, which rules can require and change.
 */
#include "game/toolkit/CoverageMarks.h"

#include "engine/base/Log.h"
#include "game/toolkit/Layout.h"

eng::RefPtr<CoverageMarks> CoverageMarks::create(eng::Node* parent, int z, const std::string& picture, float scale,
                                                 size_t count) {
    if (!parent) {
        eng::log::error("CoverageMarks \"" + picture + "\": no parent");
        return nullptr;
    }
    eng::RefPtr<CoverageMarks> holder = eng::make<CoverageMarks>();
    holder->marks_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        eng::RefPtr<eng::Sprite> m = eng::Sprite::create(picture);
        m->setScale(scale);
        m->setPosition(kPark);
        // Hidden marks still have a bounding box and an opacity, which is all the counting needs.
        m->setVisible(false);
        holder->addChild(m.get());
        holder->marks_.push_back(m);
    }
    parent->addChild(holder.get(), z);
    return holder;
}

void CoverageMarks::place(const std::vector<eng::Vec2>& designPoints) {
    if (designPoints.size() > marks_.size())
        eng::log::error("CoverageMarks: " + std::to_string(designPoints.size()) + " points for " +
                        std::to_string(marks_.size()) + " marks; the rest left out");
    // With 2 points and 3 marks, two are in use and the third is parked; with 5 points, only the
    // first 3 are placed.
    inUse_ = std::min(designPoints.size(), marks_.size());
    for (size_t i = 0; i < marks_.size(); ++i)
        marks_[i]->setPosition(i < inUse_ ? layout::point(designPoints[i].x, designPoints[i].y) : kPark);
}

// Only the count changes here; the marks stay where they are.
void CoverageMarks::use(size_t count) { inUse_ = std::min(count, marks_.size()); }

// At most one mark is counted per call, the lowest index that fits, and its index is returned, or
// -1 for none. A rule that needs 255 and sets 0 counts a mark once until its opacity is reset.
int CoverageMarks::countFirst(const eng::Rect& box, const Rule& rule) {
    for (size_t i = 0; i < inUse_; ++i) {
        eng::Sprite* m = marks_[i].get();
        if (rule.needs && m->getOpacity() != *rule.needs) continue;
        if (!m->getBoundingBox().intersectsRect(box)) continue;
        ++counted_;
        if (rule.becomes) m->setOpacity(*rule.becomes);
        if (rule.park) m->setPosition(kPark);
        return static_cast<int>(i);
    }
    return -1;
}

bool CoverageMarks::allAt(uint8_t opacity) const {
    // With no marks in use the loop would find no mismatch and report true, so this case is
    // answered first.
    if (inUse_ == 0) return false;
    for (size_t i = 0; i < inUse_; ++i)
        if (marks_[i]->getOpacity() != opacity) return false;
    return true;
}

void CoverageMarks::setOpacityAll(uint8_t opacity) {
    // This covers the whole pool, including marks not in use.
    for (auto& m : marks_) m->setOpacity(opacity);
}
