// Two game processes on one data folder: each writes the whole store again and again while a
// third reads it. The reader must only ever meet a complete file written by one of them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/SettingsStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 40;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One generation of one writer: every key carries the writer's mark and the round, so a file
// made of two writes (or of two generations) shows at once.
void writeGeneration(SettingsStore& s, char writer, int round) {
    const std::string stamp = std::string(1, writer) + "-" + std::to_string(round);
    s.setString("writer", std::string(1, writer));
    s.setInt("round", round);
    for (int k = 0; k < kKeys; ++k)
        s.setString("key" + std::to_string(k), stamp + std::string(static_cast<size_t>(600 + k), 'x'));
}

// What a reader makes of the bytes: "" when they are one writer's complete generation,
// otherwise what is wrong with them.
std::string judge(const std::string& bytes, const fs::path& scratch) {
    if (bytes.empty()) return "empty file";
    {
        std::ofstream(scratch, std::ios::binary | std::ios::trunc) << bytes;
    }
    SettingsStore s(scratch.string());
    if (s.size() != static_cast<size_t>(kKeys + 2)) return "holds " + std::to_string(s.size()) + " entries";
    const std::string writer = s.getString("writer");
    const std::string stamp = writer + "-" + std::to_string(s.getInt("round"));
    for (int k = 0; k < kKeys; ++k) {
        if (s.getString("key" + std::to_string(k)) != stamp + std::string(static_cast<size_t>(600 + k), 'x'))
            return "key" + std::to_string(k) + " is not of " + stamp;
    }
    return "";
}

// A writer process: starts the way a game does (opening the store), rewrites it `rounds`
// times, and now and then starts over as a relaunch would. Exit code 0 when every flush held.
[[noreturn]] void runWriter(const std::string& file, char writer, int rounds) {
    int failed = 0;
    {
        auto store = std::make_unique<SettingsStore>(file);
        for (int round = 1; round <= rounds; ++round) {
            if (round % 25 == 0) store = std::make_unique<SettingsStore>(file);
            writeGeneration(*store, writer, round);
            if (!store->flush()) ++failed;
        }
    }
    _exit(failed == 0 ? 0 : 1);
}

bool running(pid_t pid, int& status) { return waitpid(pid, &status, WNOHANG) == 0; }

class SettingsStoreWritersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.ok());
        file = (tmp_.path() / "UserDefault.xml").string();
        scratchDir = tmp_.path() / "reader";
        fs::create_directories(scratchDir);
    }
    testsupport::TempDir tmp_{"pw-writers"};
    std::string file;
    fs::path scratchDir;
};

TEST_F(SettingsStoreWritersTest, AReaderOnlyEverSeesOneWritersCompleteFile) {
    {
        SettingsStore first(file);
        writeGeneration(first, 'S', 0);
        ASSERT_TRUE(first.flush());
    }
    ASSERT_EQ(judge(slurp(file), scratchDir / "check.xml"), "");

    testsupport::LogCapture quiet;  // the reader's own scratch stores
    const pid_t a = fork();
    ASSERT_GE(a, 0);
    if (a == 0) runWriter(file, 'A', 300);
    const pid_t b = fork();
    ASSERT_GE(b, 0);
    if (b == 0) runWriter(file, 'B', 300);

    int reads = 0;
    std::vector<std::string> faults;
    int statusA = 0, statusB = 0;
    bool aRunning = true, bRunning = true;
    while (aRunning || bRunning) {
        if (aRunning) aRunning = running(a, statusA);
        if (bRunning) bRunning = running(b, statusB);
        std::ifstream probe(file, std::ios::binary);
        if (!probe) {
            faults.push_back("no file");
            continue;
        }
        std::stringstream s;
        s << probe.rdbuf();
        ++reads;
        const std::string why = judge(s.str(), scratchDir / "check.xml");
        if (!why.empty()) faults.push_back(why);
    }
    ASSERT_TRUE(WIFEXITED(statusA) && WIFEXITED(statusB));
    EXPECT_EQ(WEXITSTATUS(statusA), 0) << "a flush of writer A failed";
    EXPECT_EQ(WEXITSTATUS(statusB), 0) << "a flush of writer B failed";
    EXPECT_GT(reads, 10);
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << reads << " reads went wrong, first: " << faults.front();

    // The last writer's file stands whole, and neither left a temporary behind.
    const std::string last = slurp(file);
    EXPECT_EQ(judge(last, scratchDir / "check.xml"), "");
    EXPECT_NE(last.find("300"), std::string::npos);
    for (const auto& entry : fs::directory_iterator(tmp_.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "UserDefault.xml" || name == "UserDefault.xml.lock" || name == "reader") << name;
    }
}

