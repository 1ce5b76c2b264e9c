/*
 * Exercises the texture cache's basic contract: loading by name or full path, sharing one texture
 * between callers, logging failures, and letting go of entries. Pictures are written as real PNG
 * files into a temporary directory and read back through FileUtils, while a log capture collects
 * the messages. Many checks compare reference counts or pointers, since ownership decides what
 * removeUnused may drop and what a caller still holds after the cache is emptied.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ImageIO.h"
#include "engine/render/TextureCache.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SolidImage.h"
#include "tests/support/TempDir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

using testsupport::solid;

constexpr uint32_t kRed = 0xffff0000u;
constexpr uint32_t kBlue = 0xff0000ffu;

// Sets up two separate places: "assets", which is on the search path, and "writable", which is
// reached through writableFullPath. Tests that rewrite a picture use the second.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.ok());
        root = tmp_.path();
        fs::create_directories(root / "assets");
        files.addSearchPath((root / "assets").string());
        ASSERT_TRUE(files.setWritablePath((root / "writable").string()));
        // Done before and after each test, because the tests count log lines exactly and a message
        // already logged once elsewhere must not be missing here.
        log::resetOnce();
    }
    void TearDown() override {
        log::resetOnce();
    }
    std::string asset(const std::string& name, const Image& img) {
        std::string path = (root / "assets" / name).string();
        EXPECT_TRUE(savePng(img, path));
        return path;
    }
    size_t linesMentioning(const std::string& text) const { return capture_.count(text); }

    testsupport::TempDir tmp_{"pw-textures"};
    fs::path root;
    FileUtils files;
    testsupport::LogCapture capture_;
    std::vector<std::string>& lines = capture_.lines;
};

TEST_F(TextureCacheTest, LoadsByNameOnceAndSharesTheTexture) {
    asset("P2_Docter bg.png", solid(3, 2, kRed));
    TextureCache cache(files);
    RefPtr<Texture> a = cache.load("P2_Docter bg.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "P2_Docter bg.png");
    EXPECT_EQ(a->width(), 3);
    EXPECT_EQ(a->height(), 2);
    EXPECT_EQ(a->image().at(2, 1), kRed);
    // The temporary RefPtr from this load is gone by the end of the statement, which is why the
    // count below is 2 and not 3.
    EXPECT_EQ(cache.load("P2_Docter bg.png").get(), a.get());
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(a->refCount(), 2u) << "the cache's reference and ours";
}

TEST_F(TextureCacheTest, LoadsByFullPathInTheWritableDirectory) {
    std::string saved = files.writableFullPath("Image_Save.png");
    ASSERT_TRUE(savePng(solid(4, 4, kBlue), saved));
    TextureCache cache(files);
    RefPtr<Texture> t = cache.load(saved);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->image().at(0, 0), kBlue);
    // The same file loads by full path and fails by bare name, so callers have to pass the path
    // they saved to.
    EXPECT_FALSE(cache.load("Image_Save.png")) << "the writable directory is not an asset directory";
}

TEST_F(TextureCacheTest, MissingAndCorruptPicturesAreLoggedOnceByName) {
    // The bytes begin with the real PNG signature, so the failure has to come from decoding and
    // not from a check of the first bytes.
    std::ofstream((root / "assets" / "Broken.png").string(), std::ios::binary) << "\x89PNG\r\n\x1a\n but then nothing";
    TextureCache cache(files);
    // Three rounds of each failure, yet one log line per name: a scene that asks again and again
    // does not flood the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(cache.load("Lodding-2.png"));
        EXPECT_FALSE(cache.load("Broken.png"));
        EXPECT_FALSE(cache.load(""));
    }
    EXPECT_EQ(linesMentioning("Lodding-2.png"), 1u);
    EXPECT_EQ(linesMentioning("Broken.png"), 1u);
    EXPECT_EQ(linesMentioning("empty name"), 1u);
    EXPECT_EQ(cache.size(), 0u) << "failures are not cached";

    // A picture that appears later is found: nothing remembers the miss.
    asset("Lodding-2.png", solid(1, 1, kRed));
    EXPECT_TRUE(cache.load("Lodding-2.png"));
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesSomethingStillHolds) {
    asset("used.png", solid(1, 1, kRed));
    asset("unused.png", solid(1, 1, kBlue));
    TextureCache cache(files);
    RefPtr<Texture> sprite = cache.load("used.png");
    // The temporary reference ends here, leaving the cache as sole owner; the pointer is compared
    // with null while the cache still holds the texture and is not used after removeUnused.
    Texture* dropped = cache.load("unused.png").get();
    ASSERT_NE(dropped, nullptr);
    ASSERT_EQ(cache.size(), 2u);

    cache.removeUnused();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.find("used.png").get(), sprite.get());
    EXPECT_FALSE(cache.find("unused.png"));
    // One reference is the cache's and one is the sprite's. Once the sprite lets go, the next
    // removeUnused drops the entry too.
    EXPECT_EQ(sprite->refCount(), 2u);

    sprite.reset();
    cache.removeUnused();
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextureCacheTest, RemoveAllMakesTheNextLoadReadTheNewFile) {
    std::string saved = files.writableFullPath("Image_Save1.png");
    ASSERT_TRUE(savePng(solid(2, 2, kRed), saved));
    TextureCache cache(files);
    RefPtr<Texture> sprite = cache.load(saved);
    ASSERT_TRUE(sprite);

    // The file now holds 5 x 1 blue pixels, but a cached entry is returned without looking at the
    // file again.
    ASSERT_TRUE(savePng(solid(5, 1, kBlue), saved));
    EXPECT_EQ(cache.load(saved)->image().at(0, 0), kRed) << "while cached, the old pixels stay";

    cache.removeAll();
    EXPECT_EQ(cache.size(), 0u);
    RefPtr<Texture> fresh = cache.load(saved);
    ASSERT_TRUE(fresh);
    // The old texture is still alive through `sprite`, so its address cannot have been reused and
    // different pointers do mean different textures.
    EXPECT_NE(fresh.get(), sprite.get());
    EXPECT_EQ(fresh->width(), 5);
    EXPECT_EQ(fresh->image().at(4, 0), kBlue);
    EXPECT_EQ(sprite->image().at(1, 1), kRed) << "a live sprite keeps the texture it had";
    // removeAll gave up the cache's reference even though the sprite still held the texture,
    // unlike removeUnused.
    EXPECT_EQ(sprite->refCount(), 1u);
}

TEST_F(TextureCacheTest, TexturesMadeAtRunTimeAreFoundByName) {
    TextureCache cache(files);
    auto canvas = make<Texture>("canvas", solid(8, 8, 0));
    cache.add("canvas", canvas);
    EXPECT_EQ(cache.load("canvas").get(), canvas.get());
    cache.add("canvas", make<Texture>("canvas", solid(1, 1, kRed)));
    EXPECT_EQ(cache.load("canvas")->width(), 1) << "a second add replaces the entry";
    // Neither an empty name nor a null texture makes an entry, so the size stays at 1.
    cache.add("", canvas);
    cache.add("null", nullptr);
    EXPECT_EQ(cache.size(), 1u);
    cache.remove("canvas");
    EXPECT_EQ(cache.size(), 0u);
    // The replacing add and remove have both released the cache's hold on the first canvas, so the
    // test's own reference is the last one.
    EXPECT_EQ(canvas->refCount(), 1u);
}

}  // namespace
