/*
 * Checks how screenshots are named and how they are saved. Naming is tested with a fixed time and
 * a made-up set of taken names, so it needs no disk. Saving writes a small picture into a
 * temporary folder, and the tests then compare the returned path, the files present and the
 * captured log lines. A save returns the path it wrote, or an empty string when it saved nothing,
 * and logs one line in either case.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Texture.h"
#include "host/desktop/Screenshot.h"

namespace {

namespace fs = std::filesystem;
namespace shot = pwhost::screenshot;

// Years count from 1900 and months from 0, so 126 and 11 mean December 2026. Filling in the fields
// directly avoids a time-zone conversion, and the single-digit minute and second show the zero
// padding: 16:05:09 becomes 160509.
std::tm christmasAfternoon() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 25;
    t.tm_hour = 16;
    t.tm_min = 5;
    t.tm_sec = 9;
    return t;
}

TEST(Screenshot, NamesCarryTheLocalTimeAndANumberWhenTaken) {
    const struct {
        const char* what;
        std::set<std::string> taken;
        const char* name;
    } cases[] = {
        {"a free second", {}, "screenshot-20261225-160509.png"},
        {"a second shot within the second", {"screenshot-20261225-160509.png"}, "screenshot-20261225-160509-2.png"},
        {"a third",
         {"screenshot-20261225-160509.png", "screenshot-20261225-160509-2.png"},
         "screenshot-20261225-160509-3.png"},
        {"other seconds' shots do not count", {"screenshot-20261225-160508.png"}, "screenshot-20261225-160509.png"},
    };
    // Numbering starts at 2 and goes up to the first free name: with the plain name and -2 both
    // taken, the result is -3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument answers whether a name is taken, so the set stands in for a folder's
        // contents.
        EXPECT_EQ(shot::fileName(christmasAfternoon(), [&c](const std::string& n) { return c.taken.count(n) > 0; }),
                  c.name);
    }
}

struct ScreenshotSave : ::testing::Test {
    std::string dir;
    std::vector<std::string> lines;
    eng::Image picture;

    void SetUp() override {
        // mkdtemp overwrites the X's in place, so it needs a writable string, and afterwards that
        // string holds the real folder name.
        std::string tmpl = (fs::temp_directory_path() / "pw-shot-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        eng::log::setSink([this](eng::LogLevel, const std::string& l) { lines.push_back(l); });
        picture.width = 4;
        picture.height = 3;
        // Twelve values for 4 x 3 pixels, no two alike, so swapped channels or shifted rows would
        // show when the picture is read back.
        picture.pixels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF102030u,
                          0xFF405060u, 0xFF708090u, 0xFFA0B0C0u, 0xFFD0E0F0u, 0xFF123456u, 0xFF654321u};
    }
    // The sink points at this fixture and has to go before it does. The error code keeps a failed
    // removal from throwing.
    void TearDown() override {
        eng::log::setSink(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. The order of the names is unspecified.
    std::vector<std::string> filesIn(const fs::path& folder) const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
        return out;
    }
};

TEST_F(ScreenshotSave, ShotsGoIntoTheDataFolderUnderNamesOfTheirOwnWithOneLineEach) {
    // Both saves share one time, so their names are sure to collide. Two readings of the clock
    // could fall into different seconds, and the second file would then get no number.
    const std::time_t now = std::time(nullptr);
    const std::string first = shot::save(picture, dir, "", now);
    const std::string second = shot::save(picture, dir, "", now);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).parent_path(), fs::path(dir));
    // A backward search from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(fs::path(first).filename().string().rfind("screenshot-", 0), 0u);
    // The last six characters are exactly the length of "-2.png".
    EXPECT_EQ(fs::path(second).filename().string().substr(fs::path(second).filename().string().size() - 6), "-2.png");
    EXPECT_EQ(filesIn(dir).size(), 2u);
    // One line a shot, naming where it went.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "screenshot: saved " + first);
    EXPECT_EQ(lines[1], "screenshot: saved " + second);

    eng::Image back;
    ASSERT_TRUE(eng::loadPng(first, back));
    EXPECT_EQ(back.width, 4);
    EXPECT_EQ(back.height, 3);
    // PNG is lossless, so the pixels must come back exactly equal.
    EXPECT_EQ(back.pixels, picture.pixels);
}

TEST_F(ScreenshotSave, WithoutAFolderToKeepItNothingIsSavedAndTheLogSaysWhy) {
    const std::time_t now = std::time(nullptr);
    // No data folder at all: the caller's reason is given.
    EXPECT_EQ(shot::save(picture, "", "cannot write in the data folder /x: Permission denied", now), "");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "screenshot: not saved: cannot write in the data folder /x: Permission denied");

    // A file where the folder should be.
    const std::string notAFolder = (fs::path(dir) / "data").string();
    // A plain file now occupies the path, so no folder can be made there.
    std::ofstream(notAFolder) << "x";
    lines.clear();
    EXPECT_EQ(shot::save(picture, notAFolder, "", now), "");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("screenshot: not saved: ", 0), 0u);
    EXPECT_NE(lines[0].find(notAFolder), std::string::npos) << lines[0];

    // No frame yet.
    lines.clear();
    EXPECT_EQ(shot::save(eng::Image{}, dir, "", now), "");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("screenshot: not saved: ", 0), 0u);
    // Just the file placed by this test is left, so the refused saves wrote no partial picture
    // into the folder.
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"data"});
}

TEST_F(ScreenshotSave, AFolderRemovedSinceTheStartIsMadeAgain) {
    // This folder was never created here, which looks the same to save as one deleted while
    // running: it has to make the folder before it writes.
    const fs::path gone = fs::path(dir) / "pemblewick";
    const std::string path = shot::save(picture, gone.string(), "", std::time(nullptr));
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(filesIn(gone).size(), 1u);  // the write check leaves nothing behind
}

}  // namespace
