// The Kitchen's first four scenes in the generated pack: every name they ask for, the boy's
// animations, and the sizes their hit tests depend on (a step the child cannot finish, or one
// that finishes by itself, is a fault of the pack, not of the scene).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/generator/AssetCheck.h"
#include "assets/generator/Files.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonData.h"

namespace {

const std::string kPack = PW_ASSETS;

struct Size2 {
    float w = 0, h = 0;
};

Size2 pictureSize(const std::string& name) {
    eng::Image img;
    EXPECT_TRUE(eng::loadPng(kPack + "/" + name, img)) << name;
    return {float(img.width), float(img.height)};
}

// A box by its centre and size, inclusive edges, as the scenes' tests see a sprite.
struct Box {
    float x, y, w, h;
    bool contains(float px, float py) const {
        return px >= x - w / 2 && px <= x + w / 2 && py >= y - h / 2 && py <= y + h / 2;
    }
    bool meets(const Box& o) const {
        return !(x + w / 2 < o.x - o.w / 2 || o.x + o.w / 2 < x - w / 2 || y + h / 2 < o.y - o.h / 2 ||
                 o.y + o.h / 2 < y - h / 2);
    }
};

Box boxOf(const std::string& picture, float x, float y, float sx = 1, float sy = 1) {
    const Size2 s = pictureSize(picture);
    return {x, y, s.w * sx, s.h * sy};
}

std::vector<std::string> family(const std::string& prefix, int from, int to, const std::string& suffix) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i) + suffix);
    return out;
}

const float kCheckPoints[18][2] = {{405, 250}, {428, 208}, {479, 172}, {464, 253}, {498, 201}, {529, 253},
                                   {561, 197}, {592, 252}, {616, 199}, {683, 289}, {699, 247}, {759, 212},
                                   {752, 289}, {783, 234}, {812, 295}, {833, 237}, {866, 288}, {898, 240}};

}  // namespace

TEST(KitchenAssets, PackHoldsEveryNameTheFirstFourScenesAsk) {
    std::vector<std::string> names = {
        // toaster
        "toastView_Background.png", "toastView_Background-iphone.png", "toastView_table.png",
        "toastView_table-iphone.png", "toastView_Plate.png", "toastView_breadSlice.png", "toastView_Toaster.png",
        "toastView_Bread.png", "toastView_Toaster Front.png", "toastView_PowerbtnBack.png", "toastView_Powerbtn.png",
        "toastView_teasetPipe.png", "toastView_toaster_pressBtn.png", "Eye_Object-1.png", "Eye_Object-2.png",
        "Eye_blink1.png", "Eye_blink2.png", "Eye_blink3.png", "Common_Indication_Hand.png", "arrow1.png",
        "Background.png", "Background-iphone.png", "zoom_table.png", "Zoom_Tablei5_.png", "Bread.png", "Boy_1.json",
        "Boy_1.atlas", "IT'S SCHOOL TIME CAN WE HELP HIM CARRY HIS LUNCH BOX.mp3", "tap button.mp3",
        "PUT THE BREAD IN THE TOASTER .mp3", "Toaster Switch.mp3", "Toaster Red Button.mp3",
        "Toaster Handle down.mp3", "Toaster sound.mp3", "LEAVE IT FOR SOMETIME .mp3", "put sound.mp3",
        "SWITCH IT ON .mp3", "STOP THE TOASTER NOW .mp3", "Toaster Ready Alarm.mp3", "HAPPY.mp3", "SMILE.mp3",
        "SAD.mp3",
        // bread collect
        "KV_BC_Background.png", "KV_BC_Background-iphone.png", "KV_BC_Table.png", "KV_BC_Table-iphone.png",
        "KV_BC_Plate.png", "KV_BC_Bread_plate.png", "KV_BC_Platehidden.png", "KV_BC_Bread.png", "IT'S FUN TIME .mp3",
        "YUMMY .mp3", "DELICIOUS .mp3", "HMM WOW .mp3", "WONDERFUL '.mp3", "THAT LOOKS TASTY .mp3",
        // butter
        "KV_Butter_Bread-Plate.png", "KV_Butter_Bread.png", "KV_Butter-on-Bread.png", "KV_Butter-Plate.png",
        "KV_Butter_Whole-Butter.png", "KV_Butter_Butter-Cut.png", "KV_Butter_knife.png", "KV_Butter-on-knife.png",
        "DC_MainBrush.png", "CloseSelected.png", "APPLY BUTTER ON THE SLICES .mp3", "spoon scoop in butter.mp3",
        "THAT'S RIGHT .mp3", "Butter Spread.mp3",
        // fruit
        "KV_FN_Background.png", "KV_FN_Background-iphone.png", "KV_FN_Table.png", "KV_FN_Table-iphone.png",
        "KV_FN_Effect.png", "Cut_Particle.plist", "NOW LET'S CUT SOME FRUITS .mp3", "Food Cutting.mp3",
    };
    for (auto f : {family("Zoom_toster_Object-", 1, 8, ".png"), family("Smok_Object-", 1, 4, ".png"),
                   family("KV_FN_Object", 1, 6, ".png"), family("KV_FN_Object", 1, 6, "_1.png"),
                   family("KV_FN_Object", 1, 6, "_2.png")})
        names.insert(names.end(), f.begin(), f.end());
    for (const std::string& name : names) {
        std::string bytes;
        EXPECT_TRUE(pw::assets::readFile(kPack + "/" + name, bytes) && !bytes.empty()) << "missing: '" << name << "'";
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
            eng::Image img;
            EXPECT_TRUE(eng::loadPng(kPack + "/" + name, img)) << "not a picture: '" << name << "'";
        }
    }
}

