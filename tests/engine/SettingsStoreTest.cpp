/*
 * Checks a store of typed key/value settings against the file it writes, from plain round trips to
 * damaged files, interrupted writes and paths that cannot be written. The usual pattern is to let
 * one store flush, explicitly or in its destructor, and then to open another on the same path, so
 * that the values read can only have come from disk. Each test gets its own temporary folder and a
 * capture of the log, and many of them count the logged lines exactly. Such a test has to clear
 * the captured lines before the step it measures, and the scopes around the stores decide when the
 * destructor's write happens.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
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

// Reads in binary mode, so comparisons hold byte for byte. A file that cannot be opened gives an
// empty string, just as an empty file does, which is why tests check separately that a file exists
// where that matters.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its folder.
        ASSERT_TRUE(tmp_.ok());
        root = tmp_.path();
        file = (root / "UserDefault.xml").string();
    }
    void writeRaw(const std::string& path, const std::string& content) {
        // The stream is a temporary, closed at the end of this statement, so the content is in the
        // file before the next line opens it.
        std::ofstream(path, std::ios::binary) << content;
    }

    // Members are destroyed in reverse order, and after the locals of the test body. A store that
    // flushes in its destructor at the end of a test therefore still finds the folder and the log
    // capture in place.
    testsupport::TempDir tmp_{"pw-settings"};
    fs::path root;
    std::string file;
    testsupport::LogCapture capture_;
    // An alias into capture_, so it has to be declared after it. Clearing it empties the capture's
    // own list.
    std::vector<std::string>& lines = capture_.lines;
};

// Keys the XML layer could mangle: markup characters, whitespace at the ends, control bytes,
// NUL, the escape character itself, non-ASCII and bytes that are not UTF-8 at all.
const std::vector<std::string>& oddKeys() {
    // The key with a NUL is built with its length, 3 + 1 + 6 = 10 bytes; from a bare literal the
    // string would end at "nul".
    static const std::vector<std::string> keys = {
        "",        " ",        "  padded  ", "a<b>&\"c'", "line\nbreak\ttab\r", std::string("nul\0inside", 10),
        "%41%",    "100%",     "ключ",       "\x01\x7f\xff\xfe", "]]>",          "isSoundOn",
    };
    return keys;
}

TEST_F(SettingsStoreTest, EveryTypeRoundTripsThroughTheFileWithOddKeys) {
    {
        SettingsStore s(file);
        int i = 0;
        for (const std::string& k : oddKeys()) {
            // The type prefix keeps the four entries made from one key apart; without it each
            // write would replace the one before.
            s.setString("s:" + k, "value of " + k);
            // Gives a different number for each key, negative for the first: -7, 999996, 1999999
            // and so on.
            s.setInt("i:" + k, i * 1000003 - 7);
            s.setFloat("f:" + k, 0.1f * static_cast<float>(i) - 3.0f);
            s.setBool("b:" + k, i % 2 == 0);
            ++i;
        }
        s.setInt("min", INT_MIN);
        s.setInt("max", INT_MAX);
        // The smallest normal and the largest finite float. Together with a third, which has no
        // short decimal form, they show whether the text in the file carries enough digits.
        s.setFloat("tiny", 1.17549435e-38f);
        s.setFloat("huge", 3.40282347e38f);
        s.setFloat("third", 1.0f / 3.0f);
        s.setString("empty", "");
        s.setString("spaces", "   ");
        ASSERT_TRUE(s.flush());
    }
    // The first store is gone by now, so everything below comes from the file.
    SettingsStore back(file);
    int i = 0;
    for (const std::string& k : oddKeys()) {
        SCOPED_TRACE("key '" + k + "'");
        EXPECT_TRUE(back.has("s:" + k));
        EXPECT_EQ(back.getString("s:" + k), "value of " + k);
        EXPECT_EQ(back.getInt("i:" + k), i * 1000003 - 7);
        EXPECT_EQ(back.getFloat("f:" + k), 0.1f * static_cast<float>(i) - 3.0f);  // exact, not near
        EXPECT_EQ(back.getBool("b:" + k), i % 2 == 0);
        ++i;
    }
    EXPECT_EQ(back.getInt("min"), INT_MIN);
    EXPECT_EQ(back.getInt("max"), INT_MAX);
    EXPECT_EQ(back.getFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(back.getFloat("huge"), 3.40282347e38f);
    EXPECT_EQ(back.getFloat("third"), 1.0f / 3.0f);
    EXPECT_TRUE(back.has("empty"));
    // A stored empty string counts as a value, so the default must not replace it.
    EXPECT_EQ(back.getString("empty", "default"), "");
    EXPECT_EQ(back.getString("spaces"), "   ");
    // Twelve odd keys in four types plus the seven single entries: 12 * 4 + 7 = 55. Two keys that
    // became one in the file would make this smaller.
    EXPECT_EQ(back.size(), oddKeys().size() * 4 + 7);
    EXPECT_TRUE(lines.empty());
}

TEST_F(SettingsStoreTest, MissingKeysReadAsDefaults) {
    SettingsStore s(file);
    EXPECT_FALSE(s.has("never"));
    EXPECT_FALSE(s.getBool("never"));
    EXPECT_EQ(s.getInt("never"), 0);
    EXPECT_EQ(s.getFloat("never"), 0.0f);
    EXPECT_EQ(s.getString("never"), "");
    EXPECT_TRUE(s.getBool("never", true));
    EXPECT_EQ(s.getInt("never", 42), 42);
    EXPECT_EQ(s.getFloat("never", 2.5f), 2.5f);
    EXPECT_EQ(s.getString("never", "x"), "x");

    // A stored value wins over the default, even when it equals the type's zero.
    s.setInt("zero", 0);
    s.setBool("no", false);
    EXPECT_EQ(s.getInt("zero", 42), 0);
    EXPECT_FALSE(s.getBool("no", true));
    EXPECT_FALSE(fs::exists(file)) << "a missing file is simply empty; nothing is written before flush";
    EXPECT_TRUE(lines.empty());
}

TEST_F(SettingsStoreTest, ReadsOfAnotherTypeConvertWhereTheMeaningIsPlain) {
    SettingsStore s(file);
    s.setBool("b", true);
    s.setInt("i", 7);
    s.setFloat("f", -2.75f);
    s.setString("num", "12");
    s.setString("word", "hello");
    s.setString("yes", "true");

    EXPECT_EQ(s.getInt("b"), 1);
    EXPECT_EQ(s.getFloat("b"), 1.0f);
    EXPECT_EQ(s.getString("b"), "true");
    EXPECT_TRUE(s.getBool("i"));
    EXPECT_EQ(s.getFloat("i"), 7.0f);
    EXPECT_EQ(s.getInt("f"), -2) << "truncates toward zero";
    EXPECT_TRUE(s.getBool("f"));
    EXPECT_EQ(s.getInt("num"), 12);
    EXPECT_EQ(s.getInt("word", 5), 5) << "text that is no number gives the default";
    EXPECT_TRUE(s.getBool("yes"));

    s.setInt("b", 0);  // a later write of another type replaces the type too
    // The default is true, so false can only come from the stored 0.
    EXPECT_FALSE(s.getBool("b", true));
}

TEST_F(SettingsStoreTest, AnUnreadableFileIsKeptAsideUnderANameOfItsOwn) {
    std::string valid;
    {
        SettingsStore s(file);
        s.setInt("level", 3);
        s.setString("name", "x");
        ASSERT_TRUE(s.flush());
        // A real file written by the store, from which the "cut in half" case is made.
        valid = slurp(file);
    }
    struct Case {
        const char* what;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"garbage", "\x89PNG not settings at all"},
        {"cut in half", valid.substr(0, valid.size() / 2)},
        {"empty file", ""},
        {"wrong root", "<?xml version=\"1.0\"?><plist><dict/></plist>"},
    };
    // One damage after another: each keeps its own copy, none overwrites an earlier one.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        // Overwrites the good file that the previous pass left behind, so every pass starts from
        // damage.
        writeRaw(file, c.content);
        lines.clear();
        {
            SettingsStore s(file);
            EXPECT_EQ(s.size(), 0u);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
            // The number has to grow with each pass: the first damage goes to copy 1, the second
            // to copy 2.
            EXPECT_NE(lines[0].find(s.corruptPath(n)), std::string::npos) << lines[0];
            // Makes the store dirty, so its destructor writes a new file, which the check after
            // this scope reads.
            s.setInt("fresh", n);
        }
        EXPECT_EQ(SettingsStore(file).getInt("fresh"), n) << "the store recovers into a good file";
    }
    for (int i = 1; i <= n; ++i) {
        SCOPED_TRACE(i);
        // Spelled out by hand instead of asking corruptPath, so the name on disk is checked as
        // well.
        const std::string copy = file + ".corrupt-" + std::to_string(i);
        ASSERT_TRUE(fs::exists(copy));
        EXPECT_EQ(slurp(copy), cases[static_cast<size_t>(i) - 1].content) << "kept byte for byte for a later look";
    }
    // Reopening the recovered file in each pass must not have made a further copy.
    EXPECT_FALSE(fs::exists(file + ".corrupt-" + std::to_string(n + 1)));
}

TEST_F(SettingsStoreTest, ABadEntryIsDroppedAndTheGoodOnesKept) {
    // Twelve entries, four good and eight bad. Good ones stand first, between bad ones and last,
    // so reading has to go on after each fault. The bad ones are a number too large for int, text
    // after a number, a word that is no bool, an unknown type, an escape cut short, a missing
    // value, a missing key and an unknown element.
    const std::string damaged =
        "<settings version=\"1\">"
        "<value key=\"progress_fill\" type=\"int\" value=\"42\"/>"
        "<value key=\"big\" type=\"int\" value=\"99999999999\"/>"
        "<value key=\"Scale_Ratio\" type=\"float\" value=\"0.9\"/>"
        "<value key=\"word\" type=\"int\" value=\"12abc\"/>"
        "<value key=\"flag\" type=\"bool\" value=\"maybe\"/>"
        "<value key=\"odd\" type=\"double\" value=\"1\"/>"
        "<value key=\"a%4\" type=\"string\" value=\"v\"/>"
        "<value key=\"novalue\" type=\"string\"/>"
        "<value type=\"int\" value=\"1\"/>"
        "<extra key=\"x\"/>"
        "<value key=\"IsLocalAppLanguage\" type=\"bool\" value=\"true\"/>"
        "<value key=\"name\" type=\"string\" value=\"caf%C3%A9\"/>"
        "</settings>";
    writeRaw(file, damaged);
    {
        SettingsStore s(file);
        EXPECT_EQ(s.size(), 4u);
        EXPECT_EQ(s.getInt("progress_fill"), 42);
        EXPECT_EQ(s.getFloat("Scale_Ratio"), 0.9f);
        EXPECT_TRUE(s.getBool("IsLocalAppLanguage"));
        // The escapes %C3 and %A9 come back as the two raw bytes.
        EXPECT_EQ(s.getString("name"), "caf\xC3\xA9");
        for (const char* gone : {"big", "word", "flag", "odd", "novalue"}) EXPECT_FALSE(s.has(gone)) << gone;

        // One line for each entry dropped, naming it where it has a readable key, and one
        // for the copy kept.
        EXPECT_EQ(lines.size(), 9u);
        // The quotes belong to the searched text, so a word such as "odd" in the rest of a message
        // does not count. The other three bad entries are covered only by the total, 8 + 1 = 9.
        for (const char* named : {"\"big\"", "\"word\"", "\"flag\"", "\"odd\"", "\"novalue\""})
            EXPECT_EQ(capture_.count(named), 1u) << named;
        ASSERT_TRUE(fs::exists(s.corruptPath(1)));
        EXPECT_EQ(slurp(s.corruptPath(1)), damaged);
        EXPECT_EQ(slurp(file), damaged) << "the file is not touched before the store writes";
    }
    // The store repairs the file when it goes, and the repaired file reads without a word.
    lines.clear();
    SettingsStore again(file);
    EXPECT_EQ(again.size(), 4u);
    EXPECT_EQ(again.getInt("progress_fill"), 42);
    EXPECT_TRUE(lines.empty()) << lines.front();
    // A second copy would mean that the repaired file was found damaged again.
    EXPECT_FALSE(fs::exists(again.corruptPath(2)));
}

TEST_F(SettingsStoreTest, AFileOfManyBadEntriesNamesOnlyTheFirstFew) {
    std::string damaged = "<settings version=\"1\"><value key=\"good\" type=\"int\" value=\"1\"/>";
    for (int i = 0; i < 5000; ++i) damaged += "<value key=\"k" + std::to_string(i) + "\" type=\"int\" value=\"x\"/>";
    writeRaw(file, damaged + "</settings>");
    SettingsStore s(file);
    EXPECT_EQ(s.size(), 1u);
    EXPECT_EQ(s.getInt("good"), 1);
    EXPECT_EQ(lines.size(), 12u);  // ten named, one for the rest, one for the copy kept
    // 5000 bad entries less the ten named ones.
    EXPECT_TRUE(capture_.has("4990 more entries"));
}

TEST_F(SettingsStoreTest, KeptCopiesStopAtTheirLimitWithoutReplacingAny) {
    // Takes every allowed name beforehand, so the damaged file below has nowhere to go.
    for (int i = 1; i <= SettingsStore::kMaxCorruptCopies; ++i) writeRaw(file + ".corrupt-" + std::to_string(i), "old");
    writeRaw(file, "garbage");
    SettingsStore s(file);
    EXPECT_EQ(s.size(), 0u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not kept"), std::string::npos) << lines[0];
    for (int i = 1; i <= SettingsStore::kMaxCorruptCopies; ++i) EXPECT_EQ(slurp(file + ".corrupt-" + std::to_string(i)), "old");
    EXPECT_FALSE(fs::exists(file + ".corrupt-" + std::to_string(SettingsStore::kMaxCorruptCopies + 1)));
}

TEST_F(SettingsStoreTest, CrashBeforeTheRenameLeavesTheOldFileIntact) {
    {
        SettingsStore s(file);
        s.setInt("stickers", 5);
        ASSERT_TRUE(s.flush());
    }
    const std::string before = slurp(file);
    // Declared outside the next scope because the hook holds a reference to it and runs once more
    // in the store's destructor.
    std::vector<std::string> temporaries;
    {
        SettingsStore s(file);
        s.setInt("stickers", 6);
        s.setBool("newKey", true);
        // Returning false stops the flush between writing the temporary and renaming it. The flush
        // then fails, the values stay unsaved, and the destructor tries again through the same
        // hook.
        s.setBeforeRenameHook([&](const std::string& tmp) {
            temporaries.push_back(tmp);
            // The new content is complete and on disk beside the old file at this point.
            EXPECT_NE(slurp(tmp).find("newKey"), std::string::npos);
            EXPECT_EQ(fs::path(tmp).parent_path(), root) << "in the same folder, so the rename is atomic";
            return false;
        });
        EXPECT_FALSE(s.flush());
        ASSERT_EQ(temporaries.size(), 1u);
        EXPECT_EQ(slurp(file), before);
        EXPECT_TRUE(fs::exists(temporaries[0])) << "as a crash would leave it";
        // the destructor's flush "crashes" too, under a name of its own
    }
    ASSERT_EQ(temporaries.size(), 2u);
    EXPECT_NE(temporaries[0], temporaries[1]);
    EXPECT_EQ(slurp(file), before);
    lines.clear();
    SettingsStore after(file);
    EXPECT_EQ(after.getInt("stickers"), 5);
    EXPECT_FALSE(after.has("newKey"));
    // Both leftovers are this process's own, written by no flush now: they are cleared.
    for (const std::string& t : temporaries) EXPECT_FALSE(fs::exists(t)) << t;
    // One line for each leftover cleared.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_FALSE(fs::exists(after.corruptPath(1)));
}

TEST_F(SettingsStoreTest, AnOldStyleTemporaryIsIgnoredAndLeftAlone) {
    {
        SettingsStore s(file);
        s.setFloat("volume", 0.5f);
        ASSERT_TRUE(s.flush());
    }
    std::string full = slurp(file);
    // The fixed name of older builds: some old writer may still be filling it.
    writeRaw(file + ".tmp", full.substr(0, full.size() / 3));

    SettingsStore s(file);
    EXPECT_EQ(s.getFloat("volume"), 0.5f);
    EXPECT_TRUE(fs::exists(file + ".tmp"));
    EXPECT_FALSE(fs::exists(s.corruptPath(1))) << "the real file was fine";

    // And the next flush still replaces the file normally.
    s.setFloat("volume", 1.0f);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(SettingsStore(file).getFloat("volume"), 1.0f);
}

TEST_F(SettingsStoreTest, FailedFlushKeepsValuesAndReportsIt) {
    // An ordinary file where the path needs a folder, so nothing can be created beneath it.
    std::ofstream(root / "notadir") << "x";
    std::string blocked = (root / "notadir" / "settings.xml").string();
    SettingsStore s(blocked);
    s.setInt("a", 1);
    // Drops whatever opening the store may have logged, so the check below is about the flush
    // alone.
    lines.clear();
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(s.getInt("a"), 1) << "nothing in memory is lost";
    fs::remove(root / "notadir");
    EXPECT_TRUE(s.flush()) << "still dirty, so a later flush writes (creating the directory)";
    EXPECT_EQ(SettingsStore(blocked).getInt("a"), 1);
}

TEST_F(SettingsStoreTest, WithoutAPathTheStoreStillWorksInMemory) {
    fs::path cwd = fs::current_path();
    fs::current_path(root);  // where a careless ".tmp" would land
    {
        SettingsStore s("");
        s.setInt("a", 4);
        EXPECT_EQ(s.getInt("a"), 4);
        EXPECT_FALSE(s.flush());
    }
    // Checked after the store is gone, so a stray file from its destructor would show up too.
    EXPECT_TRUE(fs::is_empty(root));
    // The working folder belongs to the whole process. The checks since it was changed are all
    // EXPECT, which do not return early, so this line is reached even when one fails.
    fs::current_path(cwd);
    EXPECT_FALSE(lines.empty());
}

TEST_F(SettingsStoreTest, UnflushedValuesAreWrittenWhenTheStoreGoesAway) {
    {
        SettingsStore s(file);
        s.setString("last", "kept");
    }
    EXPECT_EQ(SettingsStore(file).getString("last"), "kept");
}

TEST_F(SettingsStoreTest, RemoveForgetsAKeyInTheFile) {
    {
        SettingsStore s(file);
        s.setInt("a", 1);
        s.setInt("b", 2);
        // Puts "a" into the file first; otherwise its absence later would prove nothing about
        // remove.
        ASSERT_TRUE(s.flush());
        s.remove("a");
        ASSERT_TRUE(s.flush());
    }
    SettingsStore s(file);
    EXPECT_FALSE(s.has("a"));
    EXPECT_EQ(s.getInt("b"), 2);
}

}  // namespace
