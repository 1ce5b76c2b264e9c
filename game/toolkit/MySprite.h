#pragma once
// A sprite that remembers which item of its scene it stands for.
#include <cstdint>
#include <string>

#include "engine/scene/Sprite.h"

class MySprite : public eng::Sprite {
public:
    // Null when the picture cannot be loaded.
    [[nodiscard]] static eng::RefPtr<MySprite> create(const std::string& pictureFile);

    virtual void setIntUserData(int32_t value) { userData_ = value; }
    virtual int32_t getIntUserData() const { return userData_; }

private:
    int32_t userData_ = -1;
};
