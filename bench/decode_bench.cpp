// Picture decoding on the stand-in pack's own pictures: the engine's decoder against libpng as
// it comes (its transforms turning every colour type into premultiplied BGRA, the whole picture
// read at once into a zeroed buffer and premultiplied in a second pass), libpng at its fastest
// settings (no CRC or Adler-32 checks, rows premultiplied as read) and libspng (Debian's
// libspng, Adler-32 and CRC checks off, one conversion pass), all in strict alternation.
// A second table decodes the pack's pictures stored in other ways, to show what the choice of
// filter and zlib level does to decoding, and the decoders once more on the pack as it was
// stored before (SUB filter), where libpng's vectorised unfiltering shows.
//
//   build/bench/decode_bench [--rounds N]
#include <png.h>
#include <spng.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/Alternate.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ImageIO.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Loads every readable PNG of the pack, checks that five decoders turn each into the same
// premultiplied 0xAARRGGBB words, and only then times them. The decoders share one signature,
// bytes in, an Image filled and false on failure, so decodeAll can wrap each as a job over a whole
// set. The libpng ones pull their input through readFn, which keeps its place in a Reader on the
// decoder's stack. The decoded pictures are then re-encoded in five ways for the second round of
// timing, so they must stay in memory until that is done.
struct Reader {
    const Bytes* bytes;
    size_t pos = 0;
};

void readFn(png_structp png, png_bytep dst, size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // Compares what is left rather than pos + n, which could overflow; pos never passes the size,
    // so the subtraction can't wrap. png_error doesn't return but jumps to the decoder's setjmp,
    // so the copy below is never reached with too few bytes.
    if (r->bytes->size() - r->pos < n) png_error(png, "truncated");
    std::memcpy(dst, r->bytes->data() + r->pos, n);
    r->pos += n;
}

