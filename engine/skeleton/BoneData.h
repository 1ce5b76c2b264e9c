#pragma once
#include <string>

namespace eng {

// A bone's setup pose as the skeleton file describes it (lengths and offsets already
// multiplied by the loading scale). Rotation is in degrees, counter-clockwise.
struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // index of the parent, always lower than this bone's own index
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;
};

}  // namespace eng
