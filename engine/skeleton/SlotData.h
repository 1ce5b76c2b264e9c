#pragma once
#include <string>

#include "engine/base/Color.h"

namespace eng {

// A slot's setup state: the bone it rides on, its colour and the attachment shown at rest.
struct SlotData {
    enum class Blend { Normal, Additive };

    std::string name;
    int index = 0;
    int bone = 0;
    Color4F color;
    std::string attachmentName;  // empty: nothing shown at rest
    Blend blend = Blend::Normal;
};

}  // namespace eng
