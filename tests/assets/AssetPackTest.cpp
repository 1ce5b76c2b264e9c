// The generated pack against its manifest, and the check's view of broken copies of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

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
    PackCopy() {
        if (!tmp_.ok()) throw std::runtime_error("no temporary directory for the pack copy");
        const fs::path from = fs::absolute(PW_ASSETS);
        for (const auto& e : fs::recursive_directory_iterator(from)) {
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

void overwrite(const std::string& path, const std::string& bytes) {
    fs::remove(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string read(const std::string& path) {
    std::string s;
    pw::assets::readFile(path, s);
    return s;
}

bool names(const std::vector<AssetProblem>& problems, const std::string& name, bool missing) {
    for (const AssetProblem& p : problems)
        if (p.name == name && p.missing == missing) return true;
    return false;
}

std::string describe(const std::vector<AssetProblem>& problems) {
    std::string s;
    for (const AssetProblem& p : problems) s += (p.missing ? "missing " : "unreadable ") + p.name + " " + p.why + "\n";
    return s;
}

}  // namespace

TEST(AssetPack, GeneratedPackPassesTheCheck) {
    auto problems = findAssetProblems(PW_ASSETS);
    EXPECT_TRUE(problems.empty()) << describe(problems);
    EXPECT_EQ(pw::assets::checkAssets(PW_ASSETS), 0);
}

TEST(AssetPack, ShipsTheNamesTheGameAsksForByteForByte) {
    for (const char* name : {"Tool_Completion_Particle.plist", "ToolCompleteParticle.plist", "gliter Stiker.plist",
                             "LET'S CUT THE CAKE .mp3", "THE PICNIC WAS AWESOME .mp3", "other button.mp3",
                             "Garden_clean_Sky I5.png", "Chinese(Simplified).png", "fonts/cars.ttf",
                             "fonts/cartoonist_kooky.ttf", "MultiLanguage.plist", "Language_0.png", "Language_10.png",
                             "Mainscreen_tree12.png", "Object8_3.png", "girl_1.json", "girl_1.atlas", "manifest.txt"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::path(PW_ASSETS) / name)) << name;
    }
    EXPECT_FALSE(fs::exists(fs::path(PW_ASSETS) / "LET'S CUT THE CAKE.mp3"));
}

TEST(AssetPack, RemovedPictureIsReportedMissingByName) {
    PackCopy pack;
    fs::remove(pack.path("Mainscreen_Play.png"));
    auto problems = findAssetProblems(pack.dir());
    ASSERT_EQ(problems.size(), 1u) << describe(problems);
    EXPECT_TRUE(names(problems, "Mainscreen_Play.png", true));
    EXPECT_EQ(pw::assets::checkAssets(pack.dir()), 1);
}

TEST(AssetPack, CorruptPictureIsReportedUnreadableByName) {
    PackCopy pack;
    std::string bytes = read(pack.path("Rays.png"));
    ASSERT_GT(bytes.size(), 100u);
    overwrite(pack.path("Rays.png"), bytes.substr(0, bytes.size() / 2));  // cut mid-stream
    overwrite(pack.path("Language_3.png"), "not a picture at all");
    auto problems = findAssetProblems(pack.dir());
    EXPECT_EQ(problems.size(), 2u) << describe(problems);
    EXPECT_TRUE(names(problems, "Rays.png", false)) << describe(problems);
    EXPECT_TRUE(names(problems, "Language_3.png", false)) << describe(problems);
    EXPECT_EQ(pw::assets::checkAssets(pack.dir()), 1);
}

TEST(AssetPack, ParticleWhoseTextureIsGoneIsReported) {
    PackCopy pack;
    fs::remove(pack.path("fx_glow.png"));
    auto problems = findAssetProblems(pack.dir());
    EXPECT_TRUE(names(problems, "fx_glow.png", true));
    EXPECT_TRUE(names(problems, "SkyParticle.plist", false)) << describe(problems);
}

TEST(AssetPack, SkeletonMissingAPromisedAnimationIsReported) {
    PackCopy pack;
    // "Idle_Eb" and "Idle_EB" are different names: renaming one must not satisfy the other.
    std::string json = read(pack.path("girl_1.json"));
    size_t at = json.find("\"Idle_Eb\"");
    ASSERT_NE(at, std::string::npos);
    json.replace(at, 9, "\"Idle_EB\"");
    overwrite(pack.path("girl_1.json"), json);
    auto problems = findAssetProblems(pack.dir());
    ASSERT_EQ(problems.size(), 1u) << describe(problems);
    EXPECT_EQ(problems[0].name, "girl_1.json");
    EXPECT_NE(problems[0].why.find("Idle_Eb"), std::string::npos) << problems[0].why;
}

TEST(AssetPack, SkeletonPagePictureRemovedIsReported) {
    PackCopy pack;
    fs::remove(pack.path("sun_page.png"));
    EXPECT_TRUE(names(findAssetProblems(pack.dir()), "sun_page.png", true));
}

TEST(AssetPack, ShortLocalisationArrayIsReported) {
    PackCopy pack;
    std::string plist = read(pack.path("MultiLanguage.plist"));
    size_t end = plist.find("</array>");
    size_t last = plist.rfind("<string>", end);
    ASSERT_NE(last, std::string::npos);
    plist.erase(last, end - last);  // "Hospital" now has 54 entries
    overwrite(pack.path("MultiLanguage.plist"), plist);
    auto problems = findAssetProblems(pack.dir());
    ASSERT_EQ(problems.size(), 1u) << describe(problems);
    EXPECT_EQ(problems[0].name, "MultiLanguage.plist");
}

TEST(AssetPack, LocalisationHasEveryKeyInEveryLanguage) {
    std::string plist = read(std::string(PW_ASSETS) + "/MultiLanguage.plist");
    for (const char* key : {"Hospital", "Kitchen", "Clean Desk", "Stickers", "Tea Party", "COLLECT REWARD", "LEVEL UP"})
        EXPECT_NE(plist.find(std::string("<key>") + key + "</key>"), std::string::npos) << key;
    EXPECT_NE(plist.find("<string>Krankenhaus</string>"), std::string::npos);
}

TEST(AssetPack, NotAnMp3IsReported) {
    PackCopy pack;
    overwrite(pack.path("MAIN SCREEN.mp3"), "RIFF....WAVEfmt ");
    fs::remove(pack.path("WONDERFUL '.mp3"));  // not in the manifest: no effect on the check
    EXPECT_TRUE(names(findAssetProblems(pack.dir()), "MAIN SCREEN.mp3", false));
}

TEST(AssetPack, PackWithoutManifestFailsTheCheck) {
    PackCopy pack;
    fs::remove(pack.path("manifest.txt"));
    auto problems = findAssetProblems(pack.dir());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].name, "manifest.txt");
    EXPECT_EQ(pw::assets::checkAssets(pack.dir()), 1);
}

TEST(AssetPack, MissingDirectoryFailsWithoutCrashing) {
    EXPECT_EQ(pw::assets::checkAssets("/nonexistent/pw-pack"), 1);
}
