#pragma once
// The nodes and the state of the Hospital dress-up, shared by its two source files, and the
// fixed tables of its categories.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/levels/hospital/HospitalDressup.h"
#include "game/toolkit/PagedColumn.h"
#include "game/toolkit/skeleton/SkeletonNode.h"
#include "game/toolkit/skeleton/SkeletonSprite.h"

namespace dressup {

// A numbered picture's name ("%d" = n).
inline std::string numbered(const char* pattern, int n) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// The endless pulse of the tab and the item the child picked.
inline eng::RefPtr<eng::Action> pulse() {
    return eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(0.5f, 0.9f).get(), eng::ScaleTo::create(0.5f, 1.0f).get()}).get());
}

// Everything that differs between the four categories (index 0 = category 1).
struct CategoryTable {
    const char* thumbnail;   // "%d" = item number
    int items;
    std::array<eng::Vec2, 4> places;  // in the column's own coordinates; n and n + 4 share one
    const char* worn;        // the worn piece's picture for item %d
    const char* takenOff;    // the girl without that piece
    const char* sound;       // when the piece goes on
};

inline const std::array<CategoryTable, HospitalDressup::kCategories>& categories() {
    static const std::array<CategoryTable, HospitalDressup::kCategories> table{{
        {"Tumb_Lolipop%d.png", 8,
         {{{98.418335f, 564.632690f}, {98.445557f, 428.850525f}, {98.526001f, 294.122223f}, {99.553223f, 159.312851f}}},
         "Use_lolipop%d.png", "Use_lolipop_Default.png", "Sparkle lollipop.mp3"},
        {"Tumb_skate%d.png", 4,
         {{{98.418335f, 564.632690f}, {98.445557f, 428.850525f}, {98.526001f, 294.122223f}, {99.553223f, 159.312851f}}},
         "use_sckate%d.png", "use_sckateDefualt.png", "Sparkle Skat board.mp3"},
        {"Tumb_cap%d.png", 8,
         {{{95.418335f, 564.632690f}, {95.445557f, 428.850525f}, {95.526001f, 294.122223f}, {95.553223f, 159.312851f}}},
         "use_Cap%d.png", "use_CapDefualt.png", "Sparkle Cap.mp3"},
        {"Thumb_dress%d.png", 8,
         {{{94.418335f, 568.632690f}, {94.445557f, 432.850525f}, {94.526001f, 298.122223f}, {94.553223f, 163.312851f}}},
         "use_dress%d.png", "use_dress_Dfault.png", "Sparkle Dress.mp3"},
    }};
    return table;
}

// The category tabs, in the category panel's own coordinates.
inline constexpr std::array<eng::Vec2, 4> kTabPlaces{{
    {101.654213f, 562.583923f}, {93.709946f, 426.882843f}, {98.735909f, 295.072845f}, {94.682709f, 160.344528f}}};

inline constexpr char kTapSound[] = "tap button.mp3";
inline constexpr char kPanelPicture[] = "Left_Panel.png";
inline constexpr char kIdle[] = "Idle_Eb";

}  // namespace dressup

struct HospitalDressup::Pieces {
    eng::RefPtr<eng::Layer> layer;  // the dress-up layer
    eng::RefPtr<SkeletonNode> girl;
    eng::RefPtr<eng::Sprite> characterShadow, skateShadow, wornSkate, body, wornDress, heldLollipop, legBandage,
        camera;
    eng::RefPtr<SkeletonSprite> wornCap;  // null when its picture is missing

    eng::RefPtr<eng::Sprite> categoryPanel;
    std::array<eng::RefPtr<eng::Sprite>, kCategories> tabs;
    std::array<eng::RefPtr<eng::Sprite>, kCategories> columns;
    std::array<std::vector<eng::RefPtr<eng::Sprite>>, kCategories> items;
    // The page buttons and the page of the column shown; it pages the shown category's items.
    eng::RefPtr<PagedColumn> pages;
    std::array<eng::RefPtr<eng::Sprite>, kCategories> flying;

    bool built = false;  // every piece below exists (the cap may still be null)

    // Browsing.
    int shown = 1;
    // Per category.
    std::array<int, kCategories> chosen{1, 1, 1, 1};
    std::array<int, kCategories> lastPutOn{1, 1, 1, 1};
    std::array<bool, kCategories> putOn{true, true, true, true};
    std::array<bool, kCategories> counted{false, false, false, false};
    int countedCategories = 0;

    // The finger of the last touch begin, in the scene layer's coordinates.
    eng::Vec2 finger;
    // The eye bones' positions at the last touch begin, in skeleton coordinates.
    eng::Vec2 leftEye, rightEye;
    eng::Vec2 leftOffset, rightOffset;

    eng::Sprite* worn(int category) const {
        switch (category) {
            case Lollipops: return heldLollipop.get();
            case Skateboards: return wornSkate.get();
            case Caps: return wornCap.get();
            case Dresses: return wornDress.get();
            default: return nullptr;
        }
    }
};
