/*
 * Feeds short manifest texts to the pack generator and checks what comes out at each stage.
 * Manifest::parse turns text into entries and gathers faults as messages instead of stopping, so
 * the tests look at entries and errors side by side. The later tests hand a parsed entry on to
 * readPictureRecipe, soundJob or makeLocalisation, which judge the values and give their reason
 * for a refusal in a string. Entries therefore have to be checked for their count before one is
 * indexed.
 */
#include <gtest/gtest.h>

#include "assets/generator/Localisation.h"
#include "assets/generator/Manifest.h"
#include "assets/generator/Picture.h"
#include "assets/generator/Sound.h"

using namespace pw::assets;

TEST(Manifest, KeepsQuotedNamesByteForByte) {
    Manifest m;
    m.parse("voice \"REMOVE THE THORNS .mp3\"\n"
            "voice \"WONDERFUL '.mp3\"  # a comment\n"
            "picture \"say \\\"hi\\\".png\" size=10x10\n",
            "t");
    // The message after << is only evaluated when the check fails, so errors[0] is not read from
    // an empty list.
    ASSERT_TRUE(m.errors.empty()) << m.errors[0];
    ASSERT_EQ(m.entries.size(), 3u);
    EXPECT_EQ(m.entries[0].name, "REMOVE THE THORNS .mp3");
    EXPECT_EQ(m.entries[1].name, "WONDERFUL '.mp3");
    EXPECT_EQ(m.entries[2].name, "say \"hi\".png");
}

TEST(Manifest, ExpandsFamiliesInOrder) {
    Manifest m;
    // Each %d takes its own range, both ends included, and the last one turns fastest: 1..2 with
    // 3..4 gives 1_3, 1_4, 2_3, 2_4.
    m.parse("picture \"DC_Item%d_Thumb_%d.png\" range=1..2,3..4 size=8x8\n", "t");
    ASSERT_TRUE(m.errors.empty());
    std::vector<std::string> got;
    for (const Entry& e : m.entries) got.push_back(e.name);
    EXPECT_EQ(got, (std::vector<std::string>{"DC_Item1_Thumb_3.png", "DC_Item1_Thumb_4.png", "DC_Item2_Thumb_3.png",
                                             "DC_Item2_Thumb_4.png"}));
}

TEST(Manifest, ColourValueIsNotAComment) {
    Manifest m;
    // The first # sits inside a value and belongs to it; the second follows a blank and starts a
    // comment.
    m.parse("picture \"a.png\" size=8x8 colour=#ff0000 # red\n", "t");
    ASSERT_EQ(m.entries.size(), 1u);
    EXPECT_EQ(m.entries[0].get("colour"), "#ff0000");
    PictureRecipe r;
    std::string why;
    ASSERT_TRUE(readPictureRecipe(m.entries[0], r, why)) << why;
    EXPECT_EQ(r.colour.r, 255);
    EXPECT_EQ(r.colour.g, 0);
}

TEST(Manifest, ReportsBadLinesAndKeepsTheGoodOnes) {
    Manifest m;
    m.parse("picture \"ok.png\" size=8x8\n"
            "picture unquoted.png size=8x8\n"
            "sprite \"x.png\"\n"
            "picture \"t%d.png\" size=8x8\n"
            "picture \"../escape.png\" size=8x8\n"
            "picture \"ok.png\" size=9x9\n"
            "voice \"open.mp3\n",
            "group.txt");
    ASSERT_EQ(m.entries.size(), 1u);
    EXPECT_EQ(m.entries[0].name, "ok.png");
    ASSERT_EQ(m.errors.size(), 6u);
    EXPECT_NE(m.errors[0].find("group.txt:2"), std::string::npos) << m.errors[0];
    EXPECT_NE(m.errors[4].find("listed twice"), std::string::npos) << m.errors[4];
}

TEST(Manifest, SkeletonLineOwnsThreeFiles) {
    Manifest m;
    m.parse("skeleton \"sun\" anims=Idle\npicture \"sun_page.png\" size=8x8\n", "t");
    ASSERT_EQ(m.entries.size(), 1u);
    EXPECT_EQ(m.entries[0].files(), (std::vector<std::string>{"sun.json", "sun.atlas", "sun_page.png"}));
    EXPECT_EQ(m.errors.size(), 1u);  // the picture would overwrite the page
}

