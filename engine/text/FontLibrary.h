#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/text/FontFace.h"

namespace eng {

// The FreeType library and the one stroker every outline is drawn with. Faces it opens hold
// on to the library, so it must outlive them.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool ok() const { return library_ != nullptr; }
    // Logs once and returns null if the file is missing or is not a font FreeType can read.
    std::unique_ptr<FontFace> open(const std::string& path, uint32_t id);
    FT_Stroker stroker() const { return stroker_; }

private:
    FT_Library library_ = nullptr;
    FT_Stroker stroker_ = nullptr;
};

}  // namespace eng
