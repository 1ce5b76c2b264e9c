/*
 * Builds an asset pack from the manifest files, remaking only what is out of date. generatePack
 * joins and parses the manifests, gives each entry a stamp of its recipe and inputs, and compares
 * it with the stamps of the last run. Stale sounds become jobs for runJobs on one thread, while
 * drawing threads share a Maker for the rest. After all threads are joined, it records the
 * successes, removes the files of dropped entries and writes the new stamps.
 */
#include "assets/generator/Generator.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "assets/generator/Files.h"
#include "assets/generator/Localisation.h"
#include "assets/generator/Manifest.h"
#include "assets/generator/Particle.h"
#include "assets/generator/Picture.h"
#include "assets/generator/Skeleton.h"
#include "assets/generator/Sound.h"
#include "engine/render/ImageIO.h"
#include "engine/text/TextRenderer.h"

namespace fs = std::filesystem;

namespace pw::assets {

namespace {

const char* kStampFile = ".stamps";
const char* kWorkDir = ".work";
// Bumped when the sound recipes change their meaning (sounds do not depend on this binary).
const char* kSoundRecipe = "sound-1";

// Entry name -> "STAMP\tKIND": the kind tells which files a line made, for clean-up.
using Stamps = std::map<std::string, std::string>;

Stamps readStamps(const std::string& path) {
    Stamps stamps;
    std::string text;
    // Without a stamp file the map is empty, so every entry counts as stale and the whole pack is
    // made.
    if (!readFile(path, text)) return stamps;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t a = line.find('\t');
        size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        // A line is STAMP, tab, KIND, tab, name. The stamp must be exactly 16 characters, which
        // the clean-up relies on when it cuts the kind out at position 17; other lines are skipped
        // and their entries made again.
        if (a == 16 && b != std::string::npos) stamps[line.substr(b + 1)] = line.substr(0, b);
    }
    return stamps;
}

std::string writeStamps(const Stamps& stamps) {
    std::string out;
    for (const auto& [name, stamp] : stamps) out += stamp + "\t" + name + "\n";
    return out;
}

// The generator's own code: pictures, skeletons and definitions drawn here change with it.
uint64_t selfHash() {
    std::string bytes;
    readFile("/proc/self/exe", bytes);
    return hash64(bytes);
}

// One entry waiting to be drawn, with the stamp to record if that succeeds. The pointer refers
// into the manifest's entries, which must not grow or move while work is pending.
struct Work {
    const Entry* entry = nullptr;
    std::string stamp;
};

// Makes one entry per call and is shared by the drawing threads. The mutex guards only the error
// output; what a call needs is local or passed in, so each thread must bring its own TextRenderer.
// The options are held by reference and must outlive it.
class Maker {
public:
    Maker(const GeneratorOptions& o) : opt_(o) {}

    // In-process kinds; false after reporting why.
    bool make(const Entry& e, eng::TextRenderer& text) {
        std::string why;
        const std::string out = opt_.outDir + "/" + e.name;
        switch (e.kind) {
            case Kind::Picture: {
                PictureRecipe recipe;
                if (!readPictureRecipe(e, recipe, why)) return report(e, why);
                eng::Image img = drawPicture(recipe, displayName(e.name), text);
                if (!makeParentDirs(out) || !eng::savePng(img, out)) return report(e, "could not be written");
                return true;
            }
            case Kind::Skeleton: {
                SkeletonFiles files;
                if (!makeSkeleton(e, text, files, why)) return report(e, why);
                std::vector<std::string> names = e.files();
                // files() lists a skeleton as json, atlas, page. They are written in the reverse
                // order, so the json, which is the entry point, appears after the parts it needs.
                if (!makeParentDirs(out) || !eng::savePng(files.page, opt_.outDir + "/" + names[2]) ||
                    !writeFileAtomic(opt_.outDir + "/" + names[1], files.atlas) ||
                    !writeFileAtomic(opt_.outDir + "/" + names[0], files.json))
                    return report(e, "could not be written");
                return true;
            }
            case Kind::Particle: {
                std::string plist;
                if (!makeParticle(e, plist, why)) return report(e, why);
                if (!writeFileAtomic(out, plist)) return report(e, "could not be written");
                return true;
            }
            case Kind::Strings: {
                std::string table, plist;
                // The table's path is relative to the source folder, unlike a font's from, which
                // is used as given. inputsOf must build both paths the same way, or changes to the
                // source would go unnoticed.
                if (!readFile(opt_.sourceDir + "/" + e.get("from"), table))
                    return report(e, "cannot read from=\"" + e.get("from") + "\"");
                if (!makeLocalisation(e, table, plist, why)) return report(e, why);
                if (!writeFileAtomic(out, plist)) return report(e, "could not be written");
                return true;
            }
            case Kind::Font: {
                std::string bytes;
                if (!readFile(e.get("from"), bytes)) return report(e, "cannot read from=\"" + e.get("from") + "\"");
                if (!writeFileAtomic(out, bytes)) return report(e, "could not be written");
                return true;
            }
            // Sound kinds end up here if they are passed in; generatePack sends them to runJobs
            // instead.
            default:
                return report(e, "not made in-process");
        }
    }

