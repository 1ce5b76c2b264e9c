#pragma once
#include <string>

// The library's one door to the host app: each operation calls one static host method and
// returns nothing. A host method that cannot be found makes the operation do nothing.
class demoClass {
public:
    static void VEXOPromotion_ShowMoreButton();
    static void VEXOPromotion_HideMoreButton();
    static void VEXOPromotion_ShowHomeScreenPopup(bool shown);
    static void My_LanguageCodeIs(int id);
    static void setMultiTouchOn(bool on);
    static void ShowFullScreenAd();
    static void Open_Share_Sheet();
    static void saveToGallry(const std::string& fileName);
    // The main screen's back key hands the decision to quit to the host this way.
    static void getInstance();

    // Squeezes the running scene vertically to ScalePixels percent, keeping its top edge,
    // so that the host's banner at the bottom does not cover it.
    static void ScaleMyView_Global();

    // The tag of the squeeze action on the running scene.
    static constexpr int kScaleActionTag = 0x5CA1E;
};
