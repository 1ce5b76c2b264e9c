// PNG saving on real screenshots: the engine's writer against libpng at its default settings,
// time and file size, in strict alternation. The screenshots are taken first by playing some of
// the scenarios headless with their 'shot' lines, so they are the frames the game really saves.
// The disk is left out of both: each picture is encoded to memory.
//
//   build/bench/png_bench [--rounds N] [--explore]
// --explore also times other zlib levels, filters and strategies with libpng's writer, and
// libspng's encoder, the table the writer's settings were chosen from.
#include <png.h>
#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/Alternate.h"
#include "engine/render/ImageIO.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/shell/GameHooks.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Each field has a value that means leave it alone: writeWith then skips the matching libpng call.
// PNG_FILTER_NONE is a nonzero bit in libpng, so asking for no filtering is still passed on and is
// not taken for 0.
struct Settings {
    int level;  // -1: libpng's default
    int filters;  // 0: libpng's default choice
    int strategy;  // -1: libpng's default
};

// libpng's write callback. It hands over the file piece by piece and in order, so appending builds
// the whole PNG; the vector is the one encodeWith registered as the io pointer.
void append(png_structp png, png_bytep d, size_t n) {
    auto* o = static_cast<Bytes*>(png_get_io_ptr(png));
    o->insert(o->end(), d, d + n);
}

// Writes the whole picture through an already prepared png and info. The row buffer is lent by the
// caller and must hold width * 4 bytes.
bool writeWith(png_structp png, png_infop info, const eng::Image* img, const Settings* s, uint8_t* row) {
    // A libpng error jumps back to this point, which then returns false. Such a jump runs no
    // destructors, so this function keeps only plain pointers and numbers, and the row's vector
    // lives in encodeWith.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, img->width, img->height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The settings have to be in place before the first row, when compression starts.
    if (s->level >= 0) png_set_compression_level(png, s->level);
    if (s->filters) png_set_filter(png, PNG_FILTER_TYPE_BASE, s->filters);
    if (s->strategy >= 0) png_set_compression_strategy(png, s->strategy);
    png_write_info(png, info);
    for (int y = 0; y < img->height; ++y) {
        // Rows lie one after another without padding, so row y starts at y * width.
        const uint32_t* src = img->pixels.data() + static_cast<size_t>(y) * img->width;
        uint8_t* d = row;
        for (int x = 0; x < img->width; ++x, d += 4) {
            // Pixels are premultiplied with alpha in the top byte, while PNG stores straight alpha
            // in the order R, G, B, A. For p = 0x80402010, a is 128, and red 0x40, green 0x20 and
            // blue 0x10 are each divided back by it.
            uint32_t p = src[x], a = p >> 24;
            d[0] = static_cast<uint8_t>(eng::unpremultiplyChannel((p >> 16) & 0xff, a));
            d[1] = static_cast<uint8_t>(eng::unpremultiplyChannel((p >> 8) & 0xff, a));
            d[2] = static_cast<uint8_t>(eng::unpremultiplyChannel(p & 0xff, a));
            d[3] = static_cast<uint8_t>(a);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

// libpng with the given settings; {-1, 0, -1} is libpng as it comes (zlib level 6, the filter
// chosen per row among all five).
bool encodeWith(const eng::Image& img, const Settings& s, Bytes& out) {
    // Callers pass the same vector for picture after picture; without this append would add to the
    // previous file.
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, append, nullptr);
    std::vector<uint8_t> row(static_cast<size_t>(img.width) * 4);
    const bool ok = writeWith(png, info, &img, &s, row.data());
    // Reached after a failure too, since writeWith turns libpng's jump into an ordinary return.
    png_destroy_write_struct(&png, &info);
    return ok;
}

// libspng's encoder on straight RGBA bytes (converted as the engine's writer converts them).
bool encodeSpng(const eng::Image& img, int level, int filters, Bytes& out) {
    // libspng is given the picture in one call, so the whole of it is converted first, not row by
    // row as in writeWith.
    std::vector<uint8_t> rgba(img.pixels.size() * 4);
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        uint32_t p = img.pixels[i], a = p >> 24;
        rgba[4 * i] = static_cast<uint8_t>(eng::unpremultiplyChannel((p >> 16) & 0xff, a));
        rgba[4 * i + 1] = static_cast<uint8_t>(eng::unpremultiplyChannel((p >> 8) & 0xff, a));
        rgba[4 * i + 2] = static_cast<uint8_t>(eng::unpremultiplyChannel(p & 0xff, a));
        rgba[4 * i + 3] = static_cast<uint8_t>(a);
    }
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    // Makes libspng gather the file in memory of its own, which spng_get_png_buffer hands over
    // below.
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, level);
    spng_set_option(ctx, SPNG_FILTER_CHOICE, filters);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(img.width);
    ihdr.height = static_cast<uint32_t>(img.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx, &ihdr);
    // SPNG_FMT_PNG says the bytes are already laid out as the header describes, and
    // SPNG_ENCODE_FINALIZE closes the file with its end chunk.
    int err = spng_encode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t len = 0;
    // A failed encode leaves buf null, and that is what the result reports.
    void* buf = err ? nullptr : spng_get_png_buffer(ctx, &len, &err);
    if (buf) out.assign(static_cast<uint8_t*>(buf), static_cast<uint8_t*>(buf) + len);
    // The buffer belongs to the caller once fetched; out has its own copy by now.
    std::free(buf);
    spng_ctx_free(ctx);
    return buf != nullptr;
}

