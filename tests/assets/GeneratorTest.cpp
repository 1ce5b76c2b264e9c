// The generator on a small manifest of its own: what it makes, what it leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "assets/generator/AssetCheck.h"
#include "assets/generator/Files.h"
#include "assets/generator/Generator.h"
#include "assets/generator/ProcessPool.h"
#include "engine/render/ImageIO.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace pw::assets;

namespace {

// Each workspace is a temporary directory of its own, with the manifest under src/manifest and the
// generated files under pack. A test writes the manifest first, then calls generate(), then looks
// at the pack through out(). Several can live side by side in one test.
class Workspace {
public:
    // Throwing here fails the test before anything is written, since root_ would otherwise rest on
    // a directory that was not made. The pack folder is not made here, so the first generate()
    // starts without it.
    Workspace() {
        if (!tmp_.ok()) throw std::runtime_error("no temporary directory for the workspace");
        fs::create_directories(root_ / "src" / "manifest");
    }
    // Replaces the whole group file, so a second call drops the lines of the first. Nothing in the
    // pack changes until generate() runs again.
    void manifest(const std::string& text) { writeFileAtomic((root_ / "src/manifest/group.txt").string(), text); }
    // With no name this gives the pack folder itself, which is what generate() and the asset check
    // are handed.
    std::string out(const std::string& name = "") const { return (root_ / "pack" / name).string(); }
    // Passes on the generator's status: the tests expect 0 when every line was made and 1 when
    // some line failed.
    int generate() {
        GeneratorOptions o;
        o.sourceDir = (root_ / "src").string();
        o.outDir = out();
        o.jobs = 2;
        return generatePack(o);
    }
    std::string root() const { return root_.string(); }

private:
    // Must stay declared before root_: members are initialised in declaration order, and root_ is
    // read from tmp_.
    testsupport::TempDir tmp_{"pw-gen"};
    const fs::path root_ = tmp_.path();
};

// False for a missing file, for bytes that are not a PNG and for a picture without pixels, so it
// tells a real picture from the "junk" a test may have put in its place.
bool decodes(const std::string& path) {
    eng::Image img;
    return eng::loadPng(path, img) && !img.empty();
}

}  // namespace

TEST(Generator, MakesPicturesOfTheListedSize) {
    Workspace w;
    w.manifest("picture \"a b's.png\" size=120x80 shape=star\nparticle \"p.plist\" style=sky texture=\"a b's.png\"\n");
    ASSERT_EQ(w.generate(), 0);
    eng::Image img;
    ASSERT_TRUE(eng::loadPng(w.out("a b's.png"), img));
    EXPECT_EQ(img.width, 120);
    EXPECT_EQ(img.height, 80);
    // Alpha is the top byte of a pixel, so shifting by 24 leaves 0 for clear and 255 for opaque.
    // The corner lies outside the star; (60, 45) is close to the middle of the 120 x 80 picture.
    EXPECT_EQ(img.at(0, 0) >> 24, 0u) << "transparent around the shape";
    EXPECT_EQ(img.at(60, 45) >> 24, 255u) << "opaque inside it";
    EXPECT_TRUE(findAssetProblems(w.out()).empty());
}

TEST(Generator, RemakesOnlyWhatIsMissingOrStale) {
    Workspace w;
    w.manifest("picture \"a.png\" size=20x20\npicture \"b.png\" size=20x20\n");
    ASSERT_EQ(w.generate(), 0);
    ASSERT_TRUE(decodes(w.out("b.png")));

    // a.png is fresh by its stamp, so the junk stays; b.png is missing, so it comes back.
    writeFileAtomic(w.out("a.png"), "junk");
    fs::remove(w.out("b.png"));
    ASSERT_EQ(w.generate(), 0);
    std::string a;
    readFile(w.out("a.png"), a);
    // Junk is used because a remade picture would have the same bytes as the first one, and the
    // test could not tell whether it had been touched.
    EXPECT_EQ(a, "junk");
    EXPECT_TRUE(decodes(w.out("b.png")));

    // A changed line makes its file stale.
    w.manifest("picture \"a.png\" size=30x20\npicture \"b.png\" size=20x20\n");
    // Only the width in a.png's line differs, 20 before and 30 now, so the junk must give way to a
    // picture 30 wide.
    ASSERT_EQ(w.generate(), 0);
    eng::Image img;
    ASSERT_TRUE(eng::loadPng(w.out("a.png"), img));
    EXPECT_EQ(img.width, 30);
}

TEST(Generator, OutputIsTheSameOnEveryRun) {
    Workspace w;
    w.manifest("picture \"a.png\" size=64x48 shape=hand\nskeleton \"s\" figure=bird height=100 anims=Fly,Idle\n");
    ASSERT_EQ(w.generate(), 0);
    std::string png1, json1;
    readFile(w.out("a.png"), png1);
    readFile(w.out("s.json"), json1);
    // Without this the second run would find fresh files and leave them, and the test would
    // compare the first run's output with itself.
    fs::remove_all(w.out());
    ASSERT_EQ(w.generate(), 0);
    std::string png2, json2;
    readFile(w.out("a.png"), png2);
    readFile(w.out("s.json"), json2);
    EXPECT_EQ(png1, png2);
    EXPECT_EQ(json1, json2);
    EXPECT_LT(json2.find("\"Fly\""), json2.find("\"Idle\"")) << "the first animation stays first";
}