TEST(Manifest, SafeNamesStayInsideThePack) {
    EXPECT_TRUE(isSafeRelativeName("fonts/cars.ttf"));
    EXPECT_TRUE(isSafeRelativeName("LET'S CUT THE CAKE .mp3"));
    EXPECT_FALSE(isSafeRelativeName("/etc/passwd"));
    // One step down and two up ends above the pack, although the path does not begin with "..".
    EXPECT_FALSE(isSafeRelativeName("a/../../b"));
    EXPECT_FALSE(isSafeRelativeName(""));
    EXPECT_FALSE(isSafeRelativeName("dir/"));
}

TEST(Sound, VoiceSaysItsOwnName) {
    // The extension goes, then the blank left before it; the apostrophe below is kept.
    EXPECT_EQ(spokenText("REMOVE THE THORNS .mp3"), "remove the thorns");
    EXPECT_EQ(spokenText("WONDERFUL '.mp3"), "wonderful '");
    EXPECT_EQ(spokenText("SHE FELL DOWN WHILE PLAYING LET'S HELP HER.mp3"), "she fell down while playing let's help her");
}

TEST(Sound, NamesReachTheProgramsAsSingleArguments) {
    Manifest m;
    m.parse("effect \"it's a \\\"tone\\\" .mp3\" wave=sine freq=440 length=0.1\n", "t");
    ASSERT_EQ(m.entries.size(), 1u);
    Job job;
    std::string why;
    // Each step is a list with the program first, so the quotes and blanks in the name need no
    // escaping in the target.
    ASSERT_TRUE(soundJob(m.entries[0], "/pack/it's a \"tone\" .mp3", "/tmp/w0", job, why)) << why;
    EXPECT_EQ(job.target, "/pack/it's a \"tone\" .mp3");
    ASSERT_EQ(job.steps.size(), 2u);
    EXPECT_EQ(job.steps[0][0], "sox");
    EXPECT_EQ(job.steps[1][0], "lame");
}

TEST(Sound, BadValuesAreRefused) {
    Manifest m;
    m.parse("effect \"a.mp3\" wave=laser\neffect \"b.mp3\" length=-1\nmusic \"c.mp3\" notes=C5,H9\n", "t");
    // Parsing accepts all three lines; the values are judged only by soundJob.
    ASSERT_EQ(m.entries.size(), 3u);
    for (const Entry& e : m.entries) {
        Job job;
        std::string why;
        EXPECT_FALSE(soundJob(e, "/x", "/tmp/w", job, why)) << e.name;
        EXPECT_FALSE(why.empty());
    }
}

TEST(Localisation, FallsBackToEnglishAndChecksRowWidth) {
    Translations t;
    std::string why;
    ASSERT_TRUE(parseTranslations("keys: Hospital | Kitchen\nad: -\nde: Krankenhaus | -\nen: -\n", t, why)) << why;
    ASSERT_EQ(t.rows.size(), 3u);
    // A lone "-" takes the whole row from the keys, while a "-" in one cell replaces that cell
    // only, as Kitchen in the next row.
    EXPECT_EQ(t.rows[0], (std::vector<std::string>{"Hospital", "Kitchen"}));
    EXPECT_EQ(t.rows[1], (std::vector<std::string>{"Krankenhaus", "Kitchen"}));
    EXPECT_FALSE(parseTranslations("keys: A | B\nxx: only one\n", t, why));
    EXPECT_NE(why.find("line 2"), std::string::npos) << why;
}

TEST(Localisation, RowCountAndEnglishRowMustMatchTheLine) {
    Manifest m;
    // english counts from 0: with the rows ad, de, en it points at en. The refusals below have two
    // rows, then de at index 2, then a key C where the line says B.
    m.parse("strings \"L.plist\" from=x entries=3 english=2 key=\"A\" key=\"B\"\n", "t");
    ASSERT_EQ(m.entries.size(), 1u);
    std::string plist, why;
    EXPECT_TRUE(makeLocalisation(m.entries[0], "keys: A | B\nad: -\nde: a | b\nen: -\n", plist, why)) << why;
    EXPECT_NE(plist.find("<string>a</string>"), std::string::npos);
    EXPECT_FALSE(makeLocalisation(m.entries[0], "keys: A | B\nad: -\nen: -\n", plist, why));
    EXPECT_FALSE(makeLocalisation(m.entries[0], "keys: A | B\nad: -\nen: -\nde: a | b\n", plist, why));
    EXPECT_FALSE(makeLocalisation(m.entries[0], "keys: A | C\nad: -\nde: a | b\nen: -\n", plist, why));
}
