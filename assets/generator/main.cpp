// pw_assetgen: makes the stand-in asset pack, or checks one.
//   pw_assetgen --source DIR --out DIR [--jobs N] [--force]
//   pw_assetgen --check-assets DIR
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/generator/AssetCheck.h"
#include "assets/generator/Generator.h"

namespace {

// Turns the command line into either a check of an existing pack or a generation run, and hands
// the chosen call's result back as the exit status. A malformed line ends here with status 2
// before either call is made.
int usage() {
    std::fprintf(stderr,
                 "usage: pw_assetgen --source DIR --out DIR [--jobs N] [--force]\n"
                 "       pw_assetgen --check-assets DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    pw::assets::GeneratorOptions opt;
    std::string check;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop doesn't
        // read it as an option; false when the option comes last.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string jobs;
        if (a == "--source") { if (!value(opt.sourceDir)) return usage(); }
        else if (a == "--out") { if (!value(opt.outDir)) return usage(); }
        else if (a == "--check-assets") { if (!value(check)) return usage(); }
        else if (a == "--force") opt.force = true;
        else if (a == "--jobs") {
            if (!value(jobs)) return usage();
            // atoi gives 0 for text with no leading number, so the range test below turns that
            // away too.
            opt.jobs = std::atoi(jobs.c_str());
            if (opt.jobs < 1 || opt.jobs > 64) return usage();
        } else {
            return usage();
        }
    }
    if (!check.empty()) return pw::assets::checkAssets(check);
    if (opt.sourceDir.empty() || opt.outDir.empty()) return usage();
    return pw::assets::generatePack(opt);
}
