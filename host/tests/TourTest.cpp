/*
 * Tests the choice and order of a tour's scenarios, the reading of shot names from scenario text,
 * and the layout of the contact sheet. The first test works on real files in a temporary folder;
 * the other two need no files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/tour/ContactSheet.h"
#include "host/tour/TourRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(Tour, PlaysTheTitleTheMapThenEachLevelOnce) {
    testsupport::TempDir tmp("pw-tour");
    ASSERT_TRUE(tmp.ok());
    // b_level is created before a_level, so the expected order has to come from sorting.
    // a_first_half drops out because a_level exists, and other.scn matches no rule.
    for (const char* f : {"title_screen.scn", "level_screen.scn", "b_level.scn", "a_level.scn", "a_first_half.scn",
                          "c_first_half.scn", "sticker_book.scn", "other.scn"})
        std::ofstream((tmp.path() / f).string()) << "launch\n";
    std::vector<std::string> names;
    for (const std::string& p : pwhost::tourScenarios(tmp.path().string())) names.push_back(fs::path(p).filename());
    const std::vector<std::string> expected = {"title_screen.scn", "level_screen.scn", "a_level.scn",
                                               "b_level.scn",      "c_first_half.scn", "sticker_book.scn"};
    EXPECT_EQ(names, expected) << "a level with its whole scenario is not shown twice";
}

// A shot line counts only when its first word is exactly "shot", so "shots x" and the commented
// line are passed over.
TEST(Tour, ReadsTheShotsInTheOrderTheyAreTaken) {
    const std::string text = "launch\nshot first.png\n# shot commented.png\nwait 1\n  shot  second.png  # why\nshots x\n";
    EXPECT_EQ(pwhost::shotsOf(text), (std::vector<std::string>{"first.png", "second.png"}));
}

TEST(Tour, ContactSheetLaysTheShotsOutInRows) {
    eng::Image red;
    red.width = 40;
    red.height = 30;
    red.pixels.assign(40 * 30, 0xFFFF0000);
    std::vector<pwhost::ContactSheet::Tile> tiles(5, {"shot", red});
    tiles[4].shot = eng::Image{};  // a shot that could not be read keeps its place
    // The empty font path leaves the captions out, so the pixels checked below are pure thumbnail
    // or background.
    pwhost::ContactSheet sheet(3, 20, 15, "");
    const eng::Image img = sheet.compose(tiles);
    // Three columns of 20 + 8 and two rows of 15 + 22 + 8, with an 8-pixel margin.
    EXPECT_EQ(img.width, 3 * 28 + 8);
    EXPECT_EQ(img.height, 2 * 45 + 8);
    EXPECT_EQ(img.at(8 + 10, 8 + 7), 0xFFFF0000u) << "the first thumbnail";
    EXPECT_EQ(img.at(8 + 28 + 10, 8 + 45 + 7), 0xFF202020u) << "the fifth place is blank";
    EXPECT_EQ(img.at(8 + 10, 8 + 45 + 7), 0xFFFF0000u) << "the fourth starts the second row";
    EXPECT_TRUE(sheet.compose({}).empty());
}

}  // namespace
