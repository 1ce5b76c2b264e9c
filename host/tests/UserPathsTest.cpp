/*
 * Tests where user data is kept and which language is chosen, both worked out from environment
 * variables. A map stands in for the real environment, so the results do not depend on the
 * machine.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/desktop/UserPaths.h"

namespace {

using Vars = std::map<std::string, std::string>;

// The returned function refers to the map, which must outlive it. An unset variable gives null,
// while one set to "" gives an empty string.
pwhost::user_paths::Env envOf(const Vars& vars) {
    return [&vars](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST(UserPaths, DataDirectoryFollowsTheXdgRules) {
    struct Case {
        Vars vars;
        std::string dir;
    };
    const std::vector<Case> cases = {
        {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}}, "/x/data/pemblewick"},
        {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/p"}}, "/home/p/.local/share/pemblewick"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/pemblewick"},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(pwhost::user_paths::dataDirectory(envOf(c.vars)), c.dir);
}

TEST(UserPaths, LanguageIsTheLocalesTwoLetterCode) {
    struct Case {
        Vars vars;
        std::string code;
    };
    // LC_ALL and LC_MESSAGES each win over LANG, and the C and POSIX locales fall back to English.
    const std::vector<Case> cases = {
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "FR"}}, "fr"},
        {{{"LC_ALL", "pt_BR.UTF-8"}, {"LANG", "de_DE"}}, "pt"},
        {{{"LC_MESSAGES", "es_ES"}, {"LANG", "de_DE"}}, "es"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{}, "en"},
    };
    for (const auto& c : cases) EXPECT_EQ(pwhost::user_paths::language(envOf(c.vars)), c.code);
}

}  // namespace
