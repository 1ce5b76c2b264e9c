// Texts from the host, or handed to it, reach the log only as one short escaped line: a 100 KB
// argument with bytes that are not UTF-8 gives a line of a few dozen characters with its length.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/native/NativeBridge.h"
#include "game/shell/HostClasses.h"
#include "tests/game/ShellTestKit.h"

namespace {

std::string hostileText() {
    std::string text(100000, '7');
    for (size_t i = 0; i < text.size(); i += 5) text[i] = static_cast<char>(0xff);
    text[3] = '\n';
    text[4] = '\0';
    text[6] = '"';
    return text;
}

// Printable ASCII only: the hostile text holds nothing that is UTF-8 beyond ASCII.
bool plain(const std::string& line) {
    for (unsigned char c : line)
        if (c < 0x20 || c >= 0x7f) return false;
    return true;
}

TEST(HostTextLog, EveryPathLogsAShortEscapedPrefixWithTheLength) {
    eng::Harness h(shelltest::options());
    ASSERT_TRUE(h.launch());
    h.advance(1.6);
    const std::string text = hostileText();
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"ScaleMyView without a number", [&] { h.inbound("ScaleMyView", text); }},
        {"an inbound call of no known name", [&] { h.inbound(text, "89"); }},
        {"a text handed to the recording host",
         [&] { eng::Director::get().native().call(host::kActivity, "call_multilang", host::kTakesString, {text}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shelltest::LogCapture log;
        c.call();
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines().front();
        EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
        EXPECT_TRUE(plain(line)) << line.substr(0, 400);
        EXPECT_NE(line.find("(100000 bytes)"), std::string::npos) << line.substr(0, 400);
        EXPECT_NE(line.find("\\xFF77\\x0A\\x00\\xFF\\\""), std::string::npos) << line.substr(0, 400);
    }
}

}  // namespace
