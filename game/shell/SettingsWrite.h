#pragma once
// Writes to the settings store, each followed by a flush, as every write of the game is.
#include <string>

namespace settings {

void writeBool(const std::string& key, bool value);
void writeInt(const std::string& key, int value);
void writeFloat(const std::string& key, float value);

}  // namespace settings
