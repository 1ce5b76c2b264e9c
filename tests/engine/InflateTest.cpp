/*
 * Feeds gzip and zlib streams to inflateWrapped and compares what comes out with bytes the test
 * builds itself. The packed input comes from base64 constants, or from zlib at run time for the
 * stored case. A good stream must give true and the exact bytes; a refused one must give false, an
 * empty output and a reason in words. The last test goes one level up, to decodeEmbeddedImage,
 * with text that holds no picture.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/base/TextParse.h"
#include "engine/io/Inflate.h"
#include "engine/scene/EmbeddedImage.h"

using namespace eng;

namespace {

std::vector<uint8_t> bytesOf(const std::string& base64) {
    std::vector<uint8_t> out;
    // EXPECT rather than ASSERT, because the ASSERT macros return nothing and do not compile in a
    // function with a result.
    EXPECT_EQ(decodeBase64(base64, out), Base64Error::None) << base64;
    return out;
}
std::vector<uint8_t> bytesOfText(const std::string& s) { return {s.begin(), s.end()}; }

// 3000 bytes from a skewed alphabet: compressors pick dynamic codes for it.
std::vector<uint8_t> skewedText() {
    const std::string alphabet = "aaaaaaaabbbbccd e";
    std::vector<uint8_t> out;
    // The alphabet has 17 characters, hence the modulus; i = 1 gives 7 + 0 + 1 = 8, the first 'b'.
    // kGzipDynamic holds the packed form of this exact text, so a change to the formula or the
    // alphabet needs a new constant.
    for (int i = 0; i < 3000; ++i) out.push_back(static_cast<uint8_t>(alphabet[(i * 7 + i / 13 + (i * i) % 5) % 17]));
    return out;
}

std::vector<uint8_t> foxText() {
    std::string s;
    for (int i = 0; i < 40; ++i) s += "the quick brown fox jumps over the lazy dog; ";
    std::vector<uint8_t> out = bytesOfText(s);
    // After 40 sentences of 45 characters come all 256 byte values, 2056 bytes in total, so zeros
    // and high bytes pass through the stored blocks too.
    for (int i = 0; i < 256; ++i) out.push_back(static_cast<uint8_t>(i));
    return out;
}

const char* kGzipDynamic =
    "H4sIAAAAAAACA+2UWwqFMAxEt9KtTR7734Jpq5J7caAo+hWUgjWHZJgwEIjiOBoU6v0AWnyJi/d7xBtXOo/WC+PegfFzstZrdtbiQWLl"
    "ZK0XXrKz+c6O5icriR3NM/s7uNHBD3Y2T6wl0aPmUrRR0X+DOx+csZ5EOxXtVPSyW0rdko/cshtuUdEmN9xy6pauuYX33FpbUXu6ou3p"
    "ivp7K1qBUoFSgVKBUoFSgVKBQgNlA1aKgI64CwAA";
const char* kGzipNamed = "H4sICAAAAAAC/3gudHh0AMtLzE1NAQCHzOBxBQAAAA==";
const char* kZlibFixed = "eNpLTEpOREUKGak5OfkQEgCvPgtN";

// zlib level 0 of foxText(): stored blocks.
std::string zlibStored() {
    std::vector<uint8_t> raw = foxText();
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> z(size);
    // size goes in as the room in z and comes back as the length written, which is why the return
    // line cuts the buffer there.
    compress2(z.data(), &size, raw.data(), raw.size(), 0);
    return std::string(z.begin(), z.begin() + static_cast<long>(size));
}

}  // namespace

TEST(Inflate, UnpacksEachBlockKindAndWrapper) {
    // Kept in a variable because the table takes begin() and end() from it; two calls would give
    // iterators into two different strings.
    const std::string stored = zlibStored();
    const struct {
        const char* name;
        std::vector<uint8_t> packed;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"gzip, dynamic codes", bytesOf(kGzipDynamic), skewedText()},
        {"gzip with a file name", bytesOf(kGzipNamed), bytesOfText("named")},
        {"zlib, fixed codes", bytesOf(kZlibFixed), bytesOfText("abcabcabcabcabcabc hello hello")},
        {"zlib, stored", std::vector<uint8_t>(stored.begin(), stored.end()), foxText()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(looksDeflateWrapped(c.packed.data(), c.packed.size()));
        std::vector<uint8_t> out;
        std::string why;
        ASSERT_TRUE(inflateWrapped(c.packed, out, why)) << why;
        EXPECT_EQ(out, c.expected);
    }
}

TEST(Inflate, BrokenStreamsFailCleanly) {
    // In the cut gzip header the flag byte 0x08 announces a file name, but the data ends after 'x'
    // without the zero that closes the name.
    const struct {
        const char* name;
        std::vector<uint8_t> packed;
    } cases[] = {
        {"not packed at all", bytesOfText("\x89PNG plain")},
        {"empty", {}},
        {"stored length check wrong", bytesOf("eAEBBQD7/2hlbGxv")},
        {"distance before the start", bytesOf("eAEDAgA=")},
        {"gzip header cut", {0x1F, 0x8B, 8, 0x08, 0, 0, 0, 0, 0, 3, 'x'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts filled, so the emptiness check below proves that a refusal clears old content.
        std::vector<uint8_t> out = {1, 2, 3};
        std::string why;
        EXPECT_FALSE(inflateWrapped(c.packed, out, why));
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(why.empty());
    }

    // The output cap stops a stream that unpacks to more than the caller allows.
    std::vector<uint8_t> packed = bytesOf(kGzipDynamic), out;
    std::string why;
    // The stream unpacks to 3000 bytes, three times the cap of 1000.
    EXPECT_FALSE(inflateWrapped(packed.data(), packed.size(), out, why, 1000));
    EXPECT_NE(why.find("larger than allowed"), std::string::npos) << why;
}

TEST(Inflate, EveryTruncationAndByteFlipIsSafe) {
    const std::vector<uint8_t> packed = bytesOf(kGzipDynamic);
    std::vector<uint8_t> out;
    std::string why;
    // Cut anywhere before the final block's end code: always refused, never a crash. (The
    // last 8 bytes are the trailer, which is not checked.)
    for (size_t n = 0; n + 8 < packed.size(); ++n) {
        EXPECT_FALSE(inflateWrapped(packed.data(), n, out, why)) << n;
        EXPECT_TRUE(out.empty());
    }
    // Any single corrupt byte either decodes to something or is refused; both are fine.
    for (size_t i = 0; i < packed.size(); ++i) {
        // Flips the lowest bit, the highest bit and then all eight. Since out is reused, it may
        // still hold an earlier success when a refusal has to empty it.
        for (uint8_t mask : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
            std::vector<uint8_t> bad = packed;
            bad[i] ^= mask;
            if (!inflateWrapped(bad, out, why)) {
                EXPECT_TRUE(out.empty());
            }
        }
    }
}

TEST(EmbeddedImage, TextThatIsNoPictureIsRefused) {
    Image img;
    std::string why;
    EXPECT_FALSE(decodeEmbeddedImage(std::string("aGVsbG8="), img, why)) << "hello is no picture";
    EXPECT_TRUE(img.empty());
    EXPECT_FALSE(decodeEmbeddedImage(std::string(kGzipNamed), img, why)) << "packed, but not a picture";
    EXPECT_TRUE(img.empty());
}
