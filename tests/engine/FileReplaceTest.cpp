/*
 * Exercises replaceFile, which writes the new bytes to a temporary and renames it over the target,
 * and temporaryOwner, which reads a process id out of a temporary's name. Each fixture test starts
 * with a directory made in SetUp and removed in TearDown, so counting its entries shows whether a
 * temporary stayed behind. The beforeRename hook lets a test act between the write and the rename:
 * returning false stops there, returning true lets the rename go on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/io/FileReplace.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct FileReplaceTest : ::testing::Test {
    // The process id keeps test programs that run at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("pemblewick-replace-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void write(const fs::path& p, const std::string& s) const { std::ofstream(p, std::ios::binary) << s; }
};

}  // namespace

TEST_F(FileReplaceTest, ReplacesTheFileWholeAndLeavesNoTemporary) {
    const fs::path target = dir / "store.plist";
    write(target, "old");
    // The second round replaces what the first one wrote. The two texts differ, so a durable write
    // that did nothing would still read as "new" and fail.
    for (bool durable : {false, true}) {
        FileReplaceOptions options;
        options.durable = durable;
        const std::string text = durable ? "durable" : "new";
        EXPECT_TRUE(replaceFile(target.string(), text.data(), text.size(), options).ok());
        EXPECT_EQ(read(target), text);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary left";
    }
}

TEST_F(FileReplaceTest, AFailedWriteLeavesTheOldFileAsItWas) {
    struct Case {
        const char* name;
        FileReplaceResult::Stage stage;
        bool tempLeft;
    };
    const fs::path target = dir / "store.plist";
    // The expected stage also selects the set-up below that makes the write end there.
    for (const Case c : {Case{"stopped before the rename", FileReplaceResult::Stage::Stopped, true},
                         Case{"temporary in a missing folder", FileReplaceResult::Stage::Create, false},
                         Case{"target is a folder", FileReplaceResult::Stage::Rename, false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        write(target, "old");
        FileReplaceOptions options;
        fs::path dest = target;
        if (c.stage == FileReplaceResult::Stage::Stopped) {
            options.tempPath = (dir / "store.plist.tmp").string();
            options.beforeRename = [](const std::string&) { return false; };
        }
        // The folder "no" is not created, so the temporary cannot be opened and the target is not
        // reached.
        if (c.stage == FileReplaceResult::Stage::Create) options.tempPath = (dir / "no" / "such.tmp").string();
        if (c.stage == FileReplaceResult::Stage::Rename) {
            dest = dir / "folder";
            // A file cannot be renamed over a folder, and here the folder is not even empty. The
            // write of the temporary succeeds first, so this case also checks that the temporary
            // is removed again.
            fs::create_directories(dest / "inside");
        }
        const std::string text = "new";
        const FileReplaceResult r = replaceFile(dest.string(), text.data(), text.size(), options);
        EXPECT_EQ(r.stage, c.stage);
        EXPECT_EQ(read(target), "old");
        if (c.tempLeft) {
            EXPECT_TRUE(fs::exists(options.tempPath));
        } else {
            for (const auto& e : fs::directory_iterator(dir))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        }
        // A stop asked for by the hook is no system failure, so an error number is expected only
        // from the other two stages.
        if (c.stage != FileReplaceResult::Stage::Stopped) {
            EXPECT_NE(r.error, 0);
        }
    }
}

// A second writer of the same file between this one's write and its rename (two runs saving one
// screenshot) takes its own temporary: both writes succeed and the later rename wins.
TEST_F(FileReplaceTest, TwoWritersOfOneFileKeepTheirOwnTemporaries) {
    const fs::path target = dir / "shot.png";
    const std::string first = "first", second = "second";
    FileReplaceOptions options;
    bool innerOk = false;
    options.beforeRename = [&](const std::string&) {
        // The inner call takes default options, so it has no hook and does not recurse. It
        // finishes its rename first, and the outer rename then puts "first" over "second".
        innerOk = replaceFile(target.string(), second.data(), second.size()).ok();
        return true;
    };
    EXPECT_TRUE(replaceFile(target.string(), first.data(), first.size(), options).ok());
    EXPECT_TRUE(innerOk);
    EXPECT_EQ(read(target), first);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary left";
}

// A leftover of an earlier run that had this process's id is never taken over: the write
// picks the next free name and the leftover stays as it was.
TEST_F(FileReplaceTest, ALeftoverWithTheSameNameIsNeverTruncated) {
    const fs::path target = dir / "settings.xml";
    // These names take the numbers 0 to 49 under this process's own prefix, so a write that would
    // use one of them has to step past it.
    for (int n = 0; n < 50; ++n) write(temporaryPrefix(target.string()) + std::to_string(n), "leftover");
    std::string used;
    FileReplaceOptions options;
    options.beforeRename = [&](const std::string& tmp) {
        used = tmp;
        return true;
    };
    const std::string text = "new";
    ASSERT_TRUE(replaceFile(target.string(), text.data(), text.size(), options).ok());
    EXPECT_EQ(read(target), "new");
    // rfind with position 0 can only match at the start, so a result of 0 means that the name
    // begins with the prefix.
    EXPECT_EQ(used.rfind(temporaryPrefix(target.string()), 0), 0u) << used;
    for (int n = 0; n < 50; ++n) EXPECT_EQ(read(temporaryPrefix(target.string()) + std::to_string(n)), "leftover") << n;
}

TEST(FileReplaceNames, TheOwnerOfATemporaryIsReadFromItsName) {
    const std::string path = "/data/settings.xml";
    struct Case { std::string candidate; long owner; };
    // An owner is read only from the exact path followed by ".tmp-", digits, a dash and digits.
    // The other shapes here give -1, including a missing number, a letter among the digits, a
    // thirteen-digit id and another file's path. The first case ties the names that
    // temporaryPrefix starts to the ones temporaryOwner understands.
    const Case cases[] = {
        {temporaryPrefix(path) + "7", static_cast<long>(::getpid())},
        {path + ".tmp-123-0", 123},
        {path + ".tmp-1-42", 1},
        {path + ".tmp", -1},
        {path + ".tmp-", -1},
        {path + ".tmp-123", -1},
        {path + ".tmp-123-", -1},
        {path + ".tmp--5", -1},
        {path + ".tmp-12a-0", -1},
        {path + ".tmp-123-0x", -1},
        {path + ".tmp-1234567890123-0", -1},
        {"/data/other.xml.tmp-123-0", -1},
        {path + ".corrupt-1", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(temporaryOwner(path, c.candidate), c.owner) << c.candidate;
}
