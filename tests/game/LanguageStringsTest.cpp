#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/io/PlistCache.h"
#include "engine/io/SettingsStore.h"
#include "game/shell/AppController.h"
#include "game/shell/DeviceLanguage.h"
#include "game/shell/Globals.h"
#include "game/shell/VexoMultiLanguageString.h"
#include "tests/game/ShellTestKit.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The 55 device codes, in index order, as the game must know them.
const std::vector<std::string> kCodes = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en",
    "eo", "es", "et", "fa", "fi", "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ka",
    "kn", "ko", "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px", "ro", "ru",
    "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh",
};

// A localisation file in a temporary asset dir. Text i of a full key is "<key>@<code i>", so
// every lookup shows which entry it read.
class LocalisationFixture {
public:
    LocalisationFixture() { EXPECT_TRUE(tmp_.ok()); }
    std::string dir() const { return tmp_.path().string(); }

    static std::string fullArray(const std::string& key) {
        std::ostringstream out;
        out << "<array>";
        for (const std::string& code : kCodes) out << "<string>" << key << "@" << code << "</string>";
        out << "</array>";
        return out.str();
    }
    static std::string shortArray(const std::string& key, size_t n) {
        std::ostringstream out;
        out << "<array>";
        for (size_t i = 0; i < n; ++i) out << "<string>" << key << "@" << kCodes[i] << "</string>";
        out << "</array>";
        return out.str();
    }
    // entries: (key, the XML of its value)
    void write(const std::vector<std::pair<std::string, std::string>>& entries) const {
        std::ofstream f(tmp_.path() / kMultiLanguageFile);
        f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
        for (const auto& [key, value] : entries) f << "<key>" << key << "</key>" << value;
        f << "</dict></plist>\n";
    }
    void writeStandard() const {
        write({{"Hospital", fullArray("Hospital")},
               {"Kitchen", fullArray("Kitchen")},
               {"Stickers", shortArray("Stickers", 20)},
               {"LEVEL UP", "<array><string>a</string><integer>7</integer><dict/></array>"},
               {"Tea Party", "<string>not an array</string>"}});
    }

private:
    testsupport::TempDir tmp_{"pw_lang_strings"};
};

eng::HarnessOptions optionsWith(const std::string& assets, const std::string& device,
                                std::vector<std::pair<std::string, std::string>> store = {}) {
    eng::HarnessOptions o = shelltest::options({1024, 768}, device, std::move(store));
    o.assetsDir = assets;
    return o;
}

}  // namespace

// Every code of the table maps to its own index; the cases named for the game's players
// (Croatian, Latvian, Thai) and the ends of the table among them.
TEST(LanguageTable, EveryDeviceCodeHasItsIndex) {
    ASSERT_EQ(kCodes.size(), static_cast<size_t>(device_language::kCount));
    for (size_t i = 0; i < kCodes.size(); ++i) EXPECT_EQ(device_language::indexOf(kCodes[i]), static_cast<int32_t>(i)) << kCodes[i];
    struct Case { const char* code; int32_t index; };
    for (Case c : {Case{"hr", 22}, Case{"lv", 31}, Case{"th", 49}, Case{"ad", 0}, Case{"zh", 54}, Case{"en", 13}})
        EXPECT_EQ(device_language::indexOf(c.code), c.index) << c.code;
}

// Codes are compared exactly: anything not in the table is English.
TEST(LanguageTable, UnknownCodesGiveEnglish) {
    for (const char* code : {"hrv", "", "FR", "Fr", "f", "zz", "en-GB", "fr "})
        EXPECT_EQ(device_language::indexOf(code), device_language::kEnglish) << '"' << code << '"';
}

// The device's code reaches LanguageID through the launch; a three-letter code gives English.
TEST(LanguageTable, DeviceLanguageAtLaunch) {
    LocalisationFixture assets;
    struct Case { const char* code; int32_t index; };
    for (Case c : {Case{"hr", 22}, Case{"lv", 31}, Case{"th", 49}, Case{"tha", 13}}) {
        SCOPED_TRACE(c.code);
        eng::Harness h(optionsWith(assets.dir(), c.code));
        ASSERT_TRUE(h.launch());
        EXPECT_EQ(AppController::deviceLanguageIndex(), c.index);
        EXPECT_EQ(LanguageID, c.index);
        const auto reported = shelltest::callsOf(h, "call_multilang");
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].args, std::vector<eng::NativeValue>{std::to_string(c.index)});
    }
}

