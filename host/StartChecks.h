#pragma once
#include <string>

#include "engine/base/Geometry.h"

namespace pwhost::start_checks {

// Each returns what is wrong in one sentence, or an empty string when all is well. They run
// before the game starts, so that a session is not played through only to be lost at its end.

// FILE of --record can be written: an existing file is writable (and left as it is), a new
// one can be made in its folder (it is made and removed again).
std::string recordFileProblem(const std::string& file);

// The data folder exists or can be made, and a file can be written in it.
std::string dataDirProblem(const std::string& dir);

// A --window size the screen can show: at most the screen's own size (both in screen points).
std::string windowSizeProblem(eng::Size window, int screenWidth, int screenHeight);

}  // namespace pwhost::start_checks
