// The generated pack against its manifest, and the check's view of broken copies of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/generator/AssetCheck.h"
#include "assets/generator/Files.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using pw::assets::AssetProblem;
using pw::assets::findAssetProblems;

namespace {

// A private copy of the pack, removed again at the end of the test. Files are links to the
// generated ones; overwrite() and fs::remove() replace or drop the link, never the original.
class PackCopy {
public:
    // The iterator visits a directory before its contents, so each link's parent already exists
    // when the link is made. Failure is thrown because a constructor cannot use ASSERT macros.
    PackCopy() {
        if (!tmp_.ok()) throw std::runtime_error("no temporary directory for the pack copy");
        // A symbolic link with a relative target is resolved from the link's own directory, so the
        // targets have to be absolute.
        const fs::path from = fs::absolute(PW_ASSETS);
        for (const auto& e : fs::recursive_directory_iterator(from)) {
            // Keeps the layout: fonts/cars.ttf in the pack becomes fonts/cars.ttf under the
            // temporary directory.
            fs::path to = tmp_.path() / fs::relative(e.path(), from);
            if (e.is_directory()) fs::create_directories(to);
            else if (e.is_regular_file()) fs::create_symlink(e.path(), to);
        }
    }
    std::string dir() const { return tmp_.path().string(); }
    std::string path(const std::string& name) const { return (tmp_.path() / name).string(); }

private:
    testsupport::TempDir tmp_{"pw-pack"};
};

// The remove is essential: opening a link for writing follows it and would truncate the generated
// file that the other tests share.
void overwrite(const std::string& path, const std::string& bytes) {
    fs::remove(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A failed read is not reported here; the callers look for the content they need and fail on its
// absence.
std::string read(const std::string& path) {
    std::string s;
    pw::assets::readFile(path, s);
    return s;
}

// Gives one line per problem, used as the message of failing expectations so that a mismatch shows
// the whole list.
std::string describe(const std::vector<AssetProblem>& problems) {
    std::string s;
    for (const AssetProblem& p : problems) s += (p.missing ? "missing " : "unreadable ") + p.name + " " + p.why + "\n";
    return s;
}

}  // namespace

// Covers both ways into the check: the list of problems and the status, where 0 means a good pack.
TEST(AssetPack, GeneratedPackPassesTheCheck) {
    auto problems = findAssetProblems(PW_ASSETS);
    EXPECT_TRUE(problems.empty()) << describe(problems);
    EXPECT_EQ(pw::assets::checkAssets(PW_ASSETS), 0);
}

// Odd spellings, spaces before the extension and mixed case are part of these names, so none of
// them may be tidied up.
TEST(AssetPack, ShipsTheNamesTheGameAsksForByteForByte) {
    for (const char* name : {"Tool_Completion_Particle.plist", "ToolCompleteParticle.plist", "gliter Stiker.plist",
                             "LET'S CUT THE CAKE .mp3", "THE PICNIC WAS AWESOME .mp3", "other button.mp3",
                             "Garden_clean_Sky I5.png", "Chinese(Simplified).png", "fonts/cars.ttf",
                             "fonts/cartoonist_kooky.ttf", "MultiLanguage.plist", "Language_0.png", "Language_10.png",
                             "Mainscreen_tree12.png", "Object8_3.png", "girl_1.json", "girl_1.atlas", "manifest.txt"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::path(PW_ASSETS) / name)) << name;
    }
    // The same title without the space before the extension must not exist, which shows that the
    // space was kept and not merely tolerated.
    EXPECT_FALSE(fs::exists(fs::path(PW_ASSETS) / "LET'S CUT THE CAKE.mp3"));
}

TEST(AssetPack, LocalisationHasEveryKeyInEveryLanguage) {
    // The file is searched as plain text, not parsed, so a key must appear exactly as written
    // between its tags. The German entry is a sample of the translations.
    std::string plist = read(std::string(PW_ASSETS) + "/MultiLanguage.plist");
    for (const char* key : {"Hospital", "Kitchen", "Clean Desk", "Stickers", "Tea Party", "COLLECT REWARD", "LEVEL UP"})
        EXPECT_NE(plist.find(std::string("<key>") + key + "</key>"), std::string::npos) << key;
    EXPECT_NE(plist.find("<string>Krankenhaus</string>"), std::string::npos);
}

namespace {

// One expected problem: the file named, whether it is missing (else unreadable), and a word
// its reason must hold (empty: any reason).
struct Expected {
    std::string name;
    bool missing;
    // Searching for an empty string succeeds at position 0, which is how an empty word accepts any
    // reason.
    std::string whyHas;
};

// The change is a plain function pointer, so a row can use a named function or a lambda without
// captures. The expected problems must be listed in byte order of their names, because the test
// compares them by position.
struct BrokenCopy {
    const char* what;
    void (*change)(const PackCopy&);
    std::vector<Expected> problems;  // all of them, by name
};

void cutSkeletonAnimationName(const PackCopy& pack) {
    // "Idle_Eb" and "Idle_EB" are different names: renaming one must not satisfy the other.
    std::string json = read(pack.path("girl_1.json"));
    // The quotes are part of the search, so a longer name that merely contains this one does not
    // match.
    size_t at = json.find("\"Idle_Eb\"");
    ASSERT_NE(at, std::string::npos);
    // Nine characters are the seven of the name and its two quotes. The replacement is just as
    // long and the JSON stays well formed, so only the name is wrong.
    json.replace(at, 9, "\"Idle_EB\"");
    overwrite(pack.path("girl_1.json"), json);
}

void shortenLocalisationArray(const PackCopy& pack) {
    std::string plist = read(pack.path("MultiLanguage.plist"));
    size_t end = plist.find("</array>");
    // Searches backwards from the end of the first array for its last entry. Erasing from there up
    // to the closing tag turns entries a, b, c into a, b and leaves the markup valid.
    size_t last = plist.rfind("<string>", end);
    ASSERT_NE(last, std::string::npos);
    plist.erase(last, end - last);  // "Hospital" now has 54 entries
    overwrite(pack.path("MultiLanguage.plist"), plist);
}

// Two kinds of damage: the first picture keeps its PNG signature and header but loses half its
// data, while the second is no picture from its first byte. The size check makes sure the kept
// half is at least 50 bytes, enough to hold that header.
void corruptTwoPictures(const PackCopy& pack) {
    std::string bytes = read(pack.path("Rays.png"));
    ASSERT_GT(bytes.size(), 100u);
    overwrite(pack.path("Rays.png"), bytes.substr(0, bytes.size() / 2));  // cut mid-stream
    overwrite(pack.path("Language_3.png"), "not a picture at all");
}

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of BrokenCopy.
// Failures then show the row's description instead of its raw bytes.
void PrintTo(const BrokenCopy& c, std::ostream* os) { *os << c.what; }

// One change can cause several problems: without fx_glow.png the picture is missing and the two
// particle files that use it are unreadable. Capitals sort before small letters, so the order
// there is SkyParticle.plist, fx_glow.png, slideDust.plist.
const BrokenCopy kBrokenCopies[] = {
    {"a picture removed", [](const PackCopy& p) { fs::remove(p.path("Mainscreen_Play.png")); },
     {{"Mainscreen_Play.png", true, ""}}},
    {"two pictures corrupt", corruptTwoPictures, {{"Language_3.png", false, ""}, {"Rays.png", false, ""}}},
    {"a particle's texture removed", [](const PackCopy& p) { fs::remove(p.path("fx_glow.png")); },
     {{"SkyParticle.plist", false, "fx_glow.png"}, {"fx_glow.png", true, ""}, {"slideDust.plist", false, "fx_glow.png"}}},
    {"a promised animation renamed", cutSkeletonAnimationName, {{"girl_1.json", false, "Idle_Eb"}}},
    {"a skeleton page picture removed", [](const PackCopy& p) { fs::remove(p.path("sun_page.png")); },
     {{"sun_page.png", true, ""}}},
    {"a localisation array one short", shortenLocalisationArray, {{"MultiLanguage.plist", false, ""}}},
    {"a sound that is not an mp3", [](const PackCopy& p) { overwrite(p.path("MAIN SCREEN.mp3"), "RIFF....WAVEfmt "); },
     {{"MAIN SCREEN.mp3", false, ""}}},
    {"the manifest removed", [](const PackCopy& p) { fs::remove(p.path("manifest.txt")); }, {{"manifest.txt", true, ""}}},
};

}  // namespace

// Each broken copy gives exactly its own problems, no more, and fails the check. One ctest
// entry per row, so the copies are made in parallel.
struct BrokenPack : ::testing::TestWithParam<BrokenCopy> {};

TEST_P(BrokenPack, ReportsExactlyItsProblems) {
    {
        const BrokenCopy& c = GetParam();
        SCOPED_TRACE(c.what);
        PackCopy pack;
        c.change(pack);
        auto problems = findAssetProblems(pack.dir());
        // Sorting makes the comparison independent of the order in which the check finds problems.
        std::sort(problems.begin(), problems.end(), [](const AssetProblem& a, const AssetProblem& b) { return a.name < b.name; });
        // Has to stop the test on a mismatch, since the loop indexes both lists with the same
        // counter.
        ASSERT_EQ(problems.size(), c.problems.size()) << describe(problems);
        for (size_t i = 0; i < problems.size(); ++i) {
            EXPECT_EQ(problems[i].name, c.problems[i].name) << describe(problems);
            EXPECT_EQ(problems[i].missing, c.problems[i].missing) << describe(problems);
            EXPECT_NE(problems[i].why.find(c.problems[i].whyHas), std::string::npos) << problems[i].why;
        }
        // The status is 1 however many problems there are, so a row with three expects the same as
        // a row with one.
        EXPECT_EQ(pw::assets::checkAssets(pack.dir()), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(AssetPack, BrokenPack, ::testing::ValuesIn(kBrokenCopies), [](const auto& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so "a particle's texture removed"
    // becomes "a_particle_s_texture_removed". Descriptions must still differ after this. The cast
    // is needed because isalnum is undefined for negative values.
    for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// A pack directory that does not exist must give the ordinary failure status, not an exception
// from the file system library.
TEST(AssetPack, MissingDirectoryFailsWithoutCrashing) {
    EXPECT_EQ(pw::assets::checkAssets("/nonexistent/pw-pack"), 1);
}
