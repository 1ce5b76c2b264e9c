#pragma once
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace pw::assets {

struct AssetProblem {
    std::string name;    // the asset's file name, as the game asks for it
    bool missing = true;  // false: present but unreadable
    std::string why;
};

// Checks the pack in `dir` against the manifest installed there (dir/manifest.txt): every
// listed file must exist and read as its kind: pictures decode, sounds are MP3, particle
// definitions and the localisation file parse with what the game reads from them, skeletons
// load with the animations, bones and slots their line promises, fonts open.
// A missing or unreadable manifest is itself a problem (named "manifest.txt"); the files of
// `referenceManifest` (another pack's manifest.txt, when given) are then checked instead.
std::vector<AssetProblem> findAssetProblems(const std::string& dir, const std::string& referenceManifest = "");

// The skeleton NAME of the pack in `dir` (NAME.json, NAME.atlas and its page), with its page
// pictures decoded straight from the files; null when any of them does not load.
eng::RefPtr<eng::SkeletonData> loadPackSkeleton(const std::string& dir, const std::string& name);

// The command-line form: prints each problem on stdout ("missing: NAME" or "unreadable: NAME
// (why)") and a closing count; returns 0 when there is none, else 1.
int checkAssets(const std::string& dir, const std::string& referenceManifest = "");

}  // namespace pw::assets
