/*
 * Checks how the host finds its asset folder and how it words the command that replays a script.
 * The search tests follow one chain: candidates lists folders in order of preference, firstPack
 * takes the first that isPack accepts, and notFoundMessage reports the folders tried. The replay
 * tests cover quoting of single words, then the whole command built from them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/AssetSearch.h"
#include "host/ReplayHint.h"
#include "tests/support/TempDir.h"

namespace {

namespace search = pwhost::asset_search;
namespace fs = std::filesystem;

TEST(AssetSearch, LooksBesideTheBinaryThenWhereItIsInstalled) {
    const auto dirs = search::candidates("/opt/pw/bin", "/usr/share/pemblewick/assets");
    // The second entry comes from the binary's folder: up from bin, then down into share.
    const std::vector<std::string> expected = {"/opt/pw/bin/assets", "/opt/pw/share/pemblewick/assets",
                                               "/usr/share/pemblewick/assets"};
    EXPECT_EQ(dirs, expected);
    // Installed where it was configured to go, the two installed places are one.
    EXPECT_EQ(search::candidates("/usr/bin", "/usr/share/pemblewick/assets").size(), 2u);
    // With no binary folder known, just the configured place is left.
    EXPECT_EQ(search::candidates("", "/usr/share/pemblewick/assets"),
              std::vector<std::string>{"/usr/share/pemblewick/assets"});
}

TEST(AssetSearch, TakesTheFirstFolderHoldingAPack) {
    testsupport::TempDir tmp("pw-search");
    // Stops the test here on failure, since all paths below lie in this folder.
    ASSERT_TRUE(tmp.ok());
    const fs::path build = tmp.path() / "build", prefix = tmp.path() / "prefix";
    fs::create_directories(build / "assets");  // a pack folder not generated yet: no manifest
    fs::create_directories(prefix / "share" / "pemblewick" / "assets");
    // The unnamed stream closes at the end of the statement, so the manifest is on disk before the
    // search reads the folder.
    std::ofstream((prefix / "share/pemblewick/assets/manifest.txt").string()) << "picture \"a.png\"\n";
    fs::create_directories(prefix / "bin");

    EXPECT_FALSE(search::isPack((build / "assets").string()));
    // No pack gives an empty string: build/assets exists but has no manifest, and the share folder
    // beside build does not exist.
    EXPECT_EQ(search::firstPack(search::candidates((build).string(), "")), "");
    const auto installed = search::candidates((prefix / "bin").string(), "");
    // prefix/bin/assets was never made, so the search moves on to the share folder.
    EXPECT_EQ(search::firstPack(installed), (prefix / "share/pemblewick/assets").string());

    // Now both folders hold a manifest, and order alone decides.
    std::ofstream((build / "assets/manifest.txt").string()) << "picture \"a.png\"\n";
    const std::vector<std::string> both = {(build / "assets").string(), (prefix / "share/pemblewick/assets").string()};
    EXPECT_EQ(search::firstPack(both), (build / "assets").string()) << "the build's own pack comes first";
}

TEST(AssetSearch, NotFoundSaysWhereItLookedAndHowToNameAPack) {
    const std::string line = search::notFoundMessage({"/a/assets", "/b/assets"});
    // One search for the joined text checks both folders, their order and the separator.
    EXPECT_NE(line.find("/a/assets, /b/assets"), std::string::npos) << line;
    EXPECT_NE(line.find("--assets DIR"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
}

TEST(ReplayHint, QuotesWhatAShellWouldSplit) {
    struct Case {
        std::string word, quoted;
    };
    // An apostrophe cannot stand inside single quotes, so it's closes them, adds an escaped one
    // and opens them again. An empty word needs its quotes to remain an argument at all.
    const std::vector<Case> cases = {
        {"/usr/bin/pemblewick", "/usr/bin/pemblewick"},
        {"/tmp/my session.scn", "'/tmp/my session.scn'"},
        {"it's", "'it'\\''s'"},
        {"$HOME", "'$HOME'"},
        {"", "''"},
    };
    for (const auto& c : cases) EXPECT_EQ(pwhost::shellWord(c.word), c.quoted) << c.word;
}

TEST(ReplayHint, NamesTheBinaryThePackAndTheFileByAbsolutePaths) {
    const std::string cmd = pwhost::replayCommand("/x/build/pemblewick", "/x/build/assets", "/home/a b/s.scn");
    EXPECT_EQ(cmd, "/x/build/pemblewick --headless --assets /x/build/assets --script '/home/a b/s.scn'");
    // An empty pack path drops the --assets option, and a relative script name is completed from
    // the current folder.
    const std::string rel = pwhost::replayCommand("/x/pemblewick", "", "s.scn");
    EXPECT_EQ(rel, "/x/pemblewick --headless --script " + (fs::current_path() / "s.scn").string());
}

}  // namespace