struct LanguageStringsTest : ::testing::Test {
    LocalisationFixture assets;
    void SetUp() override { assets.writeStandard(); }
};

// Before any choice in the popup the device language picks the text.
TEST_F(LanguageStringsTest, DeviceLanguagePicksTheText) {
    struct Case { const char* code; const char* text; int32_t index; };
    for (Case c : {Case{"hr", "Hospital@hr", 22}, Case{"th", "Hospital@th", 49}, Case{"xx", "Hospital@en", 13}}) {
        SCOPED_TRACE(c.code);
        eng::Harness h(optionsWith(assets.dir(), c.code));
        ASSERT_TRUE(h.launch());
        LanguageID = 3;  // whatever it holds, the lookup refreshes it from the source
        EXPECT_EQ(VexoMultiLanguageString("Hospital"), c.text);
        EXPECT_EQ(LanguageID, c.index);
    }
}

// A language chosen in the app wins over the device's; a stored index that is not a language
// falls back to the device, as the launch does.
TEST_F(LanguageStringsTest, ChosenLanguageWinsOverTheDevice) {
    eng::Harness h(optionsWith(assets.dir(), "de", {{"IsLocalAppLanguage", "true"}, {"MyMultiLanguageID", "19"}}));
    ASSERT_TRUE(h.launch());
    EXPECT_EQ(VexoMultiLanguageString("Kitchen"), "Kitchen@fr");
    EXPECT_EQ(LanguageID, 19);

    // Chosen later in the same run: the next lookup follows without a relaunch.
    h.store().setInt("MyMultiLanguageID", 31);
    EXPECT_EQ(VexoMultiLanguageString("Kitchen"), "Kitchen@lv");
    EXPECT_EQ(LanguageID, 31);

    shelltest::LogCapture log;
    for (int bad : {55, -1}) {
        h.store().setInt("MyMultiLanguageID", bad);
        EXPECT_EQ(VexoMultiLanguageString("Kitchen"), "Kitchen@de") << bad;
        EXPECT_EQ(LanguageID, 10) << bad;
    }
    EXPECT_TRUE(log.hasPart("stored language index 55"));

    // Without the choice flag the stored index is not used.
    h.store().setInt("MyMultiLanguageID", 19);
    h.store().setBool("IsLocalAppLanguage", false);
    EXPECT_EQ(VexoMultiLanguageString("Kitchen"), "Kitchen@de");
}

// The file is read once, however many texts are looked up, and again only once it changes:
// a changed file shows at the next lookup.
TEST_F(LanguageStringsTest, FileIsReadOnceAndAgainWhenItChanges) {
    eng::Harness h(optionsWith(assets.dir(), "fr"));
    ASSERT_TRUE(h.launch());
    const eng::PlistCache& cache = eng::Director::get().plists();
    const uint64_t before = cache.parses();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(VexoMultiLanguageString("Hospital"), "Hospital@fr");
        EXPECT_EQ(VexoMultiLanguageString("Kitchen"), "Kitchen@fr");
    }
    EXPECT_LE(cache.parses() - before, 1u);

    assets.write({{"Hospital", LocalisationFixture::fullArray("Clinic")}});
    EXPECT_EQ(VexoMultiLanguageString("Hospital"), "Clinic@fr");
    EXPECT_EQ(VexoMultiLanguageString("Kitchen"), "Kitchen") << "the new file has no such key";
    EXPECT_LE(cache.parses() - before, 2u);

    // Replaced by another file of the very same size, in the same instant: read again too.
    const fs::path file = fs::path(assets.dir()) / kMultiLanguageFile;
    const auto size = fs::file_size(file);
    fs::rename(file, fs::path(assets.dir()) / "kept.plist");  // keeps the old inode taken
    assets.write({{"Hospital", LocalisationFixture::fullArray("Klinik")}});
    ASSERT_EQ(fs::file_size(file), size);
    EXPECT_EQ(VexoMultiLanguageString("Hospital"), "Klinik@fr");
}

