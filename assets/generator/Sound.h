#pragma once
#include <string>

#include "assets/generator/Manifest.h"
#include "assets/generator/ProcessPool.h"

namespace pw::assets {

// Sounds, all MP3 made by lame from a WAV:
//     voice  "NAME.mp3" [say="text"]        espeak-ng speaks the name (or `say`)
//     effect "NAME.mp3" [wave=sine|square|triangle|sawtooth|pluck|whitenoise|pinknoise|brownnoise]
//                       [freq=F or F1-F2] [length=S] [loop=yes]     a short sox tone
//     music  "NAME.mp3" notes=C5,E5,G5,R,... [beat=S] [wave=pluck]  a sox loop, one note a beat
// Missing values of an effect come from the name, so that every effect sounds different.

// What a voice says: the file name without ".mp3", trimmed, in lower case ("REMOVE THE THORNS
// .mp3" -> "remove the thorns").
std::string spokenText(const std::string& fileName);

// The programs that make `entry` at `target`, using work files that start with `work`
// (for a voice the text file is written now). False, with `why`, for a bad value.
bool soundJob(const Entry& entry, const std::string& target, const std::string& work, Job& job, std::string& why);

}  // namespace pw::assets
