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
    for (bool durable : {false, true}) {
        FileReplaceOptions options;
        options.durable = durable;
        const std::string text = durable ? "durable" : "new";
        EXPECT_TRUE(replaceFile(target.string(), text.data(), text.size(), options).ok());
        EXPECT_EQ(read(target), text);
        EXPECT_FALSE(fs::exists(dir / "store.plist.tmp"));
    }
}

TEST_F(FileReplaceTest, AFailedWriteLeavesTheOldFileAsItWas) {
    struct Case {
        const char* name;
        FileReplaceResult::Stage stage;
        bool tempLeft;
    };
    const fs::path target = dir / "store.plist";
    for (const Case c : {Case{"stopped before the rename", FileReplaceResult::Stage::Stopped, true},
                         Case{"temporary in a missing folder", FileReplaceResult::Stage::Create, false},
                         Case{"target is a folder", FileReplaceResult::Stage::Rename, false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        write(target, "old");
        FileReplaceOptions options;
        fs::path dest = target;
        if (c.stage == FileReplaceResult::Stage::Stopped) options.beforeRename = [] { return false; };
        if (c.stage == FileReplaceResult::Stage::Create) options.tempPath = (dir / "no" / "such.tmp").string();
        if (c.stage == FileReplaceResult::Stage::Rename) {
            dest = dir / "folder";
            fs::create_directories(dest / "inside");
        }
        const std::string text = "new";
        const FileReplaceResult r = replaceFile(dest.string(), text.data(), text.size(), options);
        EXPECT_EQ(r.stage, c.stage);
        EXPECT_EQ(read(target), "old");
        const fs::path temp = options.tempPath.empty() ? fs::path(dest.string() + ".tmp") : fs::path(options.tempPath);
        EXPECT_EQ(fs::exists(temp), c.tempLeft);
        if (c.stage != FileReplaceResult::Stage::Stopped) {
            EXPECT_NE(r.error, 0);
        }
    }
}
