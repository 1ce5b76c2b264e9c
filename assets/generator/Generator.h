#pragma once
#include <string>

namespace pw::assets {

struct GeneratorOptions {
    std::string sourceDir;  // holds manifest/*.txt and the files the lines name with from=
    std::string outDir;     // the pack
    int jobs = 3;           // programs (sound encoders) and picture threads at a time
    bool force = false;     // remake everything, fresh or not
};

// Makes every asset of the manifest that is missing or stale in the pack, installs the joined
// manifest as outDir/manifest.txt and removes files it made earlier for lines that are gone.
// An output is fresh when its file exists and its stamp (the manifest line, the inputs it
// reads and, for what is drawn in-process, the generator itself) is unchanged.
// Returns 0, or 1 after reporting every bad line and failed asset on stderr.
int generatePack(const GeneratorOptions& options);

}  // namespace pw::assets
