#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace eng {

// A text texture atlas: pages (one picture each) and the named regions packed into them.
// The subset read is described in engine/skeleton/FORMAT.md.
class Atlas : public Ref {
public:
    using PageLoader = std::function<RefPtr<Texture>(const std::string& pagePath)>;

    struct Page {
        std::string name;
        RefPtr<Texture> texture;
        int width = 0, height = 0;  // as the atlas declares; the texture's own size when absent
    };

    // Sizes in atlas pixels. width/height are the region as shown (before any packing
    // rotation); a rotated region covers height x width pixels of its page.
    struct Region {
        std::string name;
        int page = 0;
        int x = 0, y = 0;  // top-left corner of the packed area in the page
        int width = 0, height = 0;
        int originalWidth = 0, originalHeight = 0;  // before whitespace was stripped
        int offsetX = 0, offsetY = 0;  // of the kept part inside the original, from bottom-left
        bool rotate = false;
        int index = -1;
    };

    // Reads `atlasText`; page pictures come from loadPage(directory + page name). Logs one
    // line and returns null on malformed text or a page that cannot be loaded.
    [[nodiscard]] static RefPtr<Atlas> parse(const std::string& atlasText, const std::string& directory,
                               const PageLoader& loadPage, const std::string& sourceName);
    [[nodiscard]] static RefPtr<Atlas> load(const std::string& atlasPath, const PageLoader& loadPage);

    const std::vector<Page>& pages() const { return pages_; }
    const std::vector<Region>& regions() const { return regions_; }
    const Region* findRegion(const std::string& name) const;

private:
    std::vector<Page> pages_;
    std::vector<Region> regions_;
    std::unordered_map<std::string, size_t> byName_;
};

}  // namespace eng