TEST(KitchenAssets, TheBoyHasEveryExpression) {
    auto data = pw::assets::loadPackSkeleton(kPack, "Boy_1");
    ASSERT_TRUE(data);
    for (const char* a : {"Idle_Eb", "Happy_Left_Cross_Down", "Happy_Right_Cross_Down", "Idle_Left_Cross_Up",
                          "Idle_Right_Cross_Down", "Sad", "Idle_Up"}) {
        ASSERT_TRUE(data->findAnimation(a)) << a;
        EXPECT_GT(data->animationDuration(a), 0.0f) << a;
    }
}

TEST(KitchenAssets, EachBreadIsPickedAloneAndEachSlotLiesOnTheToastersTop) {
    const Box bread1 = boxOf("toastView_breadSlice.png", 702, 183);
    const Box bread2 = boxOf("toastView_breadSlice.png", 882, 183);
    // A finger on one bread is never on the other.
    EXPECT_FALSE(bread1.meets(bread2));
    const Box toaster = boxOf("toastView_Toaster.png", 271, 214);
    for (auto slot : {std::pair{320.0f, 375.0f}, std::pair{217.0f, 378.0f}})
        EXPECT_TRUE(toaster.contains(slot.first, slot.second - 20)) << slot.first;
    // Carried with its centre on a slot, a bread's box holds that slot and not the other one.
    const Box onSlot1 = boxOf("toastView_breadSlice.png", 320, 375);
    EXPECT_FALSE(onSlot1.contains(217 - 80, 378)) << "too wide for the slots to be told apart";
}

TEST(KitchenAssets, ControlsAreHitWhereThePulsingHandsPoint) {
    // The hand's fingertip lies 50 points left of its centre.
    const Box switchBox = boxOf("Zoom_toster_Object-5.png", 470.008881f, 373.977203f);
    const Box turned{switchBox.x, switchBox.y, switchBox.h, switchBox.w};  // at 90 degrees
    const Box redButton = boxOf("Zoom_toster_Object-7.png", 463.037354f, 579.636475f);
    const Box lever = boxOf("Zoom_toster_Object-8.png", 866.411682f, 454.768829f);
    EXPECT_TRUE(turned.meets({549.937927f - 50, 299.044952f, 60, 60}));
    EXPECT_TRUE(redButton.meets({513.945557f - 50, 529.671936f, 60, 60}));
    EXPECT_TRUE(lever.meets({927.371765f - 50, 409.859406f, 60, 60}));
    // The switch and the red button share the close-up: a finger on one is not on the other.
    EXPECT_FALSE(turned.meets(redButton));
}

