/*
 * Checks how FileUtils finds names along its search paths, reads whole files and keeps written
 * names inside a writable directory. Each test gets its own temporary directory, filled through
 * write, and a log capture that tells silent refusals from reported ones. A name that is not found
 * leaves the log empty, while reading a directory or asking for a writable name that is refused
 * adds to it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.ok());
        root = tmp_.path();
    }
    std::string write(const std::string& rel, const std::string& content) {
        // Parent folders are made first because an ofstream does not create them. The returned
        // path is the full one, ready to compare with what FileUtils gives back.
        fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    std::string dir(const std::string& rel) { return (root / rel).string(); }

    testsupport::TempDir tmp_{"pw-files"};
    fs::path root;
    testsupport::LogCapture capture_;
    // A reference into capture_, which must therefore stay declared before it.
    std::vector<std::string>& lines = capture_.lines;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndNamesStayByteExact) {
    // This name exists under both search paths with different text, so the result shows which path
    // was asked first.
    write("a/shared.png", "from a");
    write("b/shared.png", "from b");
    write("b/only-b.png", "b");
    write("b/WONDERFUL '.mp3", "quote");
    write("b/REMOVE THE THORNS .mp3", "space");
    write("b/fonts/cars.ttf", "font");
    FileUtils files;
    files.addSearchPath(dir("a") + "/");  // a trailing slash must not double up
    files.addSearchPath(dir("b"));

    EXPECT_EQ(files.fullPathForName("shared.png"), dir("a") + "/shared.png");
    EXPECT_EQ(files.fullPathForName("only-b.png"), dir("b") + "/only-b.png");
    EXPECT_EQ(files.fullPathForName("WONDERFUL '.mp3"), dir("b") + "/WONDERFUL '.mp3");
    EXPECT_EQ(files.fullPathForName("REMOVE THE THORNS .mp3"), dir("b") + "/REMOVE THE THORNS .mp3");
    EXPECT_EQ(files.fullPathForName("fonts/cars.ttf"), dir("b") + "/fonts/cars.ttf");

    // Near misses of the odd names are different files.
    for (const char* miss : {"WONDERFUL'.mp3", "WONDERFUL '.MP3", "REMOVE THE THORNS.mp3", "shared.png ", "", "fonts"})
        EXPECT_EQ(files.fullPathForName(miss), "") << "'" << miss << "'";
    EXPECT_TRUE(lines.empty()) << "missing names are for the caller to report";

    std::string text;
    ASSERT_TRUE(files.readText("shared.png", text));
    EXPECT_EQ(text, "from a");
}

TEST_F(FileUtilsTest, AbsolutePathsOfExistingFilesPassThrough) {
    std::string saved = write("w/Image_Save.png", "pixels");
    FileUtils files;
    // This folder is not created, so the absolute path has to be found without help from a search
    // path.
    files.addSearchPath(dir("assets"));
    EXPECT_EQ(files.fullPathForName(saved), saved);
    EXPECT_EQ(files.fullPathForName(dir("w/nothing.png")), "");
    EXPECT_EQ(files.fullPathForName(dir("w")), "") << "a directory is not a file";

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(files.readFile(saved, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "pixels");
}

TEST_F(FileUtilsTest, ReadingKeepsBinaryBytesAndEmptiesOutputOnFailure) {
    // The length is passed because the text holds zero bytes: built from the bare literal, the
    // string would end before its first byte. The nine bytes also include a CR LF pair, which a
    // text-mode conversion could change.
    std::string binary("\0\x01\xff\r\n\0end", 9);
    write("a/blob.bin", binary);
    write("a/empty.txt", "");
    FileUtils files;
    files.addSearchPath(dir("a"));

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(files.readFile("blob.bin", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), binary);

    // The old content shows that reading an empty file succeeds and still overwrites the output,
    // just as the failing reads below must clear theirs.
    std::string text = "stale";
    ASSERT_TRUE(files.readText("empty.txt", text));
    EXPECT_EQ(text, "");

    bytes = {1, 2, 3};
    EXPECT_FALSE(files.readFile("missing.bin", bytes));
    EXPECT_TRUE(bytes.empty());
    text = "stale";
    EXPECT_FALSE(files.readText("", text));
    EXPECT_TRUE(text.empty());

    std::string raw;
    EXPECT_FALSE(FileUtils::readWholeFile(dir("a"), raw)) << "directories are refused";
    EXPECT_FALSE(lines.empty()) << "reading a directory is an error worth a log line";
}

TEST_F(FileUtilsTest, WritableDirectoryIsCreatedAndNamesStayInside) {
    FileUtils files;
    EXPECT_EQ(files.writableFullPath("Image_Save.png"), "");
    EXPECT_EQ(lines.size(), 1u) << "asking before a writable directory is set is logged";

    // Several levels are missing here, so the whole chain of folders has to be created.
    ASSERT_TRUE(files.setWritablePath(dir("deep/er/writable")));
    EXPECT_TRUE(fs::is_directory(dir("deep/er/writable")));
    EXPECT_EQ(files.writablePath(), dir("deep/er/writable"));
    EXPECT_EQ(files.writableFullPath("Image_Save3.png"), dir("deep/er/writable") + "/Image_Save3.png");
    EXPECT_EQ(files.writableFullPath("a b '.png"), dir("deep/er/writable") + "/a b '.png");
    EXPECT_EQ(files.writableFullPath("..name"), dir("deep/er/writable") + "/..name") << "only a '..' component climbs";

    lines.clear();
    // The second name goes down one level and up two, so it ends outside although it starts
    // inside. The last three are the parent itself, an absolute path and an empty name.
    for (const char* bad : {"../escape.png", "sub/../../escape.png", "..", "/etc/passwd", ""})
        EXPECT_EQ(files.writableFullPath(bad), "") << bad;
    // Five refused names, one log line for each.
    EXPECT_EQ(lines.size(), 5u);
}

TEST_F(FileUtilsTest, WritableDirectoryThatCannotBeCreatedIsReported) {
    // A regular file cannot have children, so creating blocker/sub fails whatever rights the user
    // running the test has.
    write("blocker", "a file where the directory should go");
    FileUtils files;
    EXPECT_FALSE(files.setWritablePath(dir("blocker/sub")));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("blocker/sub"), std::string::npos);
    EXPECT_FALSE(files.setWritablePath(""));
}

}  // namespace