    // Returns false so that make can report and fail in one statement. The lock keeps messages
    // from several threads apart.
    bool report(const Entry& e, const std::string& why) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::fprintf(stderr, "asset '%s' (%s): %s\n", e.name.c_str(), e.origin.c_str(), why.c_str());
        return false;
    }

private:
    const GeneratorOptions& opt_;
    std::mutex mutex_;
};

bool isSound(Kind k) { return k == Kind::Voice || k == Kind::Effect || k == Kind::Music; }

// What a line's output depends on besides the line itself.
std::string inputsOf(const Entry& e, const std::string& sourceDir, uint64_t self) {
    std::string bytes;
    switch (e.kind) {
        case Kind::Voice:
        case Kind::Effect:
        case Kind::Music:
            return kSoundRecipe;
        case Kind::Font:
            // A read failure is not reported here; make reads the same path again and reports it.
            readFile(e.get("from"), bytes);
            return hex64(hash64(bytes));
        case Kind::Strings:
            readFile(sourceDir + "/" + e.get("from"), bytes);
            // Localisation depends on both the table and the code that converts it, so a change in
            // either makes it stale. A font is copied byte for byte and needs only its source.
            return hex64(hash64(bytes)) + hex64(self);
        default:
            return hex64(self);
    }
}

}  // namespace