void premultiply(uint32_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t a = p[i] >> 24;
        // Full alpha leaves the colours as they are, so opaque pixels cost only this test.
        if (a == 255) continue;
        uint32_t r = eng::premultiplyChannel((p[i] >> 16) & 0xff, a);
        uint32_t g = eng::premultiplyChannel((p[i] >> 8) & 0xff, a);
        uint32_t b = eng::premultiplyChannel(p[i] & 0xff, a);
        p[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

// libpng with its own transforms doing the conversion, as the engine decoded before.
bool decodeLibpngPlain(const Bytes& bytes, eng::Image& out) {
    Reader rd{&bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Made before setjmp, because an error in libpng jumps back there without running destructors
    // in between. Placed here, the vector is still freed by the return.
    std::vector<png_bytep> rows;
    // Gives 0 when first called; a later libpng error comes back to this line with another value,
    // and the decode ends as failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &rd, readFn);
    png_read_info(png, info);
    int colorType = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // From here to the filler, each colour type is brought to four 8-bit channels: 16-bit samples
    // are scaled down, palettes looked up, small greys widened, tRNS made into alpha and grey
    // spread over three channels.
    if (depth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (trns) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Bytes in the order B, G, R, A read as the word 0xAARRGGBB on a little-endian machine, which
    // is what premultiply takes apart.
    png_set_bgr(png);
    // Without an alpha byte a pixel would be 3 bytes and rows would not match the 32-bit words.
    // With tRNS the alpha byte has already been asked for, so a filler is not needed.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Makes the transforms take effect, so it comes after all of them and before the first row is
    // read.
    png_read_update_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    rows.resize(out.height);
    // libpng writes straight into out.pixels through these pointers, so the vector must not be
    // resized until the read is over.
    for (int y = 0; y < out.height; ++y) rows[y] = reinterpret_cast<png_bytep>(&out.pixels[size_t(y) * out.width]);
    // Goes through all interlace passes by itself, unlike the row loop in decodeLibpngFast.
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    premultiply(out.pixels.data(), out.pixels.size());
    return true;
}

// libpng told to skip what it can: no CRC or Adler-32 checks, rows premultiplied as they come.
bool decodeLibpngFast(const Bytes& bytes, eng::Image& out) {
    Reader rd{&bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &rd, readFn);
    // Applies to critical and ancillary chunks alike: a wrong checksum is accepted without a
    // warning.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    // Not every libpng has this option; where it is lacking, the Adler-32 check stays on and only
    // the CRC is skipped.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    int colorType = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (depth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (trns) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // 1 for a plain picture, 7 for an interlaced one.
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    // resize clears only what it adds, so an Image reused from the last picture mostly skips the
    // zeroing that assign does above. Each pixel is overwritten anyway.
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < out.height; ++y) {
            uint32_t* row = &out.pixels[size_t(y) * out.width];
            png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
            // An interlaced row is visited in every pass and keeps its earlier pixels, so
            // premultiplying sooner would do it twice: a colour of 200 at alpha 128 would drop to
            // about 100 and then to about 50.
            if (pass == passes - 1) premultiply(row, out.width);
        }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// libspng to straight RGBA bytes, then one pass swapping to BGRA and premultiplying.
bool decodeSpng(const Bytes& bytes, eng::Image& out) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_IGNORE_ADLER32);
    // Set for critical and ancillary chunks, to match the unchecked libpng decoder.
    spng_set_crc_action(ctx, SPNG_CRC_USE, SPNG_CRC_USE);
    spng_set_png_buffer(ctx, bytes.data(), bytes.size());
    spng_ihdr ihdr;
    size_t len = 0;
    // These calls return 0 on success, so the first failure ends the chain, and len is only used
    // once both have worked.
    if (spng_get_ihdr(ctx, &ihdr) || spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &len)) {
        spng_ctx_free(ctx);
        return false;
    }
    out.width = static_cast<int>(ihdr.width);
    out.height = static_cast<int>(ihdr.height);
    out.pixels.resize(len / 4);
    // SPNG_DECODE_TRNS turns a tRNS chunk into alpha. Without it such pictures would come out
    // opaque and fail the comparison in main.
    int err = spng_decode_image(ctx, out.pixels.data(), len, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    // Freed before err is looked at, so success and failure both release it.
    spng_ctx_free(ctx);
    if (err) return false;
    for (uint32_t& p : out.pixels) {
        uint32_t v = p;  // memory R G B A = word 0xAABBGGRR
        // Swaps red and blue on the way: bytes 10 20 30 FF are read as 0xFF302010 and stored as
        // 0xFF102030.
        uint32_t a = v >> 24, r = v & 0xff, g = (v >> 8) & 0xff, b = (v >> 16) & 0xff;
        if (a != 255) r = eng::premultiplyChannel(r, a), g = eng::premultiplyChannel(g, a), b = eng::premultiplyChannel(b, a);
        p = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return true;
}

// libspng row by row, each row converted while it is still in the cache.
bool decodeSpngRows(const Bytes& bytes, eng::Image& out) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_IGNORE_ADLER32);
    spng_set_crc_action(ctx, SPNG_CRC_USE, SPNG_CRC_USE);
    spng_set_png_buffer(ctx, bytes.data(), bytes.size());
    spng_ihdr ihdr;
    size_t len = 0;
    // The last call has no buffer: in progressive mode it only prepares the decoder, and the rows
    // are fetched one by one below.
    if (spng_get_ihdr(ctx, &ihdr) || spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &len) ||
        spng_decode_image(ctx, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE)) {
        spng_ctx_free(ctx);
        return false;
    }
    out.width = static_cast<int>(ihdr.width);
    out.height = static_cast<int>(ihdr.height);
    out.pixels.resize(len / 4);
    const size_t rowBytes = size_t(out.width) * 4;
    int err = 0;
    spng_row_info ri;
    do {
        if (spng_get_row_info(ctx, &ri)) break;
        // The row goes where the decoder says it belongs, not where a counter of our own would put
        // it.
        uint32_t* row = &out.pixels[size_t(ri.row_num) * out.width];
        err = spng_decode_row(ctx, row, rowBytes);
        // SPNG_EOI arrives together with the last row, which is valid and still has to be
        // converted; the loop condition ends the loop afterwards.
        if (err && err != SPNG_EOI) break;
        for (int x = 0; x < out.width; ++x) {
            uint32_t v = row[x];
            uint32_t a = v >> 24, r = v & 0xff, g = (v >> 8) & 0xff, b = (v >> 16) & 0xff;
            if (a != 255) r = eng::premultiplyChannel(r, a), g = eng::premultiplyChannel(g, a), b = eng::premultiplyChannel(b, a);
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    } while (!err);
    spng_ctx_free(ctx);
    // Only the end-of-image code means a whole picture. Leaving early because row info failed
    // keeps err at 0, which counts as failure here.
    return err == SPNG_EOI;
}

// The pack's picture re-encoded with libpng's writer at the given zlib level and filters.
Bytes reencode(const eng::Image& img, int level, int filters) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // One row of straight RGBA, used again for every line; like out, it is made before setjmp so
    // that an error still frees it.
    std::vector<uint8_t> row(static_cast<size_t>(img.width) * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // An empty result is the only sign of failure; no exception or message comes from here.
        return {};
    }
    png_set_write_fn(
        png, &out, [](png_structp p, png_bytep d, size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), d, d + n);
        },
        nullptr);
    // Every picture is written as 8-bit RGBA without interlacing, whatever its first form. The
    // five stored sets therefore differ only in zlib level and filter.
    png_set_IHDR(png, info, img.width, img.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, level);
    // filters is a bit mask: a single bit forces that filter on the rows, several let libpng
    // choose row by row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_write_info(png, info);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            uint32_t p = img.pixels[size_t(y) * img.width + x], a = p >> 24;
            // PNG holds straight colours and the Image premultiplied ones, so alpha is divided out
            // again before writing.
            row[4 * x] = uint8_t(eng::unpremultiplyChannel((p >> 16) & 0xff, a));
            row[4 * x + 1] = uint8_t(eng::unpremultiplyChannel((p >> 8) & 0xff, a));
            row[4 * x + 2] = uint8_t(eng::unpremultiplyChannel(p & 0xff, a));
            row[4 * x + 3] = uint8_t(a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::roundsArg(argc, argv, 9);
    std::vector<Bytes> files;
    size_t packBytes = 0, pixels = 0;
    for (const auto& e : fs::recursive_directory_iterator(PW_ASSETS)) {
        if (e.path().extension() != ".png") continue;
        Bytes b;
        // An unreadable file is left out of both the list and the byte total.
        if (!eng::FileUtils::readWholeFile(e.path().string(), b)) continue;
        packBytes += b.size();
        files.push_back(std::move(b));
    }
    if (files.empty()) {
        std::fprintf(stderr, "decode_bench: no pictures under %s (build the pack first)\n", PW_ASSETS);
        return 1;
    }
    // Runs parallel to files: decoded[i] is the reference for checking picture i and later the
    // source for re-encoding it.
    std::vector<eng::Image> decoded(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        std::string why;
        // A failure is only printed here; the agreement check below decides whether the run goes
        // on.
        if (!eng::tryDecodePng(files[i], decoded[i], why)) std::fprintf(stderr, "decode_bench: %s\n", why.c_str());
        pixels += decoded[i].pixels.size();
    }
    std::printf("%zu pictures, %.1f MB of PNG, %.1f Mpixels\n", files.size(), packBytes / 1e6, pixels / 1e6);

    // The job keeps a reference to the set, not a copy, so the vector passed in must stay in place
    // until the timing is over.
    auto decodeAll = [&](bool (*decode)(const Bytes&, eng::Image&), const std::vector<Bytes>& set) {
        return [decode, &set] {
            // One Image serves the whole set, so decoders that only resize it can reuse its
            // storage from picture to picture.
            eng::Image img;
            for (const Bytes& b : set)
                if (!decode(b, img)) std::fprintf(stderr, "decode_bench: a picture failed\n");
        };
    };
    // Drops the error text to fit the decoders' signature. It captures nothing, so the + below can
    // turn it into a plain function pointer.
    auto engineDecode = [](const Bytes& b, eng::Image& img) {
        std::string why;
        return eng::tryDecodePng(b, img, why);
    };

    // The decoders should agree on every pixel before their speed means anything.
    for (size_t i = 0; i < files.size(); ++i) {
        // Fresh Images for each picture, so pixels left by an earlier one can't pass for a result.
        eng::Image a, b, c, d;
        if (!decodeLibpngPlain(files[i], a) || !decodeSpng(files[i], b) || !decodeLibpngFast(files[i], c) ||
            !decodeSpngRows(files[i], d) || d.pixels != decoded[i].pixels ||
            a.pixels != decoded[i].pixels || b.pixels != decoded[i].pixels || c.pixels != decoded[i].pixels) {
            std::fprintf(stderr, "decode_bench: the decoders disagree on picture %zu\n", i);
            return 1;
        }
    }

    // decodeSpngRows has been checked above but is timed only in the second table, on the
    // SUB-filtered set.
    std::vector<bench::Job> jobs = {
        {"engine", decodeAll(+engineDecode, files), {}},
        {"libpng_as_it_comes", decodeAll(decodeLibpngPlain, files), {}},
        {"libpng_fastest", decodeAll(decodeLibpngFast, files), {}},
        {"libspng", decodeAll(decodeSpng, files), {}},
    };
    bench::alternate(jobs, rounds);
    std::printf("\nDecoding the whole pack:\n");
    bench::printJobs(jobs);
    bench::printJobRatio(jobs, "pack decode vs libpng as it comes", "engine", "libpng_as_it_comes", 0);
    bench::printJobRatio(jobs, "libpng fastest vs as it comes", "libpng_fastest", "libpng_as_it_comes", 0);
    bench::printJobRatio(jobs, "libspng vs as it comes", "libspng", "libpng_as_it_comes", 0);

    // The same pictures stored in other ways, decoded by the engine.
    struct Storage {
        const char* name;
        int level, filters;
    };
    // level1_sub is how the pack was stored before, level6_all libpng's defaults.
    const Storage storages[] = {{"level1_none", 1, PNG_FILTER_NONE}, {"level1_sub", 1, PNG_FILTER_SUB},
                                {"level1_up", 1, PNG_FILTER_UP},     {"level6_all", 6, PNG_ALL_FILTERS},
                                {"level9_none", 9, PNG_FILTER_NONE}};
    // One re-encoded copy of the pack for each entry of storages, in the same order, so that an
    // index fits both.
    std::vector<std::vector<Bytes>> sets;
    for (const Storage& s : storages) {
        sets.emplace_back();
        size_t total = 0;
        for (const eng::Image& img : decoded) {
            sets.back().push_back(reencode(img, s.level, s.filters));
            total += sets.back().back().size();
        }
        std::printf("stored as %-12s %.2f MB\n", s.name, total / 1e6);
    }
    std::vector<bench::Job> stored;
    // Jobs are made only now that sets is complete: each refers to a sets[i], and growing the
    // outer vector would move those and leave the references dangling.
    for (size_t i = 0; i < sets.size(); ++i) stored.push_back({storages[i].name, decodeAll(+engineDecode, sets[i]), {}});
    // Runs once, for storages[1], which is level1_sub: the other decoders get their second timing
    // on that set alone, making 5 + 3 = 8 jobs.
    for (size_t i = 1; i < 2; ++i) {
        stored.push_back({std::string(storages[i].name) + "_libpng_fastest", decodeAll(decodeLibpngFast, sets[i]), {}});
        stored.push_back({std::string(storages[i].name) + "_libspng", decodeAll(decodeSpng, sets[i]), {}});
        stored.push_back({std::string(storages[i].name) + "_libspng_rows", decodeAll(decodeSpngRows, sets[i]), {}});
    }
    bench::alternate(stored, rounds);
    std::printf("\nDecoding the pack stored in other ways:\n");
    bench::printJobs(stored);
    return 0;
}
