// PNG saving: our writer (zlib level 1, SUB filter only) against libpng at its default settings,
// on the same picture in the same run, so that machine noise cancels out of the ratio printed
// at the end.
#include <benchmark/benchmark.h>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/render/ImageIO.h"

namespace {

namespace fs = std::filesystem;

// Something like a captured frame: a sky gradient, a floor gradient, flat panels, round shapes
// with soft edges and a transparent margin. No noise: real pictures compress, noise does not.
eng::Image makeFrame() {
    const int w = 1024, h = 768;
    eng::Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t a = 255, r, g, b;
            if (y < 480) {  // sky, lighter towards the top right
                r = 90 + (y * 100 + x * 30) / 1504;
                g = 150 + (y * 80 + x * 20) / 1504;
                b = 255 - y * 30 / 480;
            } else {  // floor, darker towards the front corners
                int dx = x - w / 2;
                r = 180 - (y - 480) * 60 / 288 - dx * dx / 8192;
                g = 120 - (y - 480) * 40 / 288 - dx * dx / 16384;
                b = 60 + x * 40 / w;
            }
            if (x > 100 && x < 400 && y > 200 && y < 560) r = 240, g = 200, b = 40;    // a flat panel
            if (x > 640 && x < 960 && y > 80 && y < 300) r = 255, g = 255, b = 255;   // a speech bubble
            for (auto [cx, cy, rad, cr, cg, cb] : {std::tuple{520, 420, 120, 220, 60, 90},
                                                   std::tuple{800, 560, 90, 60, 200, 120},
                                                   std::tuple{250, 120, 60, 250, 230, 90}}) {
                float d = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy)) - rad;
                if (d < 1.0f) {
                    float cover = d < -1.0f ? 1.0f : (1.0f - d) / 2.0f;
                    r = static_cast<uint32_t>(r + (cr - static_cast<int>(r)) * cover);
                    g = static_cast<uint32_t>(g + (cg - static_cast<int>(g)) * cover);
                    b = static_cast<uint32_t>(b + (cb - static_cast<int>(b)) * cover);
                }
            }
            if (x < 16 || x >= w - 16) a = static_cast<uint32_t>(std::min(x, w - 1 - x) * 16);  // soft margin
            auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
            img.pixels[static_cast<size_t>(y) * w + x] = (a << 24) | (m(r) << 16) | (m(g) << 8) | m(b);
        }
    }
    return img;
}

const eng::Image& frame() {
    static const eng::Image img = makeFrame();
    return img;
}

std::string outputPath(const char* name) {
    static const std::string dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "pw-png-bench-XXXXXX").string();
        return mkdtemp(tmpl.data()) ? tmpl : fs::temp_directory_path().string();
    }();
    return dir + "/" + name;
}

bool writeDefault(png_structp png, png_infop info, FILE* f, const eng::Image* img, uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    png_set_IHDR(png, info, img->width, img->height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img->height; ++y) {
        const uint32_t* src = img->pixels.data() + static_cast<size_t>(y) * img->width;
        uint8_t* d = row;
        for (int x = 0; x < img->width; ++x, d += 4) {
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

// libpng as it comes: default zlib level and adaptive filter choice, same un-premultiply.
bool saveWithLibpngDefaults(const eng::Image& img, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> row(static_cast<size_t>(img.width) * 4);
    bool ok = writeDefault(png, info, f, &img, row.data());
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return ok;
}

void BM_SavePng_Ours(benchmark::State& state) {
    const eng::Image& img = frame();
    std::string path = outputPath("ours.png");
    for (auto _ : state)
        if (!eng::savePng(img, path)) state.SkipWithError("save failed");
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}
BENCHMARK(BM_SavePng_Ours)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SavePng_LibpngDefault(benchmark::State& state) {
    const eng::Image& img = frame();
    std::string path = outputPath("default.png");
    for (auto _ : state)
        if (!saveWithLibpngDefaults(img, path)) state.SkipWithError("save failed");
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}
BENCHMARK(BM_SavePng_LibpngDefault)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Reading the saved frame back, as a capture is right after it is written.
void BM_LoadPng_SavedFrame(benchmark::State& state) {
    std::string path = outputPath("reload.png");
    eng::savePng(frame(), path);
    eng::Image img;
    for (auto _ : state)
        if (!eng::loadPng(path, img)) state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadPng_SavedFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The median of several repetitions shrugs off the other jobs on a shared machine.
    bench::printRatio(reporter, "PNG save vs libpng defaults", "BM_SavePng_Ours", "BM_SavePng_LibpngDefault", 0.3);
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(fs::path(outputPath("x")).parent_path(), ec);
    return 0;
}
