/*
 * Turns the text of a texture atlas into pages with loaded pictures and regions found by name.
 * load() reads the file and hands its text to parse(), which goes line by line, keeping as state
 * whether the next name is a page and which region the properties belong to. A blank line resets
 * both. After the last line the regions get their missing original sizes and the name index is
 * built; a failure before that returns null and drops what was read.
 */
#include "engine/base/TextParse.h"
#include "engine/skeleton/Atlas.h"

#include <cctype>
#include <sstream>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace eng {

namespace {

std::string trim(const std::string& s) {
    // The casts are needed because isspace() is undefined for negative values, which bytes above
    // 127 can be as plain char. Text of spaces alone gives an empty string.
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// "a, b, c" -> integers; false when any part is not a number.
bool readInts(const std::string& value, std::vector<int>& out) {
    // An empty value gives no numbers and still returns true, so the callers check the count as
    // well. "1,,2" fails on its empty middle part.
    out.clear();
    std::stringstream ss(value);
    std::string part;
    while (std::getline(ss, part, ',')) {
        part = trim(part);
        if (part.empty()) return false;
        int v = 0;
        if (!parseNumber(part, v)) return false;
        out.push_back(v);
    }
    return true;
}

// Whether a page name, joined to the atlas's folder, stays inside it: not absolute, and no
// ".." that climbs above where it started. Pages come from pack files, which must not reach
// pictures elsewhere on the device.
bool staysInFolder(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    // The depth follows each part: "a/../b.png" goes 1, 0, 1 and passes, while "a/../../b.png"
    // reaches -1 at the second ".." and is refused even though a later part goes down again.
    int depth = 0;
    size_t at = 0;
    while (at <= name.size()) {
        size_t slash = name.find('/', at);
        if (slash == std::string::npos) slash = name.size();
        const std::string_view part(name.data() + at, slash - at);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        at = slash + 1;
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // The slash is kept so that a page name can be appended directly: "ui/hero.atlas" gives "ui/",
    // and a bare file name gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

const Atlas::Region* Atlas::findRegion(const std::string& name) const {
    auto it = byName_.find(name);
    // The pointer goes into regions_, so it lasts only as long as the atlas.
    return it == byName_.end() ? nullptr : &regions_[it->second];
}

RefPtr<Atlas> Atlas::load(const std::string& atlasPath, const PageLoader& loadPage) {
    std::string text;
    if (!FileUtils::readWholeFile(atlasPath, text)) {
        log::missingAsset(atlasPath, "atlas");
        return nullptr;
    }
    return parse(text, directoryOf(atlasPath), loadPage, atlasPath);
}

RefPtr<Atlas> Atlas::parse(const std::string& atlasText, const std::string& directory,
                           const PageLoader& loadPage, const std::string& sourceName) {
    RefPtr<Atlas> atlas = make<Atlas>();
    std::istringstream in(atlasText);
    std::string raw;
    int lineNo = 0;
    bool expectPage = true;  // the first name after a blank line (or the start) is a page
    Region* region = nullptr;
    auto fail = [&](const std::string& why) {
        log::error("atlas '" + sourceName + "' line " + std::to_string(lineNo) + ": " + why);
        return RefPtr<Atlas>();
    };
    std::vector<int> v;

    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        // A colon marks a property, so page and region names cannot contain one.
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (expectPage) {
                if (!staysInFolder(line)) return fail("page name '" + line + "' leaves the atlas's folder");
                Page page;
                page.name = line;
                // A missing loader counts as a picture that failed to load, so every page kept has
                // a texture.
                page.texture = loadPage ? loadPage(directory + line) : RefPtr<Texture>();
                if (!page.texture) return fail("page picture '" + directory + line + "' could not be loaded");
                page.width = page.texture->width();
                page.height = page.texture->height();
                atlas->pages_.push_back(std::move(page));
                expectPage = false;
                region = nullptr;
            } else {
                Region r;
                r.name = line;
                r.page = static_cast<int>(atlas->pages_.size()) - 1;
                atlas->regions_.push_back(std::move(r));
                // A later push_back may move the vector's items; the pointer is set anew after
                // each one, so it is never used stale.
                region = &atlas->regions_.back();
            }
            continue;
        }
        if (atlas->pages_.empty()) return fail("a property before any page name");
        std::string key = trim(line.substr(0, colon));
        std::string value = trim(line.substr(colon + 1));

        if (!region) {
            // Page properties: only the size matters here; format, filter, repeat and
            // premultiplication flags describe how the picture was saved.
            if (key == "size") {
                if (!readInts(value, v) || v.size() != 2 || v[0] <= 0 || v[1] <= 0)
                    return fail("bad page size '" + value + "'");
                atlas->pages_.back().width = v[0];
                atlas->pages_.back().height = v[1];
            }
            continue;
        }

        // Handled before the number check because true and false are not integers. Other angles,
        // such as 180, fail the whole load.
        if (key == "rotate") {
            // Older files write true/false, newer ones the packing angle in degrees.
            if (value == "true" || value == "90") region->rotate = true;
            else if (value == "false" || value == "0") region->rotate = false;
            else return fail("unsupported rotate value '" + value + "' for region '" + region->name + "'");
            continue;
        }
        bool numeric = key == "xy" || key == "size" || key == "orig" || key == "offset" || key == "index" ||
                       key == "bounds" || key == "offsets";
        if (!numeric) continue;  // split, pad and unknown keys carry nothing we draw
        if (!readInts(value, v)) return fail("bad " + key + " '" + value + "' for region '" + region->name + "'");
        auto need = [&](size_t n) { return v.size() == n; };
        bool ok = true;
        // Each branch sets ok only once its key has matched. For "xy: 5" need(2) is false, no
        // later key matches either, and the check below the chain reports the count.
        if (key == "xy" && (ok = need(2))) { region->x = v[0]; region->y = v[1]; }
        else if (key == "size" && (ok = need(2))) { region->width = v[0]; region->height = v[1]; }
        else if (key == "orig" && (ok = need(2))) { region->originalWidth = v[0]; region->originalHeight = v[1]; }
        else if (key == "offset" && (ok = need(2))) { region->offsetX = v[0]; region->offsetY = v[1]; }
        else if (key == "index" && (ok = need(1))) { region->index = v[0]; }
        else if (key == "bounds" && (ok = need(4))) {
            region->x = v[0]; region->y = v[1]; region->width = v[2]; region->height = v[3];
        } else if (key == "offsets" && (ok = need(4))) {
            region->offsetX = v[0]; region->offsetY = v[1];
            region->originalWidth = v[2]; region->originalHeight = v[3];
        }
        if (!ok) return fail("wrong number of values in " + key + " for region '" + region->name + "'");
        // Checked after each numeric property, since both size and bounds set these; 0 is
        // accepted.
        if (region->width < 0 || region->height < 0) return fail("negative size for region '" + region->name + "'");
    }

    // This waits for the end because orig and size may come in either order. A region of 30 by 40
    // without orig gets 30 by 40 as its original size.
    for (size_t i = 0; i < atlas->regions_.size(); ++i) {
        Region& r = atlas->regions_[i];
        // Regions that were not trimmed may omit orig; they are their own original.
        if (r.originalWidth <= 0) r.originalWidth = r.width;
        if (r.originalHeight <= 0) r.originalHeight = r.height;
        atlas->byName_.emplace(r.name, i);  // the first region of a name wins
    }
    return atlas;
}

}  // namespace eng