namespace {

// Every file of the pack, by its path within it, with its bytes.
std::map<std::string, std::string> packFiles(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::string bytes;
        EXPECT_TRUE(readFile(e.path().string(), bytes)) << e.path();
        // The key is relative to the pack, so packs under different temporary directories can be
        // matched name by name.
        files[fs::relative(e.path(), dir).string()] = bytes;
    }
    return files;
}

}  // namespace

// Sounds are made by outside programs whose dither and noise are random unless told otherwise.
TEST(Generator, TwoBuildsOfAPackAreTheSameByteForByte) {
    const std::string manifest =
        "effect \"pluck.mp3\" wave=pluck freq=300 length=0.2\n"
        "effect \"sweep.mp3\" wave=triangle freq=200-900 length=0.2\n"
        "effect \"beep.mp3\" wave=sine freq=440 length=0.15 loop=yes\n"
        "music \"tune.mp3\" notes=C5,R,E5 beat=0.1\n"
        "voice \"HELLO .mp3\"\n"
        "picture \"p.png\" size=40x30 shape=cloud\n"
        "particle \"sparks.plist\" style=glitter texture=\"p.png\"\n";
    // Two roots rather than two runs in one: a directory path that found its way into an output
    // file would show up as a difference too.
    Workspace first, second;
    first.manifest(manifest);
    second.manifest(manifest);
    ASSERT_EQ(first.generate(), 0);
    ASSERT_EQ(second.generate(), 0);
    const auto a = packFiles(first.out()), b = packFiles(second.out());
    // Two packs that both lack their sounds would still compare equal, so their presence is
    // checked first.
    ASSERT_TRUE(a.count("pluck.mp3") && a.count("tune.mp3") && a.count("HELLO .mp3")) << "the sounds were made";
    // Equal counts, together with each name of a being found in b below, mean that neither pack
    // has a file the other lacks.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        ASSERT_TRUE(b.count(name)) << name;
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and not its binary
        // content.
        EXPECT_TRUE(bytes == b.at(name)) << name << " differs between the two builds";
    }
}

TEST(Generator, RemovesFilesOfLinesThatLeftTheManifest) {
    Workspace w;
    w.manifest("picture \"keep.png\" size=8x8\nskeleton \"gone\" figure=sun height=60 anims=Idle\n");
    ASSERT_EQ(w.generate(), 0);
    // Shows that the skeleton's files were there, so that their absence later means they were
    // removed.
    ASSERT_TRUE(fs::exists(w.out("gone_page.png")));
    writeFileAtomic(w.out("static.plist"), "<plist/>");  // copied in by someone else
    w.manifest("picture \"keep.png\" size=8x8\n");
    ASSERT_EQ(w.generate(), 0);
    EXPECT_FALSE(fs::exists(w.out("gone.json")));
    EXPECT_FALSE(fs::exists(w.out("gone_page.png")));
    EXPECT_TRUE(fs::exists(w.out("keep.png")));
    EXPECT_TRUE(fs::exists(w.out("static.plist")));
}

TEST(Generator, BadLineFailsTheRunButMakesTheRest) {
    Workspace w;
    w.manifest("picture \"good.png\" size=8x8\npicture \"bad.png\" size=8x8 shape=blob\nskeleton \"k\" anims=Dance\n");
    // Two of the three lines are bad, an unknown shape and an unknown animation, yet the status is
    // 1: it says that something failed, not how many lines did.
    EXPECT_EQ(w.generate(), 1);
    EXPECT_TRUE(decodes(w.out("good.png")));
    EXPECT_FALSE(fs::exists(w.out("bad.png")));
    EXPECT_FALSE(fs::exists(w.out("k.json")));
}

