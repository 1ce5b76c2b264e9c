/*
 * Sends host requests through the engine's native-call interface and checks how the desktop bridge
 * answers them. The fixture launches the engine, installs the bridge into it and then starts
 * capturing log lines. Each test makes calls by class, method and signature, and judges them by
 * their effects: the window title, the count of leave requests, the engine's touch setting, the
 * log, or the files copied.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/native/NativeBridge.h"
#include "engine/testing/Harness.h"
#include "game/shell/HostClasses.h"
#include "host/desktop/DesktopHostBridge.h"

namespace {

namespace fs = std::filesystem;

struct BridgeTest : ::testing::Test {
    eng::Harness h{eng::HarnessOptions{}};  // the engine alone: a writable directory, no game
    // Empty until SetUp has launched the engine. Declared after the harness, so it is destroyed
    // first, while the engine it was installed into still exists.
    std::unique_ptr<pwhost::DesktopHostBridge> bridge;
    std::vector<std::string> lines;

    void SetUp() override {
        ASSERT_TRUE(h.launch());
        bridge = std::make_unique<pwhost::DesktopHostBridge>(h.dataDir());
        bridge->install(h.native());
        // Set last, so lines logged during launch and installation stay out of the exact counts
        // the tests make.
        eng::log::setSink([this](eng::LogLevel, const std::string& l) { lines.push_back(l); });
    }
    // The sink holds a pointer to this fixture, so it must be gone before the fixture is, or a
    // later log line would write into a destroyed vector.
    void TearDown() override { eng::log::setSink(nullptr); }
    void call(const char* cls, const char* method, const char* sig, std::vector<eng::NativeValue> args = {}) {
        h.native().call(cls, method, sig, args);
    }
    // The file is closed when the statement ends, so it is complete before the bridge is asked to
    // copy it. An existing file is replaced, and a subfolder in the name must already exist.
    void writePicture(const std::string& name, const std::string& bytes) {
        std::ofstream(fs::path(h.dataDir()) / name, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as empty, so a missing copy shows up as a mismatch with
    // the expected bytes.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(BridgeTest, EveryRequestIsOneLogLineAndTheStateShowsInTheTitle) {
    EXPECT_EQ(bridge->title(), "Pemblewick | more button hidden | not home screen | language -");
    call(host::kActivity, "showMore", host::kReturnsActivity);
    call(host::kActivity, "mainScreenTrue", host::kReturnsActivity);
    // The language is passed as text and shown as it came. It replaces the dash and stays while
    // the other two states flip back.
    call(host::kActivity, "call_multilang", host::kTakesString, {std::string("7")});
    EXPECT_EQ(bridge->title(), "Pemblewick | more button shown | home screen | language 7");
    call(host::kActivity, "hideMore", host::kReturnsActivity);
    call(host::kActivity, "mainScreenFalse", host::kReturnsActivity);
    EXPECT_EQ(bridge->title(), "Pemblewick | more button hidden | not home screen | language 7");
    call(host::kEngineActivity, "showInterstitialAd", host::kVoid);
    // Six requests have been made by now and none of them counts as leaving; the getInstance call
    // that follows brings the count to 1.
    EXPECT_EQ(bridge->leaveRequests(), 0);
    call(host::kActivity, "getInstance", host::kReturnsActivity);
    // Five state changes, the ad and getInstance make seven lines, which puts the ad at index 5
    // and getInstance at index 6.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5], "host: showInterstitialAd: a full-screen ad would show now");
    // The title screen's back key: the desktop answers it by closing, as a phone at the root.
    EXPECT_EQ(lines[6], "host: getInstance: the back key left the game's root; the game closes");
    EXPECT_EQ(bridge->leaveRequests(), 1);
    for (const auto& c : h.native().calls()) EXPECT_TRUE(c.handled) << c.method;
}

TEST_F(BridgeTest, MultiTouchFollowsTheSurfaceView) {
    // The dispatcher belongs to the engine's Director, so this sees the bridge change the engine
    // itself and not just a flag of its own.
    auto& touches = eng::Director::get().touchDispatcher();
    EXPECT_FALSE(touches.isMultiTouch());
    call(host::kSurfaceView, "multitouchon", host::kVoid);
    EXPECT_TRUE(touches.isMultiTouch());
    call(host::kSurfaceView, "multitouchoff", host::kVoid);
    EXPECT_FALSE(touches.isMultiTouch());
}

TEST_F(BridgeTest, SharedAndGalleryPicturesAreCopiedAndTheGalleryKeepsEveryPhoto) {
    writePicture("Image_Save.png", "one");
    call(host::kBridge, "SaveImageAndroidJNI", host::kTakesString, {std::string("Image_Save.png")});
    writePicture("Image_Save.png", "two");
    call(host::kBridge, "SaveImageAndroidJNI", host::kTakesString, {std::string("Image_Save.png")});
    // Sharing keeps the file name and overwrites, so only the later picture remains.
    EXPECT_EQ(read(fs::path(bridge->sharedDir()) / "Image_Save.png"), "two");

    writePicture("Image_Save1.png", "a");
    call(host::kBridge, "SaveImageToGallery", host::kTakesString, {std::string("Image_Save1.png")});
    writePicture("Image_Save1.png", "b");
    call(host::kBridge, "SaveImageToGallery", host::kTakesString, {std::string("Image_Save1.png")});
    // The gallery keeps both pictures: the first has the plain name, and the second gets -2 in
    // front of the extension.
    EXPECT_EQ(read(fs::path(bridge->galleryDir()) / "Image_Save1.png"), "a");
    EXPECT_EQ(read(fs::path(bridge->galleryDir()) / "Image_Save1-2.png"), "b");
    const std::string where = (fs::path(bridge->galleryDir()) / "Image_Save1-2.png").string();
    EXPECT_EQ(lines.back(), "host: SaveImageToGallery(\"Image_Save1.png\"): gallery; copied to " + where);
}

TEST_F(BridgeTest, NamesThatAreNotBareFileNamesCopyNothing) {
    writePicture("x.png", "x");
    fs::create_directories(fs::path(h.dataDir()) / "sub");
    // This file really exists, so "sub/y.png" has to be refused for its folder part. "missing.png"
    // is the opposite case, a bare name with no file behind it.
    writePicture("sub/y.png", "y");
    for (const std::string name : {"../x.png", "sub/y.png", "/etc/passwd", "", "..", "missing.png"}) {
        lines.clear();
        call(host::kBridge, "SaveImageToGallery", host::kTakesString, {name});
        // A refused copy logs two lines, the refusal and then the answer to the request, which is
        // the one that must say nothing was copied.
        ASSERT_EQ(lines.size(), 2u) << name;
        EXPECT_NE(lines[1].find("nothing copied"), std::string::npos) << name;
    }
    call(host::kBridge, "SaveImageAndroidJNI", host::kTakesString, {});  // no argument at all
    // Passes if the gallery folder was not made at all, or was made but is empty.
    EXPECT_FALSE(fs::exists(bridge->galleryDir()) && !fs::is_empty(bridge->galleryDir()));
}

// A 100 KB text with bytes that are not UTF-8 gives short plain log lines, not the text itself.
TEST_F(BridgeTest, HugeOrBinaryTextsAreLoggedAsAShortEscapedPrefix) {
    std::string text(100000, 'a');
    // Bytes 0, 3, 6 and so on become 0xFE and byte 1 a newline, while byte 2 stays "a". The text
    // therefore starts with FE 0A a FE, the prefix looked for in its escaped form below.
    for (size_t i = 0; i < text.size(); i += 3) text[i] = static_cast<char>(0xfe);
    text[1] = '\n';
    call(host::kActivity, "call_multilang", host::kTakesString, {text});
    call(host::kBridge, "SaveImageToGallery", host::kTakesString, {text});
    call(host::kBridge, "SaveImageAndroidJNI", host::kTakesString, {text});
    // One line for the language and two for each refused copy: 1 + 2 + 2 = 5.
    ASSERT_EQ(lines.size(), 5u);  // the refusals to copy and the answers
    for (const std::string& line : lines) {
        // The limit applies after escaping, which turns one 0xFE byte into four characters.
        EXPECT_LT(line.size(), 600u) << line.substr(0, 600);
        for (unsigned char c : line) ASSERT_TRUE(c >= 0x20 && c < 0x7f) << line.substr(0, 600);
        EXPECT_NE(line.find("\\xFE\\x0Aa\\xFE"), std::string::npos) << line.substr(0, 600);
        // The full length is logged beside the prefix, so a reader can tell that the text was cut.
        EXPECT_NE(line.find("(100000 bytes)"), std::string::npos) << line.substr(0, 600);
    }
}

}  // namespace
