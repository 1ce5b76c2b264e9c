#pragma once
#include <string>
#include <vector>

#include "assets/generator/Manifest.h"
#include "engine/render/Texture.h"

namespace eng {
class TextRenderer;
}

namespace pw::assets {

// A stand-in character: a figure of a few parts, each part a bone with one picture, and one
// animation per name the scenes play. From its manifest line:
//     skeleton "NAME" figure=person|balloon|sun|bird|seated|head height=H anims=Idle,Idle_Eb,Tap2:pulse
//              extras=pato@torso,band_aid@leg_r eyes=L_Eye@head:-55:15 bones=Cap@head:-35:143
//              colour=#RRGGBB
// An animation's motion follows its name (Idle sways, Happy hops, Tap1 spins, Fly flaps...);
// `Name:motion` picks another. Animations keep the listed order: the first one is the default.
// Names the code looks up, each NAME@PART with an optional :X:Y from the part's picture centre
// (in thousandths of the height): `extras` adds a bone and a slot with a small marked picture,
// `eyes` a bone and a slot showing a dark eye ball over a white (NAME_white), for scenes that
// swap the ball's picture, and `bones` a bone alone, for pictures a scene pins to it.
struct SkeletonFiles {
    std::string json;
    std::string atlas;
    eng::Image page;
};

const std::vector<std::string>& motionNames();
// The motion an animation of this name gets by default, or "" when its name says nothing.
std::string defaultMotion(const std::string& animationName);

// False, with the reason in `why`, for an unknown figure or motion or a malformed value.
bool makeSkeleton(const Entry& entry, eng::TextRenderer& text, SkeletonFiles& out, std::string& why);

// The animation and extra names the manifest line promises, for the pack check.
std::vector<std::string> promisedAnimations(const Entry& entry);
// Names that are a bone and a slot (extras, eyes), and names that are only a bone (bones).
std::vector<std::string> promisedExtras(const Entry& entry);
std::vector<std::string> promisedBones(const Entry& entry);

}  // namespace pw::assets
