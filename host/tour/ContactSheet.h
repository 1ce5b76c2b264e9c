#pragma once
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace pwhost {

// One picture of many: every shot shrunk to a thumbnail in a grid, in order, each with its
// caption under it. Shots that are empty leave their place blank with their caption.
class ContactSheet {
public:
    struct Tile {
        std::string caption;
        eng::Image shot;
    };
    ContactSheet(int columns, int thumbWidth, int thumbHeight, std::string fontPath);
    eng::Image compose(const std::vector<Tile>& tiles);

private:
    int columns_;
    int thumbW_;
    int thumbH_;
    std::string fontPath_;
};

}  // namespace pwhost