// A process that stays alive until told to go: its pid stands for another game still running.
struct LiveProcess {
    pid_t pid = -1;
    int release[2] = {-1, -1};
    LiveProcess() {
        if (pipe(release) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(release[1]);
            char c;
            (void)!read(release[0], &c, 1);
            _exit(0);
        }
        close(release[0]);
    }
    ~LiveProcess() { end(); }
    void end() {
        if (pid <= 0) return;
        close(release[1]);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

TEST_F(SettingsStoreWritersTest, LoadingLeavesAnotherWritersTemporaryAlone) {
    {
        SettingsStore s(file);
        s.setInt("stickers", 4);
        ASSERT_TRUE(s.flush());
    }
    LiveProcess other;
    ASSERT_GT(other.pid, 0);
    // Half written by the other game, which is about to rename it into place.
    const std::string theirs = file + ".tmp-" + std::to_string(other.pid) + "-0";
    std::ofstream(theirs, std::ios::binary) << "<settings><value key=\"stick";
    // And the fixed name older builds used, which some old writer may still be filling.
    std::ofstream(file + ".tmp", std::ios::binary) << "<settings>";

    testsupport::LogCapture log;
    SettingsStore s(file);
    EXPECT_EQ(s.getInt("stickers"), 4);
    EXPECT_TRUE(fs::exists(theirs)) << "a live writer's temporary is not ours to delete";
    EXPECT_TRUE(fs::exists(file + ".tmp"));
    EXPECT_EQ(slurp(theirs), "<settings><value key=\"stick");
}

TEST_F(SettingsStoreWritersTest, ATemporaryLeftByAGameThatEndedIsCleared) {
    {
        SettingsStore s(file);
        s.setInt("stickers", 4);
        ASSERT_TRUE(s.flush());
    }
    LiveProcess gone;
    ASSERT_GT(gone.pid, 0);
    const pid_t pid = gone.pid;
    gone.end();  // reaped: nobody can be writing under that number now
    const std::string leftover = file + ".tmp-" + std::to_string(pid) + "-3";
    std::ofstream(leftover, std::ios::binary) << "<settings>";
    const std::string foreign = file + ".tmp-notanumber";
    std::ofstream(foreign, std::ios::binary) << "?";

    testsupport::LogCapture log;
    SettingsStore s(file);
    EXPECT_EQ(s.getInt("stickers"), 4);
    EXPECT_FALSE(fs::exists(leftover)) << "the crashed write's leftover is cleared";
    EXPECT_TRUE(fs::exists(foreign)) << "a name that is not of our making stays";
    EXPECT_EQ(log.count(leftover), 1u);

    // The same for a store named relative to the working folder.
    std::ofstream(leftover, std::ios::binary) << "<settings>";
    const fs::path cwd = fs::current_path();
    fs::current_path(tmp_.path());
    {
        SettingsStore relative("UserDefault.xml.2");
        std::ofstream(tmp_.path() / ("UserDefault.xml.2.tmp-" + std::to_string(pid) + "-0")) << "x";
        relative.load();
    }
    fs::current_path(cwd);
    EXPECT_FALSE(fs::exists(tmp_.path() / ("UserDefault.xml.2.tmp-" + std::to_string(pid) + "-0")));
    EXPECT_TRUE(fs::exists(leftover)) << "another store's name is not this one's";
}

TEST_F(SettingsStoreWritersTest, ASecondGameOnTheFolderWarnsOnceAndPlaysOn) {
    testsupport::LogCapture log;
    // Another game process holds the folder: a child opens the store and waits.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore held(file);
        (void)!write(ready[1], "r", 1);
        char c;
        (void)!read(release[0], &c, 1);
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);

    {
        SettingsStore second(file);
        EXPECT_FALSE(second.holdsLock());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines.front().find("another game"), std::string::npos) << log.lines.front();
        EXPECT_NE(log.lines.front().find(tmp_.path().string()), std::string::npos) << log.lines.front();
        // It plays on: reads, writes and flushes as usual, and warns no more.
        second.setInt("level", 2);
        EXPECT_TRUE(second.flush());
        second.load();
        EXPECT_EQ(second.getInt("level"), 2);
        EXPECT_EQ(log.lines.size(), 1u);
    }

    (void)!write(release[1], "x", 1);
    waitpid(child, nullptr, 0);
    // Once the other game is gone the folder is free again.
    log.lines.clear();
    SettingsStore alone(file);
    EXPECT_TRUE(alone.holdsLock());
    EXPECT_EQ(alone.getInt("level"), 2);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // Within one process too, a second store on the file finds it taken.
    SettingsStore twice(file);
    EXPECT_EQ(log.count("another game"), 1u);
}

}  // namespace