// Plays a few scenarios with their shots into `dir` and returns every `keepEvery`th shot.
std::vector<eng::Image> takeScreenshots(const fs::path& dir, size_t keepEvery) {
    // The scenarios folder lies beside the one PW_BENCH_DATA names: a/b gives a/scenarios.
    const fs::path scenarios = fs::path(PW_BENCH_DATA).parent_path() / "scenarios";
    for (const char* name : {"title_screen", "hospital_level", "tea_level", "sticker_book"}) {
        eng::HarnessOptions options;
        options.assetsDir = PW_ASSETS;
        options.hooks = pemblewickHooks();
        eng::ScenarioRunner runner(options);
        // A folder per scenario keeps shots of the same name apart.
        const fs::path shots = dir / name;
        fs::create_directories(shots);
        runner.setShotDir(shots.string());
        if (runner.runFile((scenarios / (std::string(name) + ".scn")).string()) != 0)
            std::fprintf(stderr, "png_bench: %s failed; its shots so far are used\n", name);
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().extension() == ".png") files.push_back(e.path());
    // Directory iteration has no set order; sorting makes the same shots be picked each time.
    std::sort(files.begin(), files.end());
    std::vector<eng::Image> out;
    // keepEvery must be at least 1, or the loop would not advance. With 2, five files give numbers
    // 0, 2 and 4.
    for (size_t i = 0; i < files.size(); i += keepEvery) {
        eng::Image img;
        if (eng::loadPng(files[i].string(), img)) out.push_back(std::move(img));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::roundsArg(argc, argv, 7);
    bool explore = false;
    for (int i = 1; i < argc; ++i) explore = explore || std::strcmp(argv[i], "--explore") == 0;

    std::string tmpl = (fs::temp_directory_path() / "pw-png-bench-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so from here on tmpl holds the real folder's name.
    if (!mkdtemp(tmpl.data())) {
        std::perror("png_bench: temporary folder");
        return 1;
    }
    const std::vector<eng::Image> shots = takeScreenshots(tmpl, 2);
    // The pictures are in memory now, so the folder can go before any timing. With an error code,
    // a failed removal does not throw.
    std::error_code ec;
    fs::remove_all(tmpl, ec);
    if (shots.empty()) {
        std::fprintf(stderr, "png_bench: no screenshots\n");
        return 1;
    }
    std::printf("%zu screenshots of %d x %d\n", shots.size(), shots[0].width, shots[0].height);

    // Each job zeroes its total when it starts, so after all rounds these hold the bytes of a
    // single pass.
    size_t engineBytes = 0, defaultBytes = 0;
    auto engineJob = [&] {
        Bytes out;
        engineBytes = 0;
        for (const eng::Image& img : shots) {
            if (!eng::encodePng(img, out)) std::fprintf(stderr, "png_bench: encode failed\n");
            engineBytes += out.size();
        }
    };
    auto defaultJob = [&] {
        Bytes out;
        defaultBytes = 0;
        for (const eng::Image& img : shots) {
            encodeWith(img, {-1, 0, -1}, out);
            defaultBytes += out.size();
        }
    };
    // What is saved must load back as the same pixels.
    for (const eng::Image& img : shots) {
        Bytes out;
        eng::Image back;
        std::string why;
        // Checked before anything is timed: a writer that loses pixels ends the program without
        // figures.
        if (!eng::encodePng(img, out) || !eng::tryDecodePng(out, back, why) || back.pixels != img.pixels) {
            std::fprintf(stderr, "png_bench: a saved screenshot does not load back the same\n");
            return 1;
        }
    }
    std::vector<bench::Job> jobs = {{"engine", engineJob, {}}, {"libpng_defaults", defaultJob, {}}};
    // Running the jobs also fills the byte totals, so the sizes can be printed only after this.
    bench::alternate(jobs, rounds);
    std::printf("\nSaving the screenshots (to memory):\n");
    bench::printJobs(jobs);
    std::printf("  engine %.2f MB, libpng defaults %.2f MB\n", engineBytes / 1e6, defaultBytes / 1e6);
    bench::printJobRatio(jobs, "PNG save time vs libpng defaults", "engine", "libpng_defaults", 0.3);
    // The target here is only printed; a larger ratio does not change the exit code.
    std::printf("%-34s engine / libpng_defaults = %.3f  (target <= 1.60)\n", "PNG file size vs libpng defaults",
                double(engineBytes) / double(defaultBytes));

    if (explore) {
        struct Named {
            const char* name;
            Settings s;
        };
        // level6_default must stay last, as the table below finds its base by that position.
        const Named options[] = {
            {"level1_sub", {1, PNG_FILTER_SUB, -1}},      {"level1_up", {1, PNG_FILTER_UP, -1}},
            {"level1_none", {1, PNG_FILTER_NONE, -1}},    {"level1_paeth", {1, PNG_FILTER_PAETH, -1}},
            {"level1_all", {1, PNG_ALL_FILTERS, -1}},     {"level2_up", {2, PNG_FILTER_UP, -1}},
            {"level3_up", {3, PNG_FILTER_UP, -1}},        {"level1_up_rle", {1, PNG_FILTER_UP, Z_RLE}},
            {"level1_sub_rle", {1, PNG_FILTER_SUB, Z_RLE}}, {"level6_default", {-1, 0, -1}},
        };
        std::vector<bench::Job> table;
        // One total per table row: indices 0 to 9 for the libpng settings, 10 and 11 for libspng's
        // two.
        std::vector<size_t> sizes(std::size(options) + 2);
        // The jobs run after this loop has ended, so each takes its own copy of i; the rest is
        // captured by reference and outlives them.
        for (size_t i = 0; i < std::size(options); ++i)
            table.push_back({options[i].name,
                             [&, i] {
                                 Bytes out;
                                 sizes[i] = 0;
                                 for (const eng::Image& img : shots) {
                                     encodeWith(img, options[i].s, out);
                                     sizes[i] += out.size();
                                 }
                             },
                             {}});
        const struct {
            const char* name;
            int level, filters;
        } spngOptions[] = {{"libspng_l1_none", 1, SPNG_FILTER_CHOICE_NONE}, {"libspng_l1_sub", 1, SPNG_FILTER_CHOICE_SUB}};
        for (size_t k = 0; k < 2; ++k) {
            // Continues the numbering after libpng's rows, keeping sizes[i] in step with table[i].
            const size_t i = std::size(options) + k;
            table.push_back({spngOptions[k].name,
                             [&, i, k] {
                                 Bytes out;
                                 sizes[i] = 0;
                                 for (const eng::Image& img : shots) {
                                     encodeSpng(img, spngOptions[k].level, spngOptions[k].filters, out);
                                     sizes[i] += out.size();
                                 }
                             },
                             {}});
        }
        // Half the rounds, but no fewer than three: 7 gives 3, 20 gives 10.
        bench::alternate(table, std::max(3, rounds / 2));
        std::printf("\nOther settings (libpng's writer unless named; the per-pixel conversion is the plain loop):\n");
        const size_t def = std::size(options) - 1;  // level6_default
        // Times and sizes are divided by this row's own, so it shows 1.000 in both columns.
        const double base = table[def].median();
        for (size_t i = 0; i < table.size(); ++i)
            std::printf("  %-16s %8.2f ms  %.3f of default time  %6.2f MB  %.3f of default size\n", table[i].name.c_str(),
                        table[i].median(), table[i].median() / base, sizes[i] / 1e6, double(sizes[i]) / sizes[def]);
    }
    return 0;
}
