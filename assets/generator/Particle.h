#pragma once
#include <string>
#include <vector>

#include "assets/generator/Manifest.h"

namespace pw::assets {

// A particle definition in the usual XML property-list dictionary, from its manifest line:
//     particle "NAME.plist" style=tool|phase|glitter|cut|sky|leaves|shower|bubbles|trail|pepper
//              texture="fx_star.png"
// Bursts (tool, phase, glitter, cut) have a positive duration; the others emit for as long as
// they live (duration -1). Each style names a default texture, itself a picture of the pack.
const std::vector<std::string>& particleStyles();
// The texture a definition uses: the line's own or the style's default ("" for a bad style).
std::string particleTexture(const Entry& entry);

// False, with the reason in `why`, for an unknown style.
bool makeParticle(const Entry& entry, std::string& plist, std::string& why);

}  // namespace pw::assets
