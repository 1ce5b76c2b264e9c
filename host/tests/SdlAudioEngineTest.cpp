/*
 * Plays generated WAV files through the SDL audio engine on SDL's dummy driver and checks effect
 * ids, channel reuse, volumes, music control and running without a device. The fixture gives each
 * test a fresh folder with two sounds, adds it as a search path, chooses the driver through the
 * environment and collects log lines. Each test then builds its own engine, after that setup,
 * because SDL looks up the driver name when audio is initialised. Two tests count the collected
 * lines to check that a message comes once.
 */
#include <gtest/gtest.h>
#include <SDL_mixer.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "host/desktop/SdlAudioEngine.h"

namespace {

namespace fs = std::filesystem;

// A quiet tone as a 16-bit mono PCM WAV file.
void writeWav(const fs::path& p, int samples) {
    // Both helpers write integers in the machine's own byte order, which matches the WAV format
    // only on a little-endian host.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(p, std::ios::binary);
    const uint32_t data = static_cast<uint32_t>(samples) * 2;
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 22050 samples make 44100 data bytes, so
    // 44136 is written here.
    u32(o, 36 + data);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, 22050);
    u32(o, 44100);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, data);
    // A square wave that changes sign every 25 samples: 0 to 24 give -800, 25 to 49 give 800. At
    // 22050 samples a second that is 441 Hz.
    for (int i = 0; i < samples; ++i) u16(o, static_cast<uint16_t>((i / 25) % 2 ? 800 : -800));
}

// Runs on SDL's dummy audio driver: the mixer works, nothing is heard, nothing needs a clock.
struct SdlAudioTest : ::testing::Test {
    fs::path dir;
    eng::FileUtils files;
    std::vector<std::string> lines;

    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "pw-audio-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer.
        dir = mkdtemp(tmpl.data());
        writeWav(dir / "tone.wav", 22050);
        writeWav(dir / "other.wav", 22050);
        files.addSearchPath(dir.string());
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::log::resetOnce();
        eng::log::setSink([this](eng::LogLevel, const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        // The sink captured this fixture, so it must be gone before the fixture is destroyed.
        eng::log::setSink(nullptr);
        unsetenv("SDL_AUDIODRIVER");
        std::error_code ec;
        // With an error code, a failed removal does not throw out of the teardown.
        fs::remove_all(dir, ec);
    }
};

TEST_F(SdlAudioTest, IdsAreFreshForEveryPlayEvenWhenNothingPlays) {
    pwhost::SdlAudioEngine audio(files);
    ASSERT_FALSE(audio.silent());
    // Looped, so the check that it is still active does not depend on how fast the test runs.
    const uint32_t a = audio.playEffect("tone.wav", true);
    const uint32_t b = audio.playEffect("", false);
    const uint32_t c = audio.playEffect("missing.wav", false);
    const uint32_t d = audio.playEffect("missing.wav", false);
    EXPECT_GT(a, 0u);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(c, d);
    EXPECT_TRUE(audio.effectActive(a));
    EXPECT_FALSE(audio.effectActive(b));
    int missing = 0;
    for (const auto& l : lines) missing += l.find("missing.wav") != std::string::npos;
    EXPECT_EQ(missing, 1) << "a missing sound is reported once";
}

TEST_F(SdlAudioTest, StoppingAnOldIdNeverCutsTheNewerSoundOnItsChannel) {
    pwhost::SdlAudioEngine audio(files, 1);  // one channel: every new sound reuses it
    const uint32_t first = audio.playEffect("tone.wav", true);
    audio.stopEffect(first);
    EXPECT_FALSE(audio.effectActive(first));
    const uint32_t second = audio.playEffect("other.wav", true);
    ASSERT_TRUE(audio.effectActive(second));
    // Three ids that own nothing now: one already stopped, zero, and one not yet handed out.
    for (uint32_t stale : {first, 0u, second + 100}) audio.stopEffect(stale);
    EXPECT_TRUE(audio.effectActive(second));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.effectActive(second));
}

TEST_F(SdlAudioTest, EffectsVolumeZeroSilencesWithoutStopping) {
    pwhost::SdlAudioEngine audio(files);
    const uint32_t loop = audio.playEffect("tone.wav", true);
    audio.setEffectsVolume(0);
    EXPECT_TRUE(audio.effectActive(loop));
    EXPECT_EQ(audio.effectChannelVolume(loop), 0);
    const uint32_t later = audio.playEffect("other.wav", true);
    EXPECT_EQ(audio.effectChannelVolume(later), 0) << "a sound started while muted is muted too";
    audio.setEffectsVolume(1);
    EXPECT_EQ(audio.effectChannelVolume(loop), MIX_MAX_VOLUME);
    audio.setEffectsVolume(7);  // out of range is clamped
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
}

TEST_F(SdlAudioTest, MusicVolumePersistsAcrossPlaysAndPauseResumes) {
    pwhost::SdlAudioEngine audio(files);
    audio.setMusicVolume(0);
    audio.playMusic("tone.wav", true);
    EXPECT_TRUE(audio.musicActive());
    // Passing -1 asks SDL_mixer for the volume without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    audio.playMusic("other.wav", true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    audio.setMusicVolume(1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    audio.pauseMusic();
    EXPECT_TRUE(audio.musicPaused());
    audio.resumeMusic();
    EXPECT_FALSE(audio.musicPaused());
    audio.stopMusic();
    EXPECT_FALSE(audio.musicActive());
    audio.playMusic("missing.mp3", true);  // nothing plays, nothing breaks
    EXPECT_FALSE(audio.musicActive());
}

TEST_F(SdlAudioTest, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
    // Replaces the dummy driver chosen in SetUp, so the engine finds no audio device to open.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    pwhost::SdlAudioEngine audio(files);
    EXPECT_TRUE(audio.silent());
    const uint32_t a = audio.playEffect("tone.wav", true);
    EXPECT_LT(a, audio.playEffect("tone.wav", false));
    audio.stopEffect(a);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.playMusic("tone.wav", true);
    audio.setMusicVolume(0.5f);
    // The volume is remembered even though there is no mixer to apply it to.
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.5f);
    EXPECT_FALSE(audio.effectActive(a));
    int said = 0;
    for (const auto& l : lines) said += l.find("runs silent") != std::string::npos;
    EXPECT_EQ(said, 1);
}

}  // namespace