// Returns 0 when everything listed was made or already current, and 1 otherwise. A bad manifest or
// a failed entry does not stop the run: the remaining entries are still made.
int generatePack(const GeneratorOptions& opt) {
    int status = 0;
    std::error_code ec;
    fs::create_directories(opt.outDir, ec);
    if (ec) {
        std::fprintf(stderr, "assets: cannot create %s: %s\n", opt.outDir.c_str(), ec.message().c_str());
        return 1;
    }

    Manifest manifest;
    std::string joined;
    std::vector<std::string> groups = textFilesIn(opt.sourceDir + "/manifest");
    if (groups.empty()) {
        std::fprintf(stderr, "assets: no manifest files in %s/manifest\n", opt.sourceDir.c_str());
        return 1;
    }
    for (const std::string& g : groups) {
        std::string text;
        if (!readFile(g, text)) {
            manifest.errors.push_back(g + ": cannot be read");
            continue;
        }
        std::string base = fs::path(g).filename().string();
        manifest.parse(text, base);
        // The header line names the source of each section. The newline added below keeps a file
        // without a final one from running into the next header.
        joined += "# ---- " + base + "\n" + text;
        if (!text.empty() && text.back() != '\n') joined += "\n";
    }
    for (const std::string& e : manifest.errors) std::fprintf(stderr, "manifest %s\n", e.c_str());
    if (!manifest.errors.empty()) status = 1;
    if (!writeFileAtomic(opt.outDir + "/manifest.txt", joined)) {
        std::fprintf(stderr, "assets: cannot write %s/manifest.txt\n", opt.outDir.c_str());
        status = 1;
    }

    const std::string stampPath = opt.outDir + "/" + kStampFile;
    Stamps old = readStamps(stampPath);
    Stamps fresh;
    const uint64_t self = selfHash();

    std::vector<Work> inProcess;
    std::vector<const Entry*> sounds;
    std::vector<std::string> soundStamps;
    size_t upToDate = 0;
    for (const Entry& e : manifest.entries) {
        // The entry's name and recipe are hashed with its inputs, so changing any of them changes
        // the stamp. The kind follows in clear text for the clean-up of later runs.
        std::string stamp = hex64(hash64(e.recipe + "\n" + e.name + "\n" + inputsOf(e, opt.sourceDir, self))) + "\t" +
                            kindName(e.kind);
        bool present = true;
        for (const std::string& f : e.files()) present = present && fileExists(opt.outDir + "/" + f);
        auto it = old.find(e.name);
        // Presence and an equal stamp are enough to skip an entry; the contents of the output are
        // not compared. A file altered by hand therefore stays until force is set or the stamp
        // changes.
        if (!opt.force && present && it != old.end() && it->second == stamp) {
            fresh[e.name] = stamp;
            ++upToDate;
            continue;
        }
        if (isSound(e.kind)) {
            sounds.push_back(&e);
            soundStamps.push_back(stamp);
        } else {
            inProcess.push_back({&e, stamp});
        }
    }

    // Sounds run as programs, several at a time, while this process draws the rest.
    const std::string work = opt.outDir + "/" + kWorkDir;
    fs::create_directories(work, ec);
    std::vector<Job> jobs;
    std::vector<std::string> jobStamps;
    Maker maker(opt);
    for (size_t i = 0; i < sounds.size(); ++i) {
        Job job;
        std::string why;
        const std::string target = opt.outDir + "/" + sounds[i]->name;
        // Each sound gets its own numbered path in the work folder, so that parallel jobs do not
        // share intermediate files. If the parent folder cannot be made, why is still empty, hence
        // the general message.
        if (!makeParentDirs(target) || !soundJob(*sounds[i], target, work + "/" + std::to_string(i), job, why)) {
            maker.report(*sounds[i], why.empty() ? "cannot prepare" : why);
            status = 1;
            continue;
        }
        jobs.push_back(std::move(job));
        // Kept in step with jobs, not with sounds: a sound that could not be prepared is in
        // neither list, so the indexes of sounds no longer match.
        jobStamps.push_back(soundStamps[i]);
    }
    std::vector<std::string> failedSounds;
    // The thread writes failedSounds and reads jobs by reference, so neither may be touched until
    // it has been joined.
    std::thread soundThread([&] { failedSounds = runJobs(jobs, std::max(1, opt.jobs)); });

    std::atomic<size_t> next{0};
    // Each thread writes a different element. A vector of bool would pack several flags into one
    // byte, and neighbouring writes would then race.
    std::vector<char> ok(inProcess.size(), 0);
    auto drawLoop = [&] {
        eng::TextRenderer text;
        // The atomic counter hands every index to exactly one thread, so slow entries do not hold
        // up a fixed share of the others.
        for (size_t i = next++; i < inProcess.size(); i = next++) ok[i] = maker.make(*inProcess[i].entry, text);
    };
    std::vector<std::thread> drawers;
    // One of the allowed jobs is left out for the sound side, but at least one thread draws: 8
    // jobs give 7 drawers, and 1 still gives 1.
    const int threads = std::max(1, opt.jobs - 1);
    for (int t = 0; t < threads; ++t) drawers.emplace_back(drawLoop);
    for (auto& t : drawers) t.join();
    soundThread.join();

    size_t made = 0, failed = 0;
    for (size_t i = 0; i < inProcess.size(); ++i) {
        if (ok[i]) {
            // Only successes enter fresh. A failed entry has no stamp afterwards and is tried
            // again on the next run.
            fresh[inProcess[i].entry->name] = inProcess[i].stamp;
            ++made;
        } else {
            ++failed;
        }
    }
    std::set<std::string> soundFailures(failedSounds.begin(), failedSounds.end());
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (soundFailures.count(jobs[i].label)) {
            ++failed;
        } else {
            // The label must equal the entry's name, because the next run looks the stamp up by
            // name.
            fresh[jobs[i].label] = jobStamps[i];
            ++made;
        }
    }
    // Adds the sounds that never became jobs: with 10 stale sounds and 9 jobs, one more failure is
    // counted.
    failed += sounds.size() - jobs.size();
    if (failed > 0) status = 1;
    fs::remove_all(work, ec);

    // Files made for lines that have since left the manifest.
    std::set<std::string> listed;
    for (const Entry& e : manifest.entries) listed.insert(e.name);
    size_t removed = 0;
    // Clean-up needs a manifest that parsed without errors, since otherwise a missing name may
    // only mean a line that could not be read.
    if (manifest.errors.empty()) {
        for (const auto& [name, stamp] : old) {
            if (listed.count(name)) continue;
            Entry gone;
            gone.name = name;
            // The kind starts after 16 stamp characters and a tab. Only a skeleton is told apart,
            // because its name stands for several files; other kinds are handled as a picture.
            gone.kind = stamp.substr(17) == kindName(Kind::Skeleton) ? Kind::Skeleton : Kind::Picture;
            for (const std::string& f : gone.files()) {
                // The names come from the stamp file, so each is checked before it becomes part of
                // a path to delete. Files already gone are not counted.
                if (isSafeRelativeName(f) && fs::remove(opt.outDir + "/" + f, ec)) ++removed;
            }
        }
    } else {
        // A broken line must not delete what it made before it broke.
        for (const auto& [name, stamp] : old)
            if (!listed.count(name)) fresh[name] = stamp;
    }
    // Written after all work is finished, so that a stamp never stands for output still being
    // made.
    writeFileAtomic(stampPath, writeStamps(fresh));

    std::printf("assets: %zu made, %zu up to date, %zu failed, %zu removed (%s)\n", made, upToDate, failed, removed,
                opt.outDir.c_str());
    return status;
}

}  // namespace pw::assets
