// Decoded pictures kept aside across scenes: reused only while their file is unchanged, within
// a budget of decoded bytes, most recently used first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/render/ImageIO.h"
#include "engine/render/TextureCache.h"
#include "tests/support/SolidImage.h"
#include "tests/support/TempDir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

using testsupport::solid;

constexpr uint32_t kRed = 0xffff0000u;
constexpr uint32_t kBlue = 0xff0000ffu;

// Gives each test its own directory with an "assets" folder on the search path, so a picture
// written by asset() can be loaded by its bare name or by the full path asset() returns. tmp_ is
// declared before files and so is destroyed after it.
class TextureCacheKeep : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.ok());
        fs::create_directories(tmp_.path() / "assets");
        files.addSearchPath((tmp_.path() / "assets").string());
    }
    std::string asset(const std::string& name, const Image& img) {
        const std::string path = (tmp_.path() / "assets" / name).string();
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning a string cannot do.
        EXPECT_TRUE(savePng(img, path));
        return path;
    }
    testsupport::TempDir tmp_{"pw-texture-keep"};
    FileUtils files;
};

TEST_F(TextureCacheKeep, APictureNothingShowsIsReusedWithoutDecodingWhileItsFileIsTheSame) {
    asset("Background.png", solid(16, 8, kRed));
    TextureCache cache(files);
    // A raw pointer on purpose: the cache is then the sole owner, so removeUnused sees the picture
    // as unused. A RefPtr here would hold it in the cache and nothing would be set aside.
    Texture* first = cache.load("Background.png").get();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(cache.decodeCount(), 1u);

    // Both ways of emptying must set the picture aside. The second pass relies on the first one's
    // load having put it back into the cache, and on `again` ending with the pass, which leaves
    // the cache as sole owner once more.
    for (auto empty : {&TextureCache::removeUnused, &TextureCache::removeAll}) {
        (cache.*empty)();
        EXPECT_EQ(cache.size(), 0u);
        EXPECT_FALSE(cache.find("Background.png")) << "kept aside is not cached: find never revives it";
        EXPECT_EQ(cache.keptCount(), 1u);
        EXPECT_EQ(cache.keptBytes(), 16u * 8u * 4u);
        RefPtr<Texture> again = cache.load("Background.png");
        EXPECT_EQ(again.get(), first);
        EXPECT_EQ(again->image().at(15, 7), kRed);
        EXPECT_EQ(cache.decodeCount(), 1u);
        EXPECT_EQ(cache.keptCount(), 0u) << "back in use, it is no longer counted as kept";
    }
}

TEST_F(TextureCacheKeep, APictureWhoseFileWasRewrittenIsDecodedAgain) {
    const std::string path = asset("Image_Save1.png", solid(2, 2, kRed));
    TextureCache cache(files);
    RefPtr<Texture> old = cache.load(path);
    ASSERT_TRUE(old);
    struct Case {
        const char* what;
        void (TextureCache::*empty)();
        Image next;
    };
    // The first replacement has the same 2 x 2 size as the picture it follows, so comparing
    // dimensions would not reveal the change; the second changes the size as well.
    const Case cases[] = {
        {"same size, other pixels, after removeAll", &TextureCache::removeAll, solid(2, 2, kBlue)},
        {"other size, after removeUnused", &TextureCache::removeUnused, solid(3, 1, kRed)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t decodes = cache.decodeCount();
        // Our reference has to go first: removeUnused leaves a texture that is still held in the
        // cache, and keptCount would then be 0.
        old.reset();
        (cache.*c.empty)();
        ASSERT_EQ(cache.keptCount(), 1u);
        // The file changes while its old picture is kept aside, so the load below has to notice
        // that the kept copy no longer matches.
        ASSERT_TRUE(savePng(c.next, path));
        RefPtr<Texture> fresh = cache.load(path);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(cache.decodeCount(), decodes + 1);
        EXPECT_EQ(fresh->width(), c.next.width);
        EXPECT_EQ(fresh->image().pixels, c.next.pixels);
        EXPECT_EQ(cache.keptCount(), 0u) << "the stale copy is gone, not kept beside the new one";
        // Hands the reference on to the next pass, which drops it before emptying the cache again.
        old = fresh;
    }
}

TEST_F(TextureCacheKeep, TheBudgetKeepsTheMostRecentlyDroppedPictures) {
    // 100 x 100 pictures: 40 000 bytes each.
    for (const char* name : {"a.png", "b.png", "c.png"}) asset(name, solid(100, 100, kRed));
    TextureCache cache(files);
    // Two pictures take 80 000 bytes; a third would make 120 000, so dropping c.png pushes out
    // a.png, the one dropped longest ago.
    cache.setKeptBudget(100000);  // room for two
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        ASSERT_TRUE(cache.load(name));
        cache.removeUnused();  // one scene after another, each dropping its picture
        EXPECT_LE(cache.keptBytes(), 100000u);
    }
    EXPECT_EQ(cache.keptCount(), 2u);
    const uint64_t decodes = cache.decodeCount();
    // The two survivors are loaded before a.png, so the unchanged decode count covers just them
    // and the later rise by one belongs to a.png.
    ASSERT_TRUE(cache.load("c.png"));
    ASSERT_TRUE(cache.load("b.png"));
    EXPECT_EQ(cache.decodeCount(), decodes) << "the two latest come back without decoding";
    ASSERT_TRUE(cache.load("a.png"));
    EXPECT_EQ(cache.decodeCount(), decodes + 1) << "the oldest made room";

    cache.removeAll();
    // Lowering the budget takes effect at once: what removeAll has just set aside is discarded
    // without waiting for another load or removal.
    cache.setKeptBudget(0);
    EXPECT_EQ(cache.keptCount(), 0u);
    EXPECT_EQ(cache.keptBytes(), 0u);
    cache.load("a.png");
    cache.removeUnused();
    EXPECT_EQ(cache.keptCount(), 0u) << "a budget of 0 keeps nothing";
}

TEST_F(TextureCacheKeep, OnlyUnchangedPicturesFromFilesAreKept) {
    asset("canvas.png", solid(4, 4, kRed));
    TextureCache cache(files);
    // The name looks like a file's, but the pixels come from memory, so there is no file to check
    // them against later.
    cache.add("made.png", make<Texture>("made.png", solid(4, 4, kBlue)));
    RefPtr<Texture> painted = cache.load("canvas.png");
    ASSERT_TRUE(painted);
    // Changes the texture but not canvas.png. Keeping it would let a later load return the painted
    // pixels as if they were the file's.
    painted->mutableImage().pixels[0] = kBlue;  // drawn on in place
    painted.reset();
    cache.removeAll();
    EXPECT_EQ(cache.keptCount(), 0u) << "neither the run-time texture nor the changed one";
    EXPECT_EQ(cache.load("canvas.png")->image().at(0, 0), kRed) << "the file's pixels, decoded again";

    // A run-time texture added under a kept picture's name wins over the kept one.
    cache.removeAll();
    // What is kept now is the unpainted picture decoded by the load just above, whose temporary
    // reference is already gone.
    ASSERT_EQ(cache.keptCount(), 1u);
    cache.add("canvas.png", make<Texture>("canvas.png", solid(1, 1, kBlue)));
    EXPECT_EQ(cache.keptCount(), 0u);
    // Width 1 is the added texture; the kept picture and the file are both 4 wide.
    EXPECT_EQ(cache.load("canvas.png")->width(), 1);
}

}  // namespace
