/*
 * Tests the parts behind long runs: the verdict on memory growth, the watch over log lines, the
 * log that lists bad assets, and the options that start such runs. The memory verdicts are fed
 * samples built by hand, so no round is really played; one test reads the process's real figures.
 * The log tests write through the engine's global log, so a LogWatch or KeepGoingLog has to exist
 * before the lines it is meant to see. The command-line tests only parse and check the values or
 * the error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "host/CommandLine.h"
#include "host/KeepGoingLog.h"
#include "host/soak/LogWatch.h"
#include "host/soak/MemoryCheck.h"

namespace {

using pwhost::MemorySample;

// Resident set and heap move together here; the heap is a third of the resident set.
MemorySample at(size_t rssMiB, size_t peakMiB = 0, size_t textures = 20, size_t textureKiB = 9000, size_t nodes = 40) {
    MemorySample m;
    m.rssKiB = rssMiB * 1024;
    // A peak of 0 means no spike: at(100) peaks at its own 100 MiB, while at(100, 160) peaks at
    // 160 and keeps its current figures at 100.
    m.peakRssKiB = (peakMiB ? peakMiB : rssMiB) * 1024;
    m.heapKiB = m.rssKiB / 3;
    m.peakHeapKiB = m.peakRssKiB / 3;
    m.textures = textures;
    m.textureKiB = textureKiB;
    m.nodes = nodes;
    return m;
}

// Varies the heap alone. The resident set, textures and nodes keep the values of at(100), so a
// failing verdict can only come from the heap figures.
MemorySample heap(size_t heapMiB, size_t peakMiB = 0) {
    MemorySample m = at(100);
    m.heapKiB = heapMiB * 1024;
    m.peakHeapKiB = (peakMiB ? peakMiB : heapMiB) * 1024;
    return m;
}

// Growth is judged from the third round on, against what the first two rounds reached. Each row
// changes as few figures as it can, so the reason found in the verdict shows which check fired.
TEST(SoakMemory, TheFirstTwoRoundsSetTheBaselineAndLaterRoundsMustStayWithinIt) {
    struct Case {
        const char* what;
        std::vector<MemorySample> rounds;
        bool ok;
        const char* grew;  // part of the reason when not ok
    };
    // With a 100 MiB baseline the resident set may reach 100 * 1.1 + 8 = 118 MiB, so 117 passes
    // and 119 fails. The heap of at(119) is 39.7 MiB, still under its own limit of 33.3 * 1.1 + 4
    // = 40.7, so the reason names the resident set. For heap(30) the limit is 30 * 1.1 + 4 = 37
    // MiB exactly, which makes heap(37) a test that the limit itself still passes.
    const Case cases[] = {
        {"flat", {at(110), at(111), at(110), at(112), at(111)}, true, ""},
        {"a big warm-up round is not growth", {at(180), at(110), at(112), at(111)}, true, ""},
        {"two rounds cannot show growth", {at(100), at(400)}, true, ""},
        {"within 10 % + 8 MiB", {at(100), at(100), at(117)}, true, ""},
        {"past 10 % + 8 MiB", {at(100), at(100), at(110), at(119)}, false, "resident set (KiB) grew in round 4"},
        {"a steady leak", {at(100), at(104), at(108), at(112), at(116), at(120), at(124)}, false, "grew in round"},
        {"the peak of a round counts on its own", {at(100), at(100), at(100, 160)}, false, "peak heap in use"},
        {"heap within 10 % + 4 MiB", {heap(30), heap(30), heap(37)}, true, ""},
        {"heap past 10 % + 4 MiB", {heap(30), heap(30), heap(38)}, false, "heap in use (KiB) grew in round 3"},
        {"the heap's peak", {heap(30), heap(30, 40), heap(30, 53)}, false, "peak heap in use (KiB)"},
        {"textures left behind", {at(100), at(100), at(100, 0, 30)}, false, "textures grew in round 3"},
        {"texture pixels", {at(100), at(100), at(100, 0, 20, 12000)}, false, "texture pixels"},
        {"nodes left on the map", {at(100), at(100), at(100, 0, 20, 9000, 60)}, false, "scene nodes"},
    };
    for (const Case& c : cases) {
        const pwhost::MemoryVerdict v = pwhost::judgeRounds(c.rounds);
        EXPECT_EQ(v.ok, c.ok) << c.what << ": " << v.why;
        // A passing verdict has no reason to compare, so its row leaves the text empty.
        if (!c.ok) {
            EXPECT_NE(v.why.find(c.grew), std::string::npos) << c.what << ": " << v.why;
        }
    }
}

// Under the sanitizer the resident set is shown, not judged: the heap's count is.
TEST(SoakMemory, TheResidentSetIsLeftOutWhenItIsNotAFairMeasure) {
    // The heap stays at 30 MiB while the resident set jumps from 100 to 400 MiB, so the second
    // argument of judgeRounds alone decides between failing and passing.
    MemorySample grown = heap(30);
    grown.rssKiB = 400 * 1024;
    EXPECT_FALSE(pwhost::judgeRounds({heap(30), heap(30), grown}, true).ok);
    EXPECT_TRUE(pwhost::judgeRounds({heap(30), heap(30), grown}, false).ok);
}

// Checks the real readings by their order of magnitude, since exact values differ from run to run.
TEST(SoakMemory, TheFiguresAreRead) {
    EXPECT_GT(pwhost::residentKiB(), 1000u);
    const size_t before = pwhost::heapInUseKiB();
    // 8 << 20 bytes are 8192 KiB, so asking for 8000 leaves 192 KiB of slack for other memory
    // freed in between. Filling the block with ones touches its pages, and the message reads from
    // it so that it stays in use.
    std::vector<char> block(8 << 20, 1);
    EXPECT_GE(pwhost::heapInUseKiB(), before + 8000) << int(block[100]);
}

// Two lists come out of the same lines. The unexpected ones are kept once each in order of first
// appearance, while the counts take in repeats and listed lines too: the PNG error twice plus the
// ScaleMyView error make 3 errors, and two listed warnings plus one unlisted make 3 warnings.
TEST(SoakLog, OnlyTheListedWarningsPassAndEachOtherLineIsKeptOnce) {
    pwhost::LogWatch watch;
    eng::log::warn("ScaleMyView: \"abc\" holds no number; the scene keeps its scale");
    eng::log::warn("inbound host call \"NoSuchMethod\" is not a method of the library");
    // Info and debug lines are never unexpected, whatever they say.
    eng::log::info("anything at all");
    eng::log::debug("anything at all");
    eng::log::error("PNG 'x.png': bad header");
    eng::log::error("PNG 'x.png': bad header");
    eng::log::warn("a warning nobody listed");
    // A listed text at another level is not the listed line.
    eng::log::error("ScaleMyView: 5 is outside 0..99; using 5");
    EXPECT_EQ(watch.unexpected(),
              (std::vector<std::string>{"PNG 'x.png': bad header", "a warning nobody listed",
                                        "ScaleMyView: 5 is outside 0..99; using 5"}));
    EXPECT_EQ(watch.count(eng::LogLevel::Error), 3u);
    EXPECT_EQ(watch.count(eng::LogLevel::Warn), 3u);
    EXPECT_EQ(watch.count(eng::LogLevel::Info), 1u);
}

TEST(SoakLog, AHugeLineIsShownCut) {
    pwhost::LogWatch watch;
    eng::log::error(std::string(100000, 'x'));
    // Must stop the test on failure, because the next line reads element 0.
    ASSERT_EQ(watch.unexpected().size(), 1u);
    EXPECT_LT(watch.unexpected()[0].size(), 400u);
}

// A quoted asset name keeps its folder, as in fonts/kooky.ttf, while a full path is cut down to
// its last part. A quoted word without an extension, such as "girl_1" or 'x', is not taken for a
// file.
TEST(KeepGoingLog, FindsTheFileALineIsAbout) {
    struct Case {
        const char* line;
        // Empty when the line names no file.
        const char* file;
    };
    const Case cases[] = {
        {"missing asset \"Bag.png\" (picture)", "Bag.png"},
        {"missing asset \"fonts/kooky.ttf\" (font)", "fonts/kooky.ttf"},
        {"Plist '/tmp/p/pack/Sky.plist': not well-formed XML (line 54); using an empty dictionary", "Sky.plist"},
        {"skeleton '/tmp/p/pack/girl_1.json': malformed data: parse error", "girl_1.json"},
        {"atlas '/tmp/p/pack/Bird.atlas' line 18: wrong number of values", "Bird.atlas"},
        {"MultiLanguage.plist: no texts for \"Kitchen\"; showing the key", "MultiLanguage.plist"},
        {"Desk_CleanUp_View: the girl \"girl_1\" could not be built", ""},
        {"SettingPanel: level 6 is not available", ""},
        {"touch 'x' began again", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(pwhost::KeepGoingLog::fileNamedBy(c.line), c.file) << c.line;
}

// Three passes log three lines each at Warn or above, nine in all. Three of them are distinct and
// get written, which leaves 6 repeats. Two different lines name Sky.plist, yet the file is listed
// once.
TEST(KeepGoingLog, EachLineIsWrittenOnceAndEachFileListedOnce) {
    pwhost::KeepGoingLog log(eng::LogLevel::Warn);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        eng::log::missingAsset("Bag.png", "picture");
        eng::log::resetOnce();  // a new launch reports its missing assets again
        eng::log::error("Plist '/p/Sky.plist': cut short");
        eng::log::error("ParticleSystem 'Sky.plist': not a particle dictionary");
        eng::log::info("quiet");
    }
    // The report has to come before the capture ends, since its "bad asset" line is checked in the
    // captured text.
    log.report();
    const std::string out = testing::internal::GetCapturedStderr();
    // The list of missing assets is global, so it is emptied here to keep Bag.png out of later
    // tests.
    eng::log::clearMissingAssets();
    EXPECT_EQ(log.badFiles(), (std::vector<std::string>{"Bag.png", "Sky.plist"}));
    EXPECT_EQ(log.repeats(), 6u);
    auto count = [&](const std::string& part) {
        size_t n = 0;
        for (size_t at = out.find(part); at != std::string::npos; at = out.find(part, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("missing asset \"Bag.png\""), 1u);
    EXPECT_EQ(count("cut short"), 1u);
    EXPECT_EQ(count("quiet"), 0u);
    EXPECT_EQ(count("keep-going: bad asset \"Sky.plist\""), 1u);
}

// Covers the accepted combinations first, then the refused ones. A soak cannot be joined with a
// script, and --keep-going needs a tour or a script to apply to.
TEST(CommandLine, SoakAndKeepGoing) {
    std::string error;
    auto c = pwhost::CommandLine::parse({"--soak", "3600", "--seed", "3", "--shots", "/s"}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->soakSeconds.value_or(0), 3600);
    EXPECT_EQ(c->seed.value_or(0), 3u);
    c = pwhost::CommandLine::parse({"--tour", "/t", "--keep-going"}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->keepGoing);
    c = pwhost::CommandLine::parse({"--headless", "--script", "a.scn", "--keep-going"}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->keepGoing);
    struct Bad {
        std::vector<std::string> args;
        const char* says;
    };
    // "-5" is read as the value of --soak and refused, not taken for another option. 1e308 is a
    // valid number but too large a count of seconds.
    const Bad bad[] = {
        {{"--soak"}, "--soak needs SECONDS"},
        {{"--soak", "-5"}, "bad --soak -5"},
        {{"--soak", "0"}, "bad --soak 0"},
        {{"--soak", "lots"}, "bad --soak lots"},
        {{"--soak", "1e308"}, "bad --soak 1e308"},
        {{"--soak", "60", "--headless", "--script", "a.scn"}, "--soak SECONDS plays on its own"},
        {{"--keep-going"}, "--keep-going belongs to"},
    };
    for (const Bad& b : bad) {
        // Cleared for each row, so a message left by the row before cannot satisfy the search.
        error.clear();
        EXPECT_FALSE(pwhost::CommandLine::parse(b.args, error)) << b.says;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

}  // namespace
