/*
 * Checks how plist XML becomes a tree of typed values, both from strings in memory and from files
 * on disk. A body of elements is put inside a plist envelope, parsed, and then read back through
 * key lookups and typed accessors. Log output is captured along the way, because a failed parse
 * shows itself only as an empty dictionary plus one log line. That makes the captured lines part
 * of each expected result: none after a good parse, exactly one after a bad one. The file-based
 * tests add a temporary directory and read through either a search path or a full path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace eng;
namespace fs = std::filesystem;
using Type = PlistValue::Type;

namespace {

// The envelope is closed here, so a body that leaves its own tags open still ends in a stray
// closing plist tag. An empty body gives a well-formed document with no value in it, which is one
// of the malformed cases below.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

class PlistTest : public ::testing::Test {
protected:
    // Once-only messages are remembered outside the fixture. Without this reset, a message already
    // reported by an earlier test could stay silent here and break the exact line counts.
    void SetUp() override {
        log::resetOnce();
    }
    void TearDown() override {
        log::resetOnce();
    }
    // Must stay declared above the reference below, which binds to a member of it: members are
    // initialised in declaration order.
    testsupport::LogCapture capture_;
    std::vector<std::string>& lines = capture_.lines;
};

TEST_F(PlistTest, ReadsEveryValueKindAndKeepsKeyOrder) {
    PlistValue v = Plist::parseString(wrap(R"(<dict>
  <key>zeta</key><string>last letter &amp; first key</string>
  <key>alpha</key><integer>-42</integer>
  <key>Mid</key><real>1.5e2</real>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>blob</key><data>
    SGVs
    bG8=
  </data>
  <key>when</key><date>2014-05-01T10:00:00Z</date>
  <key>list</key><array><string>a</string><integer>2</integer><dict/><array/></array>
  <key>nested</key><dict><key>inner</key><string> </string><key>cdata</key><string>x<![CDATA[<y>]]>z</string></dict>
  <key>empty</key><string></string>
</dict>)"));
    ASSERT_EQ(v.type(), Type::Dict);
    std::vector<std::string> keys;
    for (const auto& [k, _] : v.asDict()) keys.push_back(k);
    // A container that sorted its keys would put "Mid" first, since capitals sort before small
    // letters, so this list tells document order from sorted order.
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "Mid", "yes", "no", "blob", "when", "list", "nested", "empty"}));

    EXPECT_EQ(v.find("zeta")->asString(), "last letter & first key");
    EXPECT_EQ(v.find("alpha")->type(), Type::Integer);
    EXPECT_EQ(v.find("alpha")->asInt(), -42);
    EXPECT_EQ(v.find("alpha")->asFloat(), -42.0f) << "integers convert";
    EXPECT_EQ(v.find("Mid")->type(), Type::Real);
    EXPECT_EQ(v.find("Mid")->asFloat(), 150.0f);
    // Numbers convert both ways: 1.5e2 is stored as a real and still reads as the integer 150.
    EXPECT_EQ(v.find("Mid")->asInt(), 150);
    EXPECT_TRUE(v.find("yes")->asBool());
    EXPECT_EQ(v.find("no")->type(), Type::Bool);
    EXPECT_FALSE(v.find("no")->asBool());
    // The base64 text is split over two indented lines. The white space is skipped and the groups
    // join up: "SGVs" gives "Hel" and "bG8=" gives "lo".
    const auto& blob = v.find("blob")->asData();
    EXPECT_EQ(std::string(blob.begin(), blob.end()), "Hello");
    // Dates have no kind of their own; the text is kept unchanged as a string.
    EXPECT_EQ(v.find("when")->type(), Type::String);
    EXPECT_EQ(v.find("when")->asString(), "2014-05-01T10:00:00Z");

    const auto& list = v.find("list")->asArray();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].asString(), "a");
    EXPECT_EQ(list[1].asInt(), 2);
    EXPECT_EQ(list[2].type(), Type::Dict);
    EXPECT_EQ(list[3].type(), Type::Array);

    const PlistValue* nested = v.find("nested");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->find("inner")->asString(), " ") << "a blank string is a value, not nothing";
    // Plain text and CDATA are joined into one string, and the angle brackets inside the CDATA are
    // not taken as a tag.
    EXPECT_EQ(nested->find("cdata")->asString(), "x<y>z");
    EXPECT_EQ(v.find("empty")->type(), Type::String);
    EXPECT_EQ(v.find("empty")->asString(), "");
    EXPECT_TRUE(lines.empty());
}

TEST_F(PlistTest, WrongKindReadsGiveEmptyValuesNotCrashes) {
    PlistValue v = Plist::parseString(wrap("<dict><key>s</key><string>2.5</string><key>a</key><array/></dict>"));
    const PlistValue* s = v.find("s");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->asArray().empty());
    EXPECT_TRUE(s->asDict().empty());
    EXPECT_TRUE(s->asData().empty());
    // A lookup on something other than a dictionary gives null, just as a missing key does, so
    // callers need only one check.
    EXPECT_EQ(s->find("x"), nullptr);
    EXPECT_EQ(s->asFloat(), 2.5f) << "particle files sometimes carry numbers as strings";
    EXPECT_EQ(s->asInt(), 2);
    EXPECT_EQ(v.find("a")->asString(), "");
    EXPECT_EQ(v.find("a")->asInt(), 0);
    EXPECT_EQ(v.find("missing"), nullptr);
    // A value that was never filled in is None, which differs from the empty Dict that a failed
    // parse returns.
    EXPECT_EQ(PlistValue().type(), Type::None);
}

TEST_F(PlistTest, RepeatedKeyReplacesTheValueWhereTheKeyFirstStood) {
    PlistValue v = Plist::parseString(
        wrap("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer><key>a</key><integer>3</integer></dict>"));
    // Two entries, not three: the second "a" overwrites the 1 with 3 in slot 0, and "b" stays
    // behind it.
    ASSERT_EQ(v.asDict().size(), 2u);
    EXPECT_EQ(v.asDict().entries()[0].first, "a");
    EXPECT_EQ(v.find("a")->asInt(), 3);
}

// Small dictionaries are searched in a line, larger ones through their index: the rule for a
// repeated key is the same either way, and holds across copies and growth.
TEST_F(PlistTest, RepeatedKeysKeepTheirFirstPlaceAndTheirLastValueAtEverySize) {
    for (size_t n : {size_t(2), size_t(8), size_t(9), size_t(33), size_t(5000)}) {
        SCOPED_TRACE(n);
        std::string body = "<dict>";
        for (size_t i = 0; i < n; ++i) body += "<key>k" + std::to_string(i) + "</key><string>first " + std::to_string(i) + "</string>";
        // Every third key again, and the first key twice more.
        for (size_t i = 0; i < n; i += 3) body += "<key>k" + std::to_string(i) + "</key><string>again " + std::to_string(i) + "</string>";
        // The last value for k0 is an integer where the earlier ones were strings, so replacing
        // must change the kind as well as the content. With n = 2, k0 goes through "first 0",
        // "again 0", "third" and 4, while k1 keeps "first 1".
        body += "<key>k0</key><string>third</string><key>k0</key><integer>4</integer>";
        body += "</dict>";
        const PlistValue v = Plist::parseString(wrap(body));
        const PlistValue copy = v;  // the index travels with the copy
        for (const PlistValue* d : {&v, &copy}) {
            const PlistValue::Dict& dict = d->asDict();
            // Stops the test on a wrong size, because the loop below indexes the entries up to n.
            ASSERT_EQ(dict.size(), n);
            for (size_t i = 0; i < n; ++i) {
                const std::string key = "k" + std::to_string(i);
                EXPECT_EQ(dict.entries()[i].first, key);
                const PlistValue* value = d->find(key);
                ASSERT_NE(value, nullptr) << key;
                // Zero is tested first because it is also a multiple of three, and would otherwise
                // be expected to read "again 0".
                if (i == 0) EXPECT_EQ(value->asInt(), 4);
                else if (i % 3 == 0) EXPECT_EQ(value->asString(), "again " + std::to_string(i));
                else EXPECT_EQ(value->asString(), "first " + std::to_string(i));
            }
            // Near misses: the number just past the last key, the empty string, and the bare
            // prefix that all the keys share.
            EXPECT_EQ(d->find("k" + std::to_string(n)), nullptr);
            EXPECT_EQ(d->find(""), nullptr);
            EXPECT_EQ(d->find("k"), nullptr);
        }
    }
    EXPECT_TRUE(lines.empty());
}

TEST_F(PlistTest, ADictionaryOfAHundredThousandKeysReadsWhole) {
    constexpr int kKeys = 100000;
    std::string body = "<dict>";
    // The longest entry, for 99999, takes 59 characters, so 60 per key covers the whole text
    // without the string growing again.
    body.reserve(static_cast<size_t>(kKeys) * 60);
    for (int i = 0; i < kKeys; ++i)
        body += "<key>text " + std::to_string(i) + "</key><array><string>t" + std::to_string(i) + "</string></array>";
    body += "<key>text 7</key><array><string>last</string></array></dict>";
    const PlistValue v = Plist::parseString(wrap(body));
    ASSERT_EQ(v.asDict().size(), static_cast<size_t>(kKeys));
    // Key 7 is left out because its value is replaced at the end of the text. Its neighbours 6 and
    // 8 must still sit at their own positions, which fails if the repeat removes or moves an
    // entry.
    for (int i : {0, 1, 6, 8, 999, 54321, kKeys - 1}) {
        const PlistValue* texts = v.find("text " + std::to_string(i));
        ASSERT_NE(texts, nullptr) << i;
        EXPECT_EQ(texts->asArray().at(0).asString(), "t" + std::to_string(i));
        EXPECT_EQ(v.asDict().entries()[static_cast<size_t>(i)].first, "text " + std::to_string(i));
    }
    ASSERT_NE(v.find("text 7"), nullptr);
    EXPECT_EQ(v.find("text 7")->asArray().at(0).asString(), "last");
    EXPECT_EQ(v.find("text 100000"), nullptr);
}

TEST_F(PlistTest, TopLevelArrayIsAValidList) {
    PlistValue v = Plist::parseString(wrap("<array><string>x</string></array>"));
    ASSERT_EQ(v.type(), Type::Array);
    EXPECT_EQ(v.asArray().at(0).asString(), "x");
}

TEST_F(PlistTest, MalformedInputGivesAnEmptyDictionaryAndOneLogLine) {
    struct Case {
        const char* what;
        std::string xml;
    };
    // Most cases go inside the envelope so that only the body is at fault; those about the root or
    // an unclosed document spell out their own text. In the truncated base64, "SGVsb" has one
    // character beyond a group of four, and its six bits cannot make a byte.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"only whitespace", "  \n\t"},
        {"unclosed tag", wrap("<dict><key>a</key><string>x</dict>")},
        {"unclosed document", "<plist version=\"1.0\"><dict><key>a</key><string>x</string>"},
        {"wrong root", "<?xml version=\"1.0\"?><settings><dict/></settings>"},
        {"bare dict root", "<dict><key>a</key><string>x</string></dict>"},
        {"non-numeric integer", wrap("<dict><key>n</key><integer>twelve</integer></dict>")},
        {"integer with a fraction", wrap("<dict><key>n</key><integer>1.5</integer></dict>")},
        {"empty integer", wrap("<dict><key>n</key><integer></integer></dict>")},
        {"non-numeric real", wrap("<dict><key>n</key><real>1.0.0</real></dict>")},
        {"key without value", wrap("<dict><key>a</key></dict>")},
        {"two keys in a row", wrap("<dict><key>a</key><key>b</key><string>x</string></dict>")},
        {"value without key", wrap("<dict><string>x</string></dict>")},
        {"stray text in dict", wrap("<dict>junk<key>a</key><string>x</string></dict>")},
        {"unknown element", wrap("<dict><key>a</key><float>1</float></dict>")},
        {"element inside string", wrap("<array><string>a<b/>c</string></array>")},
        {"true with content", wrap("<array><true>no</true></array>")},
        {"bad base64", wrap("<array><data>SGV*bG8=</data></array>")},
        {"truncated base64", wrap("<array><data>SGVsb</data></array>")},
        {"two top values", wrap("<dict/><dict/>")},
        {"no value", wrap("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so the count of one below belongs to this case alone.
        lines.clear();
        PlistValue v = Plist::parseString(c.xml, std::string("case ") + c.what);
        // Holds even for the cases whose top value is an array: failure has one shape, whatever
        // the text contained.
        EXPECT_EQ(v.type(), Type::Dict);
        EXPECT_TRUE(v.asDict().empty()) << "never half a file";
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(std::string("case ") + c.what), std::string::npos) << lines[0];
    }
}

TEST_F(PlistTest, HostileNestingIsRefusedWithoutExhaustingTheStack) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    for (int i = 0; i < 100000; ++i) deep += "</array>";
    PlistValue v = Plist::parseString(wrap(deep));
    // The tags are balanced, so depth is the only reason to refuse. Had the text been accepted,
    // the type would be Array.
    EXPECT_EQ(v.type(), Type::Dict);
    EXPECT_EQ(lines.size(), 1u);
}

class PlistFileTest : public PlistTest {
protected:
    void SetUp() override {
        PlistTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test writes files under
        // an unset root.
        ASSERT_TRUE(tmp_.ok());
        root = tmp_.path();
    }
    void TearDown() override {
        PlistTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& content) {
        // The stream is a temporary that is closed at the end of this statement, so the content is
        // on disk before the path is returned. Binary mode keeps the line endings as written.
        std::ofstream((root / name).string(), std::ios::binary) << content;
        return (root / name).string();
    }
    testsupport::TempDir tmp_{"pw-plist"};
    fs::path root;
};

TEST_F(PlistFileTest, LocalisationShapedFileReadsByAssetName) {
    const std::vector<std::string> keys = {"Hospital", "Kitchen",       "Clean Desk", "Stickers",
                                           "Tea Party", "COLLECT REWARD", "LEVEL UP"};
    std::string body = "<dict>\n";
    for (const std::string& k : keys) {
        body += "<key>" + k + "</key>\n<array>\n";
        for (int i = 0; i < 55; ++i) body += "  <string>" + k + " #" + std::to_string(i) + "</string>\n";
        body += "</array>\n";
    }
    body += "</dict>";
    write("MultiLanguage.plist", wrap(body));
    FileUtils files;
    files.addSearchPath(root.string());

    // Read twice, as the game does on every lookup: the same answer both times.
    for (int round = 0; round < 2; ++round) {
        // The bare file name is resolved through the search path added above, unlike parseFile,
        // which is given a full path.
        PlistValue v = Plist::parseAsset(files, "MultiLanguage.plist");
        ASSERT_EQ(v.asDict().size(), keys.size());
        for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(v.asDict().entries()[i].first, keys[i]);
        const PlistValue* desk = v.find("Clean Desk");
        ASSERT_NE(desk, nullptr);
        ASSERT_EQ(desk->asArray().size(), 55u);
        EXPECT_EQ(desk->asArray()[13].asString(), "Clean Desk #13");
    }
    EXPECT_TRUE(lines.empty());
}

TEST_F(PlistFileTest, MissingOrBrokenFilesAreLoggedByNameOnce) {
    FileUtils files;
    files.addSearchPath(root.string());
    write("LeafFullScreenAlways(Small).plist", wrap("<dict><key>duration</key><real>-1</real></dict>"));
    EXPECT_EQ(Plist::parseAsset(files, "LeafFullScreenAlways(Small).plist").find("duration")->asFloat(), -1.0f);

    for (int i = 0; i < 3; ++i) {
        PlistValue v = Plist::parseAsset(files, "gliter Stiker.plist");
        EXPECT_EQ(v.type(), Type::Dict);
        EXPECT_TRUE(v.asDict().empty());
    }
    ASSERT_EQ(lines.size(), 1u) << "read on every lookup, reported once";
    EXPECT_NE(lines[0].find("gliter Stiker.plist"), std::string::npos);

    // Only the captured lines are cleared, not the memory of what was already reported. The next
    // messages appear because they concern other files.
    lines.clear();
    // The dictionary is never closed and its key has no value, so the file exists but cannot be
    // parsed.
    std::string broken = write("broken.plist", wrap("<dict><key>a</key>"));
    EXPECT_TRUE(Plist::parseFile(broken).asDict().empty());
    EXPECT_TRUE(Plist::parseFile(broken).asDict().empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(broken), std::string::npos);
    EXPECT_NE(lines[0].find("line"), std::string::npos) << "says where: " << lines[0];

    lines.clear();
    // A missing file read by full path ends the same way as a broken one: an empty dictionary and
    // one line naming it.
    EXPECT_TRUE(Plist::parseFile((root / "nope.plist").string()).asDict().empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nope.plist"), std::string::npos);
}

}  // namespace
