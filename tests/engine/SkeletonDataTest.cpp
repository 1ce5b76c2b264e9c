/*
 * Feeds skeleton JSON and atlas text to the loaders and checks the resulting data, or the null
 * result and log lines when the input is bad. Some tests read the chain files from disk, while
 * others build small texts in place and load them through loadText. A PageServer supplies the page
 * textures and records the paths asked for, and a LogRecorder has to exist before the load whose
 * messages it is to count.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "tests/engine/SkeletonTestKit.h"

using namespace eng;
using namespace skeleton_test;

namespace {
const std::string kDir = std::string(PW_TEST_DATA) + "/skeleton/";

// A minimal valid skeleton, with one placeholder per test to break it.
std::string skeletonWith(const std::string& bones, const std::string& slots, const std::string& skins,
                         const std::string& animations) {
    // The arguments are pasted in unescaped: bones and slots as list elements, skins and
    // animations as object members. A malformed fragment therefore makes the whole text malformed.
    return "{\"bones\": [" + bones + "], \"slots\": [" + slots + "], \"skins\": {\"default\": {" + skins +
           "}}, \"animations\": {" + animations + "}}";
}
// These four fragments fit together: slot s hangs on bone b and shows a, which the skin maps to
// the region square. A test can swap one of them and know that the others cause no error of their
// own.
const std::string kBones = R"({"name": "root"}, {"name": "b", "parent": "root"})";
const std::string kSlots = R"({"name": "s", "bone": "b", "attachment": "a"})";
const std::string kSkins = R"("s": {"a": {"name": "square", "width": 10, "height": 10}})";
const std::string kAnims = R"("spin": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}})";
}  // namespace

TEST(SkeletonData, LoadsFilesAndAsksForThePageBesideTheAtlas) {
    PageServer pages;
    auto data = SkeletonData::load(kDir + "chain.json", kDir + "chain.atlas", 1, pages.loader());
    ASSERT_TRUE(data);
    ASSERT_EQ(pages.asked.size(), 1u);
    EXPECT_EQ(pages.asked[0], kDir + "chain.png");

    ASSERT_EQ(data->bones().size(), 3u);
    EXPECT_EQ(data->bones()[2].name, "hand");
    // Bones refer to their parents by index into the same list, so hand hangs on the bone at index
    // 1.
    EXPECT_EQ(data->bones()[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones()[2].scaleX, 0.5f);
    ASSERT_EQ(data->slots().size(), 2u);
    const SlotData& palm = data->slots()[1];
    EXPECT_EQ(palm.bone, 2);
    EXPECT_EQ(palm.attachmentName, "palm");
    EXPECT_FLOAT_EQ(palm.color.r, 1);
    // Colour channels are bytes divided by 255, so 128 gives about 0.502 and 192 about 0.753.
    EXPECT_NEAR(palm.color.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(palm.color.b, 0);
    EXPECT_NEAR(palm.color.a, 192 / 255.0f, 1e-6);
    // "path" and "name" pick the region; the skin keys stay the attachment names.
    ASSERT_TRUE(data->attachment(1, "palm"));
    EXPECT_EQ(data->attachment(1, "palm")->name(), "palm");
    EXPECT_TRUE(data->attachment(1, "fist"));
    // Attachments are looked up by slot index and name together, so a name that exists under slot
    // 1 is still absent from slot 0.
    EXPECT_FALSE(data->attachment(0, "fist"));
    EXPECT_EQ(data->attachment(1, "palm")->texture(), pages.served[0].get());
}

TEST(SkeletonData, AnimationsKeepFileOrderAndDurationsComeFromTheLastKey) {
    PageServer pages;
    auto data = SkeletonData::load(kDir + "chain.json", kDir + "chain.atlas", 1, pages.loader());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->animationNames(), (std::vector<std::string>{"wave", "idle", "clench"}));
    EXPECT_EQ(data->firstAnimationName(), "wave");
    EXPECT_FLOAT_EQ(data->animationDuration("wave"), 0.5f);
    EXPECT_FLOAT_EQ(data->animationDuration("idle"), 2.0f);
    EXPECT_FLOAT_EQ(data->animationDuration("clench"), 0.25f);
    // A name that matches no animation gives a duration of 0, not an error.
    EXPECT_FLOAT_EQ(data->animationDuration("Wave"), 0.0f);  // names are case-sensitive
    EXPECT_FLOAT_EQ(data->animationDuration(""), 0.0f);

    // Many names out of alphabetical order, to be sure no sorted map sits in between.
    std::string anims;
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i) {
        // Stepping back 7 letters at a time, wrapping after 26, gives z0, s1, l2, e3, x4 and so
        // on, an order that neither ascending nor descending sorting would produce.
        std::string name = std::string(1, static_cast<char>('z' - (i * 7) % 26)) + std::to_string(i);
        expected.push_back(name);
        // The comma goes before each entry except the first, because JSON allows no trailing
        // comma.
        anims += (i ? ", \"" : "\"") + name + "\": {}";
    }
    auto many = loadText(skeletonWith(kBones, kSlots, kSkins, anims), pages);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->animationNames(), expected);
    EXPECT_EQ(many->firstAnimationName(), expected[0]);
    EXPECT_FLOAT_EQ(many->animationDuration(expected[3]), 0.0f);  // no keys at all

    // Slots, skins and animations may all be left out. With no animation to name, the first name
    // is an empty string.
    auto none = loadText(R"({"bones": [{"name": "root"}]})", pages);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->firstAnimationName(), "");
}

TEST(SkeletonData, LoadingScaleMultipliesGeometryButNotAnglesOrScales) {
    PageServer pages;
    std::string json = skeletonWith(
        R"({"name": "root"}, {"name": "b", "parent": "root", "x": 10, "y": -4, "length": 8, "rotation": 30, "scaleX": 3})",
        kSlots, R"("s": {"a": {"name": "square", "x": 2, "y": 6, "width": 10, "height": 20, "scaleX": 2}})",
        R"("move": {"bones": {"b": {"translate": [{"time": 0, "x": 20, "y": 40}]}}})");
    // At a loading scale of 0.5, lengths and positions are halved, such as bone x 10 to 5 and
    // attachment width 10 to 5. The rotation of 30 and the scale factors 3 and 2 are ratios or
    // angles and must stay as written.
    auto data = loadText(json, pages, 0.5f);
    ASSERT_TRUE(data);
    const BoneData& b = data->bones()[1];
    EXPECT_FLOAT_EQ(b.x, 5);
    EXPECT_FLOAT_EQ(b.y, -2);
    EXPECT_FLOAT_EQ(b.length, 4);
    EXPECT_FLOAT_EQ(b.rotation, 30);
    EXPECT_FLOAT_EQ(b.scaleX, 3);
    auto att = data->attachment(0, "a");
    ASSERT_TRUE(att);
    EXPECT_FLOAT_EQ(att->x(), 1);
    EXPECT_FLOAT_EQ(att->y(), 3);
    EXPECT_FLOAT_EQ(att->width(), 5);
    EXPECT_FLOAT_EQ(att->height(), 10);
    EXPECT_FLOAT_EQ(att->scaleX(), 2);

    LogRecorder log;
    // A loading scale of 0 would collapse all geometry to a point, so the loader logs a message
    // and loads at full size, leaving x at 10.
    auto unscaled = loadText(json, pages, 0.0f);
    ASSERT_TRUE(unscaled);
    EXPECT_FLOAT_EQ(unscaled->bones()[1].x, 10);
    EXPECT_TRUE(log.contains("loading scale"));

    Skeleton skeleton(data);
    // Translate keys are offsets from the bone's setup position and are scaled at load too: 20 *
    // 0.5 = 10 is added to the setup x of 5, giving 15, and 40 * 0.5 = 20 to -2, giving 18.
    data->findAnimation("move")->apply(skeleton, 0, false);
    EXPECT_FLOAT_EQ(skeleton.bone(1).x, 5 + 10);
    EXPECT_FLOAT_EQ(skeleton.bone(1).y, -2 + 20);
}

TEST(SkeletonData, BadInputGivesNullAndOneErrorLine) {
    // One bad input: a label for the failure trace, the two texts to load, and a fragment that the
    // log must contain.
    struct Case {
        const char* what;
        std::string json;
        std::string atlas;
        std::string expectInLog;
    };
    const std::string atlas = kAtlas;
    // Each entry breaks one rule and leaves the rest valid, so the expected message can have only
    // one cause. Bones must be listed after their parents, which is why a child placed first
    // reports its parent as unknown. The numbers 1e300, -4e38 and 1e39 all fit a double but exceed
    // the float limit of about 3.4e38, so they test the check made before narrowing, on a bone
    // field, a key time and a curve value.
    const std::vector<Case> cases = {
        {"truncated JSON", R"({"bones": [{"name": "root"})", atlas, "malformed"},
        {"not an object", "[1, 2, 3]", atlas, "not a JSON object"},
        {"empty text", "", atlas, "malformed"},
        {"unknown parent", skeletonWith(R"({"name": "root"}, {"name": "b", "parent": "rooot"})", kSlots, kSkins, kAnims),
         atlas, "unknown parent bone 'rooot'"},
        {"parent listed after child", skeletonWith(R"({"name": "b", "parent": "root"}, {"name": "root"})", "", "", ""),
         atlas, "unknown parent bone 'root'"},
        {"duplicate bone", skeletonWith(R"({"name": "root"}, {"name": "root"})", "", "", ""), atlas, "twice"},
        {"slot on unknown bone", skeletonWith(kBones, R"({"name": "s", "bone": "nobody"})", "", ""), atlas,
         "unknown bone 'nobody'"},
        {"skin for unknown slot", skeletonWith(kBones, kSlots, R"("ghost": {"a": {"name": "square"}})", ""), atlas,
         "unknown slot 'ghost'"},
        {"region missing from atlas", skeletonWith(kBones, kSlots, R"("s": {"a": {"name": "nothere"}})", ""), atlas,
         "region 'nothere'"},
        {"animation on unknown bone",
         skeletonWith(kBones, kSlots, kSkins, R"("x": {"bones": {"nobone": {"rotate": [{"time": 0, "angle": 1}]}}})"),
         atlas, "unknown bone 'nobone'"},
        {"animation on unknown slot",
         skeletonWith(kBones, kSlots, kSkins, R"("x": {"slots": {"noslot": {"color": [{"time": 0, "color": "FFFFFFFF"}]}}})"),
         atlas, "unknown slot 'noslot'"},
        {"keys out of order",
         skeletonWith(kBones, kSlots, kSkins,
                      R"("x": {"bones": {"b": {"rotate": [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 9}]}}})"),
         atlas, "out of time order"},
        {"number of the wrong type", skeletonWith(R"({"name": "root", "x": "ten"})", "", "", ""), atlas, "malformed"},
        {"number past the float range", skeletonWith(R"({"name": "root", "x": 1e300})", "", "", ""), atlas,
         "the number 1e+300 is past the float range"},
        {"key time past the float range",
         skeletonWith(kBones, kSlots, kSkins, R"("x": {"bones": {"b": {"rotate": [{"time": -4e38, "angle": 0}]}}})"),
         atlas, "past the float range"},
        {"curve past the float range",
         skeletonWith(kBones, kSlots, kSkins,
                      R"("x": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0, "curve": [0.1, 1e39, 0.9, 1]}, {"time": 1, "angle": 1}]}}})"),
         atlas, "past the float range"},
        {"missing atlas page", skeletonWith(kBones, kSlots, kSkins, kAnims), "\nmissing.png\nsize: 8, 8\nsquare\n  xy: 0, 0\n",
         "could not be loaded"},
        {"garbled region numbers", skeletonWith(kBones, kSlots, kSkins, kAnims), "\npw.png\nsquare\n  xy: 0, zero\n",
         "bad xy"},
        {"too few region numbers", skeletonWith(kBones, kSlots, kSkins, kAnims), "\npw.png\nsquare\n  size: 10\n",
         "wrong number of values in size"},
        {"negative region size", skeletonWith(kBones, kSlots, kSkins, kAnims), "\npw.png\nsquare\n  size: 10, -1\n",
         "negative size"},
        {"region property before any page", skeletonWith(kBones, kSlots, kSkins, kAnims), "size: 4, 4\n", "before any page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh server and recorder for each case keep one case's messages out of the next one's
        // error count.
        PageServer pages;
        LogRecorder log;
        auto data = loadText(c.json, pages, 1, c.atlas.c_str());
        EXPECT_FALSE(data);
        EXPECT_EQ(log.count(LogLevel::Error), 1u);
        // The failure text shows the last message logged. The empty check comes first because
        // back() on an empty vector is undefined.
        EXPECT_TRUE(log.contains(c.expectInLog)) << (log.lines.empty() ? "(no log)" : log.lines.back().text);
    }
}

TEST(SkeletonData, EveryTruncationOfValidFilesFailsCleanlyOrLoads) {
    // A file that can't be opened gives an empty string here. The assertions below catch that,
    // since otherwise the loops would run zero times and the test would pass without checking
    // anything.
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    const std::string json = slurp(kDir + "chain.json");
    const std::string atlas = slurp(kDir + "chain.atlas");
    ASSERT_FALSE(json.empty());
    ASSERT_FALSE(atlas.empty());
    PageServer pages;
    // Two outcomes are accepted: null with exactly one error, or data complete enough to build a
    // skeleton and compute its bounds. The second matters because a cut can leave text that still
    // parses, and such data must not break later use.
    auto check = [&](const std::string& j, const std::string& a) {
        LogRecorder log;
        auto data = loadText(j, pages, 1, a.c_str());
        if (!data) EXPECT_EQ(log.count(LogLevel::Error), 1u) << log.lines.size();
        else Skeleton(data).bounds();
    };
    // One file is shortened while the other stays whole, so each parser meets each cut on its own.
    // The lengths run from 0 to one character short of the full text.
    for (size_t n = 0; n < json.size(); ++n) check(json.substr(0, n), atlas);
    for (size_t n = 0; n < atlas.size(); ++n) check(json, atlas.substr(0, n));
}

TEST(SkeletonData, MissingFilesAreReportedAsMissingAssets) {
    PageServer pages;
    // The log keeps its once-only and missing-asset records outside this test's recorder, so both
    // are reset first. Otherwise entries from earlier tests could suppress a message or lengthen
    // the list compared below.
    log::resetOnce();
    log::clearMissingAssets();
    LogRecorder log;
    EXPECT_FALSE(SkeletonData::load(kDir + "nope.json", kDir + "chain.atlas", 1, pages.loader()));
    EXPECT_TRUE(log.contains("nope.json"));
    EXPECT_FALSE(SkeletonData::load(kDir + "chain.json", kDir + "nope.atlas", 1, pages.loader()));
    EXPECT_TRUE(log.contains("nope.atlas"));
    EXPECT_EQ(log.count(LogLevel::Error), 2u);
    // The local variable log doesn't hide the namespace here, because name lookup before ::
    // ignores variables. The list holds full paths in the order they were missed.
    EXPECT_EQ(log::missingAssets(), (std::vector<std::string>{kDir + "nope.json", kDir + "nope.atlas"}));
    log::clearMissingAssets();
}

TEST(SkeletonData, UnsupportedFeaturesAreSkippedWithAWarning) {
    PageServer pages;
    LogRecorder log;
    std::string json = skeletonWith(
        R"({"name": "root"}, {"name": "b", "parent": "root", "transform": "noScale"})", kSlots,
        R"("s": {"a": {"name": "square"}, "m": {"type": "mesh", "uvs": [], "vertices": []}})",
        R"("x": {"bones": {"b": {"rotate": [{"time": 2, "angle": 1}]}}, "events": [], "ik": {}},
           "y": {"events": []})");
    // Each unsupported item sits beside a supported one: the mesh beside a plain region, and the
    // events beside a rotate key at time 2. The supported parts must survive, which the duration
    // of 2 checks for animation x.
    auto data = loadText(json, pages);
    ASSERT_TRUE(data);
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
    EXPECT_TRUE(log.contains("mesh"));
    EXPECT_TRUE(log.contains("noScale"));
    EXPECT_TRUE(log.contains("'events'"));
    // Each kind is reported once per file however often it occurs.
    size_t events = 0;
    // The comparison adds 1 for each matching line. Both animations contain events, so reporting
    // per animation would give 2 here.
    for (const auto& l : log.lines) events += l.text.find("'events'") != std::string::npos;
    EXPECT_EQ(events, 1u);
    EXPECT_FALSE(data->attachment(0, "m"));
    EXPECT_FLOAT_EQ(data->animationDuration("x"), 2);
}

TEST(SkeletonData, SkinsInTheListFormAndDefaultSizesFromTheRegion) {
    PageServer pages;
    LogRecorder log;
    std::string json = R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "t"}],
      "skins": [{"name": "default", "attachments": {"s": {"t": {"name": "trimmed"}}}},
                {"name": "other", "attachments": {"s": {"u": {"name": "square"}}}}]
    })";
    // This load covers skins written as a list of named entries, not as an object keyed by name.
    // The default skin's t is kept, while u belongs to another skin, so it is dropped with a
    // message but no error.
    auto data = loadText(json, pages);
    ASSERT_TRUE(data);
    auto att = data->attachment(0, "t");
    ASSERT_TRUE(att);
    EXPECT_FLOAT_EQ(att->width(), 10);  // the original (untrimmed) size
    EXPECT_FLOAT_EQ(att->height(), 8);
    EXPECT_FALSE(data->attachment(0, "u"));
    EXPECT_TRUE(log.contains("skins other than the default"));
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST(Atlas, ReadsRegionsInBothLayoutsAndDefaultsTheOriginalSize) {
    PageServer pages;
    // The first page uses separate xy, size, orig and offset lines, and the second packs them into
    // bounds and offsets. A blank line ends a page, so the next name starts a new page instead of
    // a region.
    const char* text = R"(
first.png
size: 32, 32
filter: Linear, Linear
a
  xy: 1, 2
  size: 3, 4
b
  rotate: true
  xy: 5, 6
  size: 7, 8
  orig: 9, 10
  offset: 1, 1
  index: 3

second.png
size: 16,16
pma: true
c
bounds: 2, 3, 4, 5
offsets: 1, 0, 6, 7
rotate: 90
)";
    auto atlas = Atlas::parse(text, "dir/", pages.loader(), "test atlas");
    ASSERT_TRUE(atlas);
    // The directory argument is put in front of each page name as it stands, so it has to bring
    // its own trailing slash.
    EXPECT_EQ(pages.asked, (std::vector<std::string>{"dir/first.png", "dir/second.png"}));
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_EQ(atlas->pages()[1].width, 16);

    const Atlas::Region* a = atlas->findRegion("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->page, 0);
    // Region a has no orig line, so its original size falls back to its packed size of 3 x 4.
    EXPECT_EQ(a->originalWidth, 3);
    EXPECT_EQ(a->originalHeight, 4);
    EXPECT_FALSE(a->rotate);

    const Atlas::Region* b = atlas->findRegion("b");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->rotate);
    EXPECT_EQ(b->x, 5);
    EXPECT_EQ(b->width, 7);
    EXPECT_EQ(b->originalHeight, 10);
    EXPECT_EQ(b->offsetY, 1);
    EXPECT_EQ(b->index, 3);

    const Atlas::Region* c = atlas->findRegion("c");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->page, 1);
    // The four bounds values are x, y, width and height, so the height is the 5. The offsets line
    // reads as offset x, offset y, original width and original height, so 1, 0, 6, 7 gives an
    // original of 6 x 7.
    EXPECT_EQ(c->x, 2);
    EXPECT_EQ(c->height, 5);
    EXPECT_EQ(c->offsetX, 1);
    EXPECT_EQ(c->originalWidth, 6);
    EXPECT_EQ(c->originalHeight, 7);
    // The value 90 counts as turned, just as true does for region b.
    EXPECT_TRUE(c->rotate);
    EXPECT_EQ(atlas->findRegion("d"), nullptr);
}
