/*
 * Covers what the host decides before it opens a window: reading the command line, then judging
 * the recording file, the data folder and the window size. A parse gives a result that can be
 * empty and fills in an error string, so the tests assert the result before they dereference it
 * and print the error if that fails. The start checks return the problem as text instead, and an
 * empty text means there is none. Refusals are matched by a fragment of their message, so the
 * wording around it can change freely.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/StartChecks.h"
#include "tests/support/TempDir.h"

namespace {

using pwhost::CommandLine;

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    // --shot-at takes the two arguments after it, so 2.5 ends up in shotAt and f.png in shotFile.
    // The line has no --headless, because --record is refused together with it.
    auto c = CommandLine::parse({"--window", "1136x640", "--language", "pt_BR", "--seed", "42", "--assets", "/a",
                                 "--data", "/d", "--record", "s.scn", "--shot-at", "2.5", "f.png", "--verbose",
                                 "--full-redraw"},
                                error);
    ASSERT_TRUE(c) << error;
    EXPECT_FALSE(c->headless);
    // An assertion and not an expectation, since the next two lines dereference the size.
    ASSERT_TRUE(c->window);
    EXPECT_EQ(c->window->width, 1136);
    EXPECT_EQ(c->window->height, 640);
    // The fallbacks here and below differ from the expected values, so an option that was dropped
    // fails the comparison.
    EXPECT_EQ(c->language.value_or(""), "pt_BR");
    EXPECT_EQ(c->seed.value_or(0), 42u);
    EXPECT_EQ(c->assetsDir, "/a");
    EXPECT_EQ(c->dataDir, "/d");
    EXPECT_EQ(c->recordFile, "s.scn");
    EXPECT_DOUBLE_EQ(c->shotAt.value_or(-1), 2.5);
    EXPECT_EQ(c->shotFile, "f.png");
    EXPECT_TRUE(c->verbose);
    EXPECT_TRUE(c->fullRedraw);

    auto h = CommandLine::parse({"--headless", "--script", "x.scn", "--shots", "out"}, error);
    ASSERT_TRUE(h) << error;
    EXPECT_TRUE(h->headless);
    EXPECT_FALSE(h->fullRedraw);
    EXPECT_EQ(h->script, "x.scn");
    EXPECT_EQ(h->shotsDir, "out");
    // Options left out stay empty and get no default here, so a missing --seed can be told from
    // --seed 0.
    EXPECT_FALSE(h->window);
    EXPECT_FALSE(h->seed);
}

TEST(CommandLine, RefusesBadInputWithAReason) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // Rows with an option's value missing also cover a value that starts with dashes: in "--record
    // --verbose" the second word is not taken as the file name. The long seed, about 1.2e19, is
    // below 2^64 and would fit an unsigned 64-bit number, yet it must be refused, so the accepted
    // range ends lower. The later rows hold well-formed options that are refused for their
    // combination, such as --script without --headless.
    const std::vector<Case> cases = {
        {{"--window", "1024"}, "bad --window"},
        {{"--window", "0x768"}, "bad --window"},
        {{"--window", "1024x768junk"}, "bad --window"},
        {{"--window", "-5x10"}, "bad --window"},
        {{"--window"}, "--window needs WxH"},
        {{"--window", "99999x10"}, "bad --window"},
        {{"--seed", "12ab"}, "bad --seed"},
        {{"--seed", "12345678901234567890"}, "bad --seed"},
        {{"--language", "en us"}, "bad --language"},
        {{"--language", "\"en\""}, "bad --language"},
        {{"--shot-at"}, "--shot-at needs SECONDS FILE"},
        {{"--shot-at", "2"}, "--shot-at needs FILE after its SECONDS"},
        {{"--shot-at", "2", "--verbose"}, "--shot-at needs FILE"},
        {{"--record", "--verbose"}, "--record needs FILE"},
        {{"--assets"}, "--assets needs DIR"},
        {{"--check-assets"}, "--check-assets needs DIR"},
        {{"--check-assets", "d", "--headless", "--script", "x.scn"}, "runs alone"},
        {{"--shot-at", "soon", "f.png"}, "bad --shot-at"},
        {{"--headless"}, "needs --script"},
        {{"--script", "x.scn"}, "add --headless"},
        {{"--headless", "--script", "x.scn", "--record", "r.scn"}, "belong to the window"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
    };
    for (const auto& c : cases) {
        // A fresh string for each row, so a reason left by the row before cannot satisfy the
        // search.
        std::string error;
        // The first argument names the failing row, so a row must hold at least one.
        EXPECT_FALSE(CommandLine::parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    }
}

// Rules between options have to be judged once the whole line is read. Here --script comes first
// and --headless last, and a check made at --script would refuse the line.
TEST(CommandLine, OptionsComeInAnyOrder) {
    std::string error;
    auto a = CommandLine::parse({"--script", "x.scn", "--verbose", "--seed", "7", "--headless"}, error);
    ASSERT_TRUE(a) << error;
    EXPECT_TRUE(a->headless);
    EXPECT_EQ(a->script, "x.scn");
    EXPECT_EQ(a->seed.value_or(0), 7u);
    auto b = CommandLine::parse({"--shot-at", "1", "f.png", "--window", "800x600", "--language", "fr"}, error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->shotFile, "f.png");
    EXPECT_EQ(b->window->width, 800);
    EXPECT_EQ(b->language.value_or(""), "fr");
}

// A request for help or version outranks errors elsewhere on the line. A 0x0 window and --headless
// without --script are refused on their own, but succeed here, so parse cannot give up at the
// first bad option.
TEST(CommandLine, HelpAndVersionAnswerWhateverElseTheLineHolds) {
    struct Case {
        std::vector<std::string> args;
        bool help, version;
    };
    const std::vector<Case> cases = {
        {{"--help"}, true, false},
        {{"-h"}, true, false},
        {{"--window", "0x0", "--help"}, true, false},
        {{"--bogus", "-h"}, true, false},
        {{"--version"}, false, true},
        {{"--headless", "--version"}, false, true},
    };
    for (const auto& c : cases) {
        std::string error;
        auto cl = CommandLine::parse(c.args, error);
        ASSERT_TRUE(cl) << c.args.back() << ": " << error;
        // Both flags are compared in each row, so one request setting the other's flag as well
        // would show.
        EXPECT_EQ(cl->help, c.help) << c.args.back();
        EXPECT_EQ(cl->version, c.version) << c.args.back();
    }
    EXPECT_NE(std::string(CommandLine::version_text()).find("pemblewick "), std::string::npos);
}

TEST(CommandLine, UsageListsEveryOption) {
    const std::string usage = CommandLine::usage();
    for (const char* option : {"--window", "--language", "--seed", "--assets", "--data", "--record", "--shot-at",
                               "--headless", "--script", "--shots", "--check-assets", "--verbose", "--help", "-h",
                               "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(CommandLine, CheckAssetsTakesItsFolder) {
    std::string error;
    // --verbose may stand beside --check-assets, although --headless with --script may not.
    auto c = CommandLine::parse({"--verbose", "--check-assets", "art"}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->checkAssetsDir, "art");
}

namespace start = pwhost::start_checks;
namespace fs = std::filesystem;

TEST(StartChecks, RecordFileIsCheckedWithoutBeingTouched) {
    testsupport::TempDir tmp("pw-record");
    ASSERT_TRUE(tmp.ok());
    const std::string fresh = (tmp.path() / "new.scn").string();
    EXPECT_EQ(start::recordFileProblem(fresh), "");
    EXPECT_FALSE(fs::exists(fresh)) << "a check leaves no file behind";

    const std::string old = (tmp.path() / "old.scn").string();
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // check looks at the file.
    std::ofstream(old) << "wait 1\n";
    EXPECT_EQ(start::recordFileProblem(old), "");
    std::ifstream in(old);
    // Without the extra parentheses this line would declare a function instead of a string.
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "wait 1\n") << "an existing file is not emptied by the check";

    const std::string noFolder = (tmp.path() / "no" / "such" / "s.scn").string();
    EXPECT_NE(start::recordFileProblem(noFolder).find("cannot write the recording " + noFolder), std::string::npos);
    EXPECT_NE(start::recordFileProblem(tmp.path().string()).find("it is a folder"), std::string::npos);
}

TEST(StartChecks, DataFolderIsMadeOrNamedAsUnwritable) {
    testsupport::TempDir tmp("pw-data");
    ASSERT_TRUE(tmp.ok());
    const std::string made = (tmp.path() / "a" / "b").string();
    // Neither a nor a/b exists yet, so the check has to create the whole chain. recordFileProblem
    // differs: it reports a path whose folders are missing.
    EXPECT_EQ(start::dataDirProblem(made), "");
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_TRUE(fs::is_empty(made)) << "the write probe is removed";

    const std::string file = (tmp.path() / "plain").string();
    std::ofstream(file) << "x";
    EXPECT_NE(start::dataDirProblem(file).find(file), std::string::npos) << "a file is no data folder";
    // Nothing can be created beneath a plain file, so this fails while making the folder, before
    // any write could be tried.
    EXPECT_NE(start::dataDirProblem(file + "/under").find("cannot make the data folder"), std::string::npos);
    EXPECT_NE(start::dataDirProblem("").find("--data DIR"), std::string::npos);
}

TEST(StartChecks, WindowMustFitTheScreen) {
    struct Case {
        float w, h;
        int screenW, screenH;
        std::string problem;  // empty: accepted
    };
    // The limit is inclusive: 1920 wide fits a 1920 screen and 1921 does not. One side too large
    // is enough, as with 1200 against 1080.
    const std::vector<Case> cases = {
        {1024, 768, 1920, 1080, ""},
        {1920, 1080, 1920, 1080, ""},
        {1921, 1080, 1920, 1080, "does not fit the 1920x1080 screen"},
        {1024, 1200, 1920, 1080, "does not fit"},
        {0, 768, 1920, 1080, "shows nothing"},
        {4000, 3000, 0, 0, ""},  // the screen's size unknown: the window system decides
    };
    for (const auto& c : cases) {
        const std::string got = start::windowSizeProblem(eng::Size(c.w, c.h), c.screenW, c.screenH);
        // Accepted rows need an equality test, because searching for an empty fragment succeeds in
        // any text and would let a refusal pass.
        if (c.problem.empty()) EXPECT_EQ(got, "") << c.w << "x" << c.h;
        else EXPECT_NE(got.find(c.problem), std::string::npos) << c.w << "x" << c.h << " got: " << got;
    }
}

}  // namespace