TEST(KitchenAssets, TheCatchBoxCatchesASliceUnderThePlateOnly) {
    const Size2 slice = pictureSize("KV_BC_Bread.png");
    const Box box = boxOf("KV_BC_Platehidden.png", 538, 200, 0.8f, 0.8f);
    // A slice falling straight over the plate's centre meets the box whatever its turn ...
    EXPECT_TRUE(box.meets({538, 200, slice.w, slice.h}));
    // ... but one over the far end of the fall range (100 or 720) with the plate at the other
    // end does not: the plate has to be moved.
    EXPECT_FALSE(Box({100, 200, 0, 0}).meets({720 - box.w / 2 - slice.w, 200, 1, 1}));
    EXPECT_LT(box.w + slice.w * 1.42f, 620.0f);
    // The plate can be grabbed where it is drawn: its picture holds its catch box's centre.
    EXPECT_TRUE(boxOf("KV_BC_Plate.png", 538, 184, 0.85f, 1).contains(538, 200));
}

TEST(KitchenAssets, EveryButterCheckPointLiesOnASliceAndIsMetByTheBrushOverIt) {
    const Box slice1 = boxOf("KV_Butter_Bread.png", 530, 202, 0.85f, 1);
    const Box slice2 = boxOf("KV_Butter_Bread.png", 809, 239, 0.85f, 1);
    const Box butter1 = boxOf("KV_Butter-on-Bread.png", 527, 215, 0.85f, 1);
    const Box butter2 = boxOf("KV_Butter-on-Bread.png", 812, 255, 0.85f, 1);
    const Size2 brush = pictureSize("DC_MainBrush.png");
    const Size2 mark = pictureSize("CloseSelected.png");
    for (const auto& p : kCheckPoints) {
        const bool onSlice = slice1.contains(p[0], p[1]) || slice2.contains(p[0], p[1]);
        const bool onButter = butter1.contains(p[0], p[1]) || butter2.contains(p[0], p[1]);
        EXPECT_TRUE(onSlice && onButter) << p[0] << ", " << p[1];
        // The brush (3 x) centred on the point meets the point's mark and some slice, so the
        // spread sound plays there too.
        const Box b{p[0], p[1], brush.w * 3, brush.h * 3};
        EXPECT_TRUE(b.meets({p[0], p[1], mark.w, mark.h}));
        EXPECT_TRUE(b.meets(slice1) || b.meets(slice2));
        // The finger 210 above the brush is still on the screen.
        EXPECT_LE(p[1] + 210, 768);
    }
}

TEST(KitchenAssets, TheKnifeTipMeetsTheScoopPointWhenPutOnTheButter) {
    const Size2 knifeButter = pictureSize("KV_Butter-on-knife.png");
    const Box butter = boxOf("KV_Butter_Whole-Butter.png", 180, 391, 0.85f, 1);
    // Upright (turned -90), the butter on the knife rides 215 below the finger: with the knife's
    // tip put on the butter block, the finger 215 above the scoop point, its box holds it.
    const Box onKnife{248, 423, knifeButter.h, knifeButter.w};
    EXPECT_TRUE(onKnife.contains(248, 423));
    EXPECT_TRUE(onKnife.meets(butter));
    // Some slack: a finger 20 points off still scoops.
    EXPECT_TRUE(Box({248 + 20, 423 + 20, knifeButter.h, knifeButter.w}).contains(248, 423));
    // The knife at rest is grabbed on its own picture, away from the butter and the slices'
    // check points.
    const Box knife = boxOf("KV_Butter_knife.png", 669, 427);
    EXPECT_FALSE(knife.meets(butter));
    for (const auto& p : kCheckPoints) EXPECT_FALSE(knife.contains(p[0], p[1]));
}
