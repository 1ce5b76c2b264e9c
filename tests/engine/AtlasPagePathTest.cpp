/*
 * Checks which atlas page names may be joined to the atlas's folder. Each case parses a tiny atlas
 * text through a page server that records the paths it is asked for, so the tests can tell a
 * refusal made before loading from a failed load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton/Atlas.h"
#include "tests/engine/SkeletonTestKit.h"

using namespace eng;
using namespace skeleton_test;

// A page name is joined to the atlas's own folder; one that would reach outside it is refused
// before anything is opened, with the usual single error line.
TEST(AtlasPagePath, NamesThatLeaveTheFolderAreRefusedUnopened) {
    // Depth is what counts, not the mere presence of "..": "a/../../x.png" goes down one level and
    // up two, ending above the folder.
    const char* names[] = {"../x.png", "../../x.png", "/etc/x.png", "a/../../x.png", "./../x.png",
                           "a/b/../../../x.png", "..", "/"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        PageServer pages;
        LogRecorder logs;
        auto atlas = Atlas::parse(std::string(name) + "\nsize: 8, 8\nr\n  xy: 0, 0\n  size: 2, 2\n", "pack/ui/",
                                  pages.loader(), "bad.atlas");
        EXPECT_FALSE(atlas);
        // The streamed front() is evaluated only when the check fails, so it isn't called on an
        // empty list.
        EXPECT_TRUE(pages.asked.empty()) << pages.asked.front();
        EXPECT_EQ(logs.count(LogLevel::Error), 1u);
        EXPECT_TRUE(logs.contains("atlas 'bad.atlas' line 1: page name '" + std::string(name) +
                                  "' leaves the atlas's folder"));
    }
}

TEST(AtlasPagePath, NamesInsideTheFolderStillLoad) {
    const std::pair<const char*, const char*> cases[] = {
        {"page.png", "pack/ui/page.png"},
        {"sub/page.png", "pack/ui/sub/page.png"},
        {"sub/../page.png", "pack/ui/sub/../page.png"},
        {"./page.png", "pack/ui/./page.png"},
        {"..page.png", "pack/ui/..page.png"},
    };
    // An accepted name is appended to the folder unchanged, so "sub/.." stays in the requested
    // path. "..page.png" is an ordinary file name, since its dots aren't a whole path component.
    for (auto [name, asked] : cases) {
        SCOPED_TRACE(name);
        PageServer pages;
        auto atlas = Atlas::parse(std::string(name) + "\nr\n  xy: 0, 0\n  size: 2, 2\n", "pack/ui/", pages.loader(), "ok.atlas");
        ASSERT_TRUE(atlas);
        EXPECT_EQ(pages.asked, std::vector<std::string>{asked});
    }
}
