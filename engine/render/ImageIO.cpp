#include "engine/render/ImageIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <png.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/base/Log.h"
#include "engine/io/FileReplace.h"
#include "engine/io/FileUtils.h"

namespace eng {
namespace {

// No side beyond this, whatever the pixel count (a long thin strip is still a picture; one a
// million pixels long is a corrupt header).
constexpr png_uint_32 kMaxSide = 16384;

// libpng reports errors by calling back and never returning. The callback records the message
// and longjmps to the setjmp in one of the small stage functions below. Those functions, and
// every callback libpng runs, hold only trivially destructible locals, so the jump skips no
// C++ destructor; everything that owns memory lives in the callers, outside the jump.
struct PngState {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    std::vector<uint8_t>* sink = nullptr;
    char message[256] = {};
};

void onError(png_structp png, png_const_charp msg) {
    auto* st = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(st->message, sizeof st->message, "%s", msg ? msg : "unknown error");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {
    // Warnings (unknown chunks, bad ancillary CRCs) do not stop a picture from showing.
}

void readBytes(png_structp png, png_bytep dst, size_t n) {
    auto* st = static_cast<PngState*>(png_get_io_ptr(png));
    if (st->size - st->pos < n) png_error(png, "the data ends early (truncated file)");
    std::memcpy(dst, st->data + st->pos, n);
    st->pos += n;
}

void writeBytes(png_structp png, png_bytep src, size_t n) {
    auto* st = static_cast<PngState*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        st->sink->insert(st->sink->end(), src, src + n);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Raised only after the handler has finished, so no exception is jumped over.
    if (!ok) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

struct ReadGuard {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadGuard() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct WriteGuard {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteGuard() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

void premultiplyRow(uint32_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t a = p[i] >> 24;
        if (a == 255) continue;
        if (a == 0) {
            p[i] = 0;
            continue;
        }
        uint32_t r = premultiplyChannel((p[i] >> 16) & 0xff, a);
        uint32_t g = premultiplyChannel((p[i] >> 8) & 0xff, a);
        uint32_t b = premultiplyChannel(p[i] & 0xff, a);
        p[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

struct Header {
    png_uint_32 width = 0, height = 0;
    int passes = 1;
    bool opaque = false;
};

// Checks the size and sets up the transforms that turn any input into 8-bit, four-channel
// pixels laid out so that each one reads as a native-endian 0xAARRGGBB word. Nothing the size
// of the picture is allocated before the size has been accepted here.
bool readHeader(png_structp png, png_infop info, Header* h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), ht = png_get_image_height(png, info);
    if (static_cast<uint64_t>(w) * ht > static_cast<uint64_t>(kMaxPicturePixels)) {
        char msg[160];
        std::snprintf(msg, sizeof msg, "%u x %u is more pixels than the game can use (at most %d x %d)",
                      static_cast<unsigned>(w), static_cast<unsigned>(ht), kMaxPictureSide, kMaxPictureSide);
        png_error(png, msg);
    }
    int colorType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    h->opaque = !(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns;

    if (depth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (std::endian::native == std::endian::little) {
        png_set_bgr(png);  // bytes B, G, R, A
        if (h->opaque) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);  // bytes A, R, G, B
        if (h->opaque) png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
    }
    h->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    h->width = png_get_image_width(png, info);
    h->height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(h->width) * 4) png_error(png, "unexpected row layout");
    return true;
}

// Row by row, each row premultiplied while it is still in the cache. An interlaced picture's
// rows are complete only in the last pass.
bool readRows(png_structp png, const Header* h, uint32_t* pixels) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < h->passes; ++pass) {
        const bool last = pass == h->passes - 1;
        for (png_uint_32 y = 0; y < h->height; ++y) {
            uint32_t* row = pixels + static_cast<size_t>(y) * h->width;
            png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
            if (last && !h->opaque) premultiplyRow(row, h->width);
        }
    }
    png_read_end(png, nullptr);
    return true;
}

void unpremultiplyPixel(uint32_t p, uint8_t* d) {
    uint32_t a = p >> 24;
    d[0] = static_cast<uint8_t>(unpremultiplyChannel((p >> 16) & 0xff, a));
    d[1] = static_cast<uint8_t>(unpremultiplyChannel((p >> 8) & 0xff, a));
    d[2] = static_cast<uint8_t>(unpremultiplyChannel(p & 0xff, a));
    d[3] = static_cast<uint8_t>(a);
}

// Straight RGBA bytes for one row. Most pixels of a saved frame are opaque and need only a byte
// reorder, done two at a time in a 64-bit word; only the others pay for the divisions.
void unpremultiplyRow(const uint32_t* src, int width, uint8_t* dst) {
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kAlpha = 0xff000000ff000000ull;
        for (; x + 2 <= width; x += 2) {
            uint64_t q;
            std::memcpy(&q, src + x, 8);
            if ((q & kAlpha) != kAlpha) {
                unpremultiplyPixel(src[x], dst + 4 * x);
                unpremultiplyPixel(src[x + 1], dst + 4 * x + 4);
                continue;
            }
            // A R G B (as a word) -> R G B A (in memory): swap the R and B bytes of each pixel.
            uint64_t w = (q & 0xff00ff00ff00ff00ull) | ((q >> 16) & 0x000000ff000000ffull) |
                         ((q & 0x000000ff000000ffull) << 16);
            std::memcpy(dst + 4 * x, &w, 8);
        }
    }
    for (; x < width; ++x) unpremultiplyPixel(src[x], dst + 4 * x);
}

bool writeImage(png_structp png, png_infop info, const Image* img, uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(img->width), static_cast<png_uint_32>(img->height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Measured on the game's own frames and pictures (bench/png_bench --explore,
    // bench/decode_bench): flat areas, outlines and text pack best unfiltered, zlib level 1
    // finding the long runs itself. Smaller than SUB or UP at level 1, the fastest to write,
    // and the fastest to read back, since loading then has no row filter to undo.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < img->height; ++y) {
        unpremultiplyRow(img->pixels.data() + static_cast<size_t>(y) * img->width, img->width, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool tryDecodePng(const std::vector<uint8_t>& bytes, Image& out, std::string& why) {
    out = Image{};
    why.clear();
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        why = "not a PNG file";
        return false;
    }
    PngState st;
    st.data = bytes.data();
    st.size = bytes.size();
    ReadGuard g;
    g.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, onError, onWarning);
    if (g.png) g.info = png_create_info_struct(g.png);
    if (!g.png || !g.info) {
        why = "cannot start the decoder";
        return false;
    }
    png_set_read_fn(g.png, &st, readBytes);
    png_set_user_limits(g.png, kMaxSide, kMaxSide);
    // The chunk checksums already guard every stored byte, the compressed picture included;
    // the second sum over the unpacked pixels would cost a tenth of the decode for nothing.
    png_set_option(g.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);

    Header h;
    if (!readHeader(g.png, g.info, &h)) {
        why = st.message;
        return false;
    }
    Image img;
    try {
        // Left unset: every row is written by the decoder.
        img.pixels.resize(static_cast<size_t>(h.width) * h.height);
    } catch (const std::bad_alloc&) {
        why = "too large to hold in memory";
        return false;
    }
    if (!readRows(g.png, &h, img.pixels.data())) {
        why = st.message;
        return false;
    }
    img.width = static_cast<int>(h.width);
    img.height = static_cast<int>(h.height);
    out = std::move(img);
    return true;
}

bool decodePng(const std::vector<uint8_t>& bytes, Image& out, const std::string& sourceName) {
    std::string why;
    if (tryDecodePng(bytes, out, why)) return true;
    log::error("PNG '" + sourceName + "': " + why);
    return false;
}

bool loadPng(const std::string& path, Image& out) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::readWholeFile(path, bytes)) {
        out = Image{};
        log::error("PNG '" + path + "': cannot read the file");
        return false;
    }
    return decodePng(bytes, out, path);
}

bool encodePng(const Image& img, std::vector<uint8_t>& out) {
    out.clear();
    if (img.empty() || img.width > static_cast<int>(kMaxSide) || img.height > static_cast<int>(kMaxSide) ||
        img.pixels.size() != static_cast<size_t>(img.width) * img.height) {
        log::error("PNG: cannot encode a " + std::to_string(img.width) + "x" + std::to_string(img.height) +
                   " picture with " + std::to_string(img.pixels.size()) + " pixels");
        return false;
    }
    PngState st;
    st.sink = &out;
    WriteGuard g;
    g.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st, onError, onWarning);
    if (g.png) g.info = png_create_info_struct(g.png);
    if (!g.png || !g.info) {
        log::error("PNG: cannot start the encoder");
        return false;
    }
    png_set_write_fn(g.png, &st, writeBytes, flushNothing);
    std::vector<uint8_t> row(static_cast<size_t>(img.width) * 4);
    try {
        // Level 1 output of a typical frame is a fraction of the raw size; reserving avoids most
        // regrowth without overcommitting for flat pictures.
        out.reserve(row.size() * img.height / 4);
    } catch (const std::bad_alloc&) {
    }
    if (!writeImage(g.png, g.info, &img, row.data())) {
        log::error(std::string("PNG: encoding failed: ") + st.message);
        out.clear();
        return false;
    }
    return true;
}

bool savePng(const Image& img, const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!encodePng(img, bytes)) {
        log::error("PNG '" + path + "': not saved");
        return false;
    }
    FileReplaceResult r = replaceFile(path, bytes.data(), bytes.size());
    if (r.stage == FileReplaceResult::Stage::Create) {
        log::error("PNG '" + path + "': cannot create a temporary file beside it: " + std::strerror(r.error));
        return false;
    }
    if (!r.ok()) {
        log::error("PNG '" + path + "': cannot write: " + std::strerror(r.error));
        return false;
    }
    return true;
}

}  // namespace eng