// A shifted figure is drawn beside its root; bones placed on the root stay where they are
// given. A malformed shift fails its line.
TEST(Generator, ShiftMovesTheDrawnFigureButNotTheRootBones) {
    Workspace w;
    w.manifest("skeleton \"plain\" height=1000 anims=Idle bones=cup@root:500:200\n"
               "skeleton \"moved\" height=1000 shift=300:0 anims=Idle bones=cup@root:500:200\n"
               "skeleton \"broken\" height=1000 shift=300 anims=Idle\n");
    // The status is 1 because of "broken", whose shift has one number where "moved" gives two,
    // x:y. The other two skeletons must still load.
    EXPECT_EQ(w.generate(), 1);
    EXPECT_FALSE(fs::exists(w.out("broken.json")));
    auto plain = loadPackSkeleton(w.out(), "plain");
    auto moved = loadPackSkeleton(w.out(), "moved");
    ASSERT_TRUE(plain && moved);
    // Gives a bone's place in the setup pose. World positions are worked out by
    // updateWorldTransform(), so it has to run before they are read. A missing bone gives a
    // far-off point that cannot pass for (500, 200).
    auto worldOf = [](const eng::RefPtr<eng::SkeletonData>& data, const char* bone) {
        eng::Skeleton sk(data);
        sk.setToSetupPose();
        sk.updateWorldTransform();
        eng::Bone* b = sk.findBone(bone);
        return b ? eng::Vec2(b->worldX(), b->worldY()) : eng::Vec2(-1e9f, -1e9f);
    };
    EXPECT_EQ(worldOf(moved, "cup"), worldOf(plain, "cup"));
    EXPECT_EQ(worldOf(plain, "cup"), eng::Vec2(500, 200));
    // The hip belongs to the drawn figure, so shift=300:0 must move it 300 in x and nothing in y,
    // while the cup stays at (500, 200) in both skeletons.
    const eng::Vec2 hipPlain = worldOf(plain, "hip"), hipMoved = worldOf(moved, "hip");
    EXPECT_FLOAT_EQ(hipMoved.x - hipPlain.x, 300);
    EXPECT_FLOAT_EQ(hipMoved.y, hipPlain.y);
}

TEST(ProcessPool, PassesNamesWithSpacesAndQuotesWhole) {
    Workspace w;
    const std::string src = w.root() + "/in file.txt";
    const std::string tmp = w.root() + "/it's \"tmp\".txt";
    const std::string dst = w.root() + "/it's a \"name\" .txt";
    writeFileAtomic(src, "hello");
    std::vector<Job> jobs(1);
    jobs[0].label = "copy";
    // A step is a list of separate arguments, program first. Each path must reach cp as one
    // argument, although the names hold spaces, an apostrophe and double quotes.
    jobs[0].steps = {{"cp", src, tmp}};
    jobs[0].result = tmp;
    jobs[0].target = dst;
    // runJobs returns the labels of the jobs that failed, so empty means success. The step writes
    // only tmp; that dst holds the text afterwards shows the result was put in its target's place.
    EXPECT_TRUE(runJobs(jobs, 2).empty());
    std::string got;
    ASSERT_TRUE(readFile(dst, got));
    EXPECT_EQ(got, "hello");
}

TEST(ProcessPool, ReportsMissingProgramsAndFailures) {
    std::vector<Job> jobs(3);
    jobs[0].label = "absent";
    jobs[0].steps = {{"pw-no-such-program-anywhere"}};
    jobs[1].label = "fails";
    jobs[1].steps = {{"false"}};
    jobs[2].label = "fine";
    jobs[2].steps = {{"true"}, {"true"}};
    auto failed = runJobs(jobs, 3);
    EXPECT_EQ(failed.size(), 2u);
    // The labels are looked up rather than compared as a list, so the test does not depend on the
    // order in which the jobs end.
    EXPECT_NE(std::find(failed.begin(), failed.end(), "absent"), failed.end());
    EXPECT_NE(std::find(failed.begin(), failed.end(), "fails"), failed.end());
}

TEST(AssetCheck, AnEmptyOrPartialFolderListsEveryFileTheReferencePackHas) {
    Workspace w;
    w.manifest("picture \"a.png\" size=20x20\npicture \"b c.png\" size=20x20\nskeleton \"s\" figure=bird height=100 anims=Fly\n");
    ASSERT_EQ(w.generate(), 0);
    testsupport::TempDir art("pw-art");
    ASSERT_TRUE(art.ok());
    // Turns the problems into their names, keeping their order, and fails if one is reported as
    // anything other than missing.
    auto names = [](const std::vector<AssetProblem>& problems) {
        std::vector<std::string> out;
        for (const AssetProblem& p : problems) {
            EXPECT_TRUE(p.missing) << p.name;
            out.push_back(p.name);
        }
        return out;
    };
    // The generator leaves a manifest.txt in its pack; here it serves as the list of what the art
    // folder should hold.
    const std::string reference = w.out("manifest.txt");
    // The manifest comes first, then the files in the order of their lines. The one skeleton line
    // stands for three files: s.json, s.atlas and s_page.png.
    EXPECT_EQ(names(findAssetProblems(art.path().string(), reference)),
              (std::vector<std::string>{"manifest.txt", "a.png", "b c.png", "s.json", "s.atlas", "s_page.png"}));
    // Without a reference only the manifest itself can be named.
    EXPECT_EQ(names(findAssetProblems(art.path().string())), std::vector<std::string>{"manifest.txt"});

    fs::copy_file(w.out("a.png"), art.path() / "a.png");
    fs::copy_file(w.out("s.json"), art.path() / "s.json");
    // The two copied files drop out and the rest keep their order. Files are judged one by one:
    // having s.json does not excuse the missing s.atlas and s_page.png.
    EXPECT_EQ(names(findAssetProblems(art.path().string(), reference)),
              (std::vector<std::string>{"manifest.txt", "b c.png", "s.atlas", "s_page.png"}));
}
