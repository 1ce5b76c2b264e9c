#pragma once
#include <string>

#include "engine/io/PlistValue.h"

namespace eng {

class FileUtils;

// Reader of XML property lists: dict (key order kept), array, string, integer, real, true,
// false, data (base64) and date (kept as its text, typed String).
//
// Input that is not a well-formed property list gives an empty dictionary and one log line
// naming its source; a partly readable file is not returned half-read. One pass over a DOM with
// no extra copies of the text beyond the values themselves; files read again and again go
// through PlistCache.
class Plist {
public:
    static PlistValue parseFile(const std::string& path);
    // By asset name through the search path (or a full path); missing is logged once by name.
    static PlistValue parseAsset(const FileUtils& files, const std::string& name);
    // `sourceName` only labels the log line.
    static PlistValue parseString(const std::string& xml, const std::string& sourceName = "<string>");
};

}  // namespace eng
