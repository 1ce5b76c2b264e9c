/*
 * Judges whether an asset pack on disk is complete and readable. findAssetProblems reads the
 * manifest, tests each entry first for the presence of its files and then with a checker chosen by
 * its kind, and gathers the failures; checkAssets prints them and turns them into an exit status.
 * The checkers share one convention: true, or false with the reason left in why. Skeletons go
 * through loadPackSkeleton, which decodes page pictures with the same readPicture that the picture
 * check uses.
 */
#include "assets/generator/AssetCheck.h"

#include <cstdio>
#include <cstdlib>

#include "assets/generator/Files.h"
#include "assets/generator/Manifest.h"
#include "assets/generator/Particle.h"
#include "assets/generator/Skeleton.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/render/ImageIO.h"
#include "engine/text/TextRenderer.h"

namespace pw::assets {

namespace {

// The check reports each bad file itself, by its name, so decoding stays quiet.
bool readPicture(const std::string& path, eng::Image& img, std::string& why) {
    std::vector<uint8_t> data;
    if (!eng::FileUtils::readWholeFile(path, data)) {
        why = "cannot be read";
        return false;
    }
    return eng::tryDecodePng(data, img, why);
}

bool decodes(const std::string& path, std::string& why) {
    eng::Image img;
    if (!readPicture(path, img, why)) return false;
    // Decoding can succeed and still give a picture without pixels, which counts as a failure
    // here.
    if (img.empty()) {
        why = "an empty picture";
        return false;
    }
    return true;
}

// A property-list file whose top level is a dictionary with something in it.
bool readDict(const std::string& path, eng::PlistValue& v, std::string& why) {
    // There is no separate test for a file that cannot be read: whatever parseFile returns must be
    // a non-empty dictionary, so the callers may look up keys at once.
    v = eng::Plist::parseFile(path);
    if (v.type() != eng::PlistValue::Type::Dict || v.asDict().empty()) {
        why = "not a property-list dictionary";
        return false;
    }
    return true;
}

// An ID3 tag or an MPEG audio frame header at the start.
bool looksLikeMp3(const std::string& path, std::string& why) {
    std::string bytes;
    // The size test must come before the header tests, which index the first bytes directly.
    if (!readFile(path, bytes) || bytes.size() < 4) {
        why = "empty or unreadable";
        return false;
    }
    // Plain char may be signed, and then a 0xFF byte would compare as -1 and never equal 0xFF.
    auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.compare(0, 3, "ID3") == 0) return true;
    // A frame starts with eleven set bits: all of the first byte and the top three of the second.
    // For FF FB, 0xFB & 0xE0 is 0xE0 and passes; for FF 1F the result is 0 and fails.
    if (b(0) == 0xFF && (b(1) & 0xE0) == 0xE0) return true;
    why = "not an MP3 stream";
    return false;
}

bool checkParticle(const std::string& dir, const Entry& e, std::string& why) {
    eng::PlistValue v;
    if (!readDict(dir + "/" + e.name, v, why)) return false;
    // This loop has to run first: the code below dereferences find() for maxParticles and
    // textureFileName without a null test.
    for (const char* key : {"maxParticles", "duration", "emitterType", "particleLifespan", "textureFileName"}) {
        if (!v.find(key)) {
            why = std::string("no ") + key;
            return false;
        }
    }
    if (v.find("maxParticles")->asInt() <= 0) {
        why = "maxParticles must be above 0";
        return false;
    }
    const std::string texture = v.find("textureFileName")->asString();
    // A definition that carries textureImageData needs no texture file beside it, so the file is
    // checked only when that key is absent.
    if (!v.find("textureImageData")) {
        std::string sub;
        // The name is checked before it is joined to dir, so a definition cannot lead the check to
        // a file outside the accepted names. The decoder's own reason in sub is dropped for one
        // message that names the texture.
        if (!isSafeRelativeName(texture) || !decodes(dir + "/" + texture, sub)) {
            why = "its texture '" + texture + "' is missing or unreadable";
            return false;
        }
    }
    return true;
}

// Loads the skeleton once, then compares it with what the manifest line promises, stopping at the
// first mismatch. The order matters for the null test, since everything after it uses data.
bool checkSkeleton(const std::string& dir, const Entry& e, std::string& why) {
    auto data = loadPackSkeleton(dir, e.name);
    if (!data) {
        why = "the skeleton or its atlas does not load";
        return false;
    }
    std::vector<std::string> anims = promisedAnimations(e);
    for (const std::string& a : anims) {
        if (!data->findAnimation(a)) {
            why = "no animation '" + a + "'";
            return false;
        }
    }
    // Order counts as well as presence: the first promised animation must also be the skeleton's
    // first. A line that promises none skips this test.
    if (!anims.empty() && data->firstAnimationName() != anims.front()) {
        why = "the first animation is '" + data->firstAnimationName() + "', not '" + anims.front() + "'";
        return false;
    }
    for (const std::string& x : promisedExtras(e)) {
        // An extra needs both a bone and a slot of the same name, while a promised bone below
        // needs no slot. A negative index means not found.
        if (data->findBone(x) < 0 || data->findSlot(x) < 0) {
            why = "no bone and slot '" + x + "'";
            return false;
        }
    }
    for (const std::string& b : promisedBones(e)) {
        if (data->findBone(b) < 0) {
            why = "no bone '" + b + "'";
            return false;
        }
    }
    return true;
}

bool checkStrings(const std::string& dir, const Entry& e, std::string& why) {
    eng::PlistValue v;
    if (!readDict(dir + "/" + e.name, v, why)) return false;
    // Text without digits gives 0 here, and then an array of any length passes the count test.
    const long entries = std::strtol(e.get("entries").c_str(), nullptr, 10);
    for (const std::string& key : e.all("key")) {
        const eng::PlistValue* arr = v.find(key);
        if (!arr || arr->type() != eng::PlistValue::Type::Array) {
            why = "no array for \"" + key + "\"";
            return false;
        }
        // The count is a minimum, so extra entries are accepted. The size is cast to long to keep
        // the comparison signed.
        if (static_cast<long>(arr->asArray().size()) < entries) {
            why = "\"" + key + "\" has " + std::to_string(arr->asArray().size()) + " entries, not " + std::to_string(entries);
            return false;
        }
        for (const eng::PlistValue& s : arr->asArray()) {
            if (s.type() != eng::PlistValue::Type::String) {
                why = "\"" + key + "\" holds something that is not text";
                return false;
            }
        }
    }
    return true;
}

// Uses the line height as a probe: a font that gives no positive height at this size is reported
// as one that cannot be opened.
bool checkFont(const std::string& path, eng::TextRenderer& text, std::string& why) {
    eng::TextStyle style;
    style.fontPath = path;
    style.fontSize = 20;
    if (text.lineHeight(style) <= 0) {
        why = "not a font FreeType can open";
        return false;
    }
    return true;
}

}  // namespace