// Data errors of the file give the key itself and one log line naming the key; nothing is
// read past the data.
TEST_F(LanguageStringsTest, DataErrorsGiveTheKey) {
    struct Case { const char* what; const char* device; const char* key; const char* logPart; };
    const Case cases[] = {
        {"missing key", "fr", "COLLECT REWARD", "no texts for \"COLLECT REWARD\""},
        {"value not an array", "fr", "Tea Party", "no texts for \"Tea Party\""},
        {"array shorter than the index", "hr", "Stickers", "\"Stickers\" has 20 texts, none for language 22"},
        {"an index inside a short array", "ar", "Stickers", ""},  // index 2 < 20: read normally
        {"entry not a text", "ar", "LEVEL UP", "text 2 of \"LEVEL UP\" is not a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Harness h(optionsWith(assets.dir(), c.device));
        ASSERT_TRUE(h.launch());
        shelltest::LogCapture log;
        const std::string text = VexoMultiLanguageString(c.key);
        if (*c.logPart) {
            EXPECT_EQ(text, c.key);
            EXPECT_TRUE(log.hasPart(c.logPart));
        } else {
            EXPECT_EQ(text, std::string(c.key) + "@" + c.device);
        }
    }
}

// The last entry of a short array is read, the first missing one is not.
TEST_F(LanguageStringsTest, ShortArrayBoundary) {
    assets.write({{"Stickers", LocalisationFixture::shortArray("Stickers", 23)}});
    {
        eng::Harness h(optionsWith(assets.dir(), "hr"));  // index 22: the last entry
        ASSERT_TRUE(h.launch());
        EXPECT_EQ(VexoMultiLanguageString("Stickers"), "Stickers@hr");
    }
    {
        eng::Harness h(optionsWith(assets.dir(), "hu"));  // index 23: one past it
        ASSERT_TRUE(h.launch());
        EXPECT_EQ(VexoMultiLanguageString("Stickers"), "Stickers");
    }
}

// Without the file, or with a file that is not a property list, every text is its key.
TEST_F(LanguageStringsTest, MissingOrBrokenFileGivesTheKey) {
    eng::Harness h(optionsWith(assets.dir(), "fr"));
    ASSERT_TRUE(h.launch());
    fs::remove(fs::path(assets.dir()) / kMultiLanguageFile);
    shelltest::LogCapture log;
    EXPECT_EQ(VexoMultiLanguageString("Hospital"), "Hospital");
    EXPECT_TRUE(log.hasPart("no texts for \"Hospital\""));

    std::ofstream(fs::path(assets.dir()) / kMultiLanguageFile) << "<plist><dict><key>Hospital</key><array>";
    EXPECT_EQ(VexoMultiLanguageString("Hospital"), "Hospital");
    EXPECT_EQ(VexoMultiLanguageString(""), "");
}

// The localisation file shipped with the game holds every key the game looks up, with a text
// for each of the 55 languages, English at 13.
TEST(LanguageShippedFile, EveryKeyHasATextInEveryLanguage) {
    const char* const keys[] = {"Hospital", "Kitchen", "Clean Desk", "Stickers", "Tea Party", "COLLECT REWARD", "LEVEL UP"};
    eng::Harness h(shelltest::options());
    ASSERT_TRUE(h.launch());
    shelltest::LogCapture log;
    h.store().setBool("IsLocalAppLanguage", true);
    for (int32_t index = 0; index < device_language::kCount; ++index) {
        h.store().setInt("MyMultiLanguageID", index);
        for (const char* key : keys) {
            const std::string text = VexoMultiLanguageString(key);
            EXPECT_FALSE(text.empty()) << key << " " << index;
            if (index == device_language::kEnglish) {
                EXPECT_EQ(text, key);
            }
        }
    }
    EXPECT_FALSE(log.hasPart(kMultiLanguageFile)) << "the shipped file has a data error";
}
