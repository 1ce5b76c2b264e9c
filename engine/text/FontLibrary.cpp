/*
 * Starts FreeType, creates the shared stroker and opens font files as FontFace objects. If the
 * library fails to start, open() returns null for every path; if only the stroker fails, faces
 * still open and stroker() returns null. Problems are logged and reported as null, not thrown.
 */
#include "engine/text/FontLibrary.h"

#include "engine/base/Log.h"

namespace eng {

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        log::once(LogLevel::Error, "text: FreeType failed to start; labels will be empty");
        return;
    }
    if (FT_Stroker_New(library_, &stroker_) != 0) {
        stroker_ = nullptr;
        log::once(LogLevel::Warn, "text: FreeType stroker unavailable; outlines are not drawn");
    }
}

FontLibrary::~FontLibrary() {
    // The stroker was created from the library, so it has to go first.
    if (stroker_) FT_Stroker_Done(stroker_);
    if (library_) FT_Done_FreeType(library_);
}

std::unique_ptr<FontFace> FontLibrary::open(const std::string& path, uint32_t id) {
    if (!library_) return nullptr;
    if (path.empty()) {
        log::once(LogLevel::Warn, "text: no font file given");
        return nullptr;
    }
    FT_Face face = nullptr;
    // Index 0 picks the first face when a file holds several.
    const FT_Error err = FT_New_Face(library_, path.c_str(), 0, &face);
    if (err != 0 || !face) {
        const char* why = err == FT_Err_Cannot_Open_Resource ? "missing or unreadable"
                          : err == FT_Err_Unknown_File_Format ? "not a font file"
                                                              : "corrupt";
        log::once(LogLevel::Warn, "text: cannot load font '" + path + "' (" + why + ", FreeType error " +
                                      std::to_string(err) + ")");
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face)) {
        // No FontFace owns the face yet, so it must be released here; after the return below, the
        // FontFace destructor does that.
        FT_Done_Face(face);
        log::once(LogLevel::Warn, "text: font '" + path + "' has no outlines and cannot be scaled");
        return nullptr;
    }
    return std::make_unique<FontFace>(id, path, face);
}

}  // namespace eng