eng::RefPtr<eng::SkeletonData> loadPackSkeleton(const std::string& dir, const std::string& name) {
    auto loader = [](const std::string& path) -> eng::RefPtr<eng::Texture> {
        eng::Image img;
        std::string ignored;
        // An empty reference tells the skeleton loader that this page has no texture; the reason
        // is dropped because checkSkeleton reports the skeleton as a whole.
        if (!readPicture(path, img, ignored)) return {};
        return eng::make<eng::Texture>(path, std::move(img));
    };
    return eng::SkeletonData::load(dir + "/" + name + ".json", dir + "/" + name + ".atlas", 1.0f, loader);
}

// Collects problems over the whole manifest instead of stopping at the first, so one run shows
// everything that is wrong. An empty result means that no check failed.
std::vector<AssetProblem> findAssetProblems(const std::string& dir, const std::string& referenceManifest) {
    std::vector<AssetProblem> problems;
    Manifest manifest;
    std::string text;
    if (!readFile(dir + "/manifest.txt", text)) {
        problems.push_back({"manifest.txt", true, "the pack has no manifest"});
        // An artist's folder starts empty: what it lacks is what the game's own pack lists.
        if (referenceManifest.empty() || !readFile(referenceManifest, text)) return problems;
    }
    // The label stays manifest.txt even when the text came from the reference manifest, so errors
    // in either are listed under that name.
    manifest.parse(text, "manifest.txt");
    for (const std::string& err : manifest.errors) problems.push_back({"manifest.txt", false, err});

    // One renderer serves all font entries of the run.
    eng::TextRenderer fonts;
    for (const Entry& e : manifest.entries) {
        bool present = true;
        for (const std::string& f : e.files()) {
            if (!fileExists(dir + "/" + f)) {
                // Each absent file is a problem of its own. The content check is then skipped, so
                // that an entry with a missing part is not reported a second time as unreadable.
                problems.push_back({f, true, ""});
                present = false;
            }
        }
        if (!present) continue;
        std::string why;
        bool ok = true;
        const std::string path = dir + "/" + e.name;
        switch (e.kind) {
            case Kind::Picture: ok = decodes(path, why); break;
            case Kind::Voice:
            case Kind::Effect:
            case Kind::Music: ok = looksLikeMp3(path, why); break;
            case Kind::Particle: ok = checkParticle(dir, e, why); break;
            case Kind::Skeleton: ok = checkSkeleton(dir, e, why); break;
            case Kind::Font: ok = checkFont(path, fonts, why); break;
            case Kind::Strings: ok = checkStrings(dir, e, why); break;
        }
        // A skeleton's entry name has no extension, so its problem is filed under the .json file.
        if (!ok) problems.push_back({e.kind == Kind::Skeleton ? e.name + ".json" : e.name, false, why});
    }
    return problems;
}

int checkAssets(const std::string& dir, const std::string& referenceManifest) {
    std::vector<AssetProblem> problems = findAssetProblems(dir, referenceManifest);
    for (const AssetProblem& p : problems) {
        if (p.missing) std::printf("missing: %s\n", p.name.c_str());
        else std::printf("unreadable: %s (%s)\n", p.name.c_str(), p.why.c_str());
    }
    std::printf("check-assets: %zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s", dir.c_str());
    // Manifest errors count as problems too, so a pack whose files all read well still returns 1
    // if a manifest line is bad.
    return problems.empty() ? 0 : 1;
}

}  // namespace pw::assets
