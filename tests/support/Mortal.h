#pragma once
// A node that sets a flag when destroyed, so a test can see that a removed node really went away.
#include "engine/scene/Node.h"

namespace testsupport {

class Mortal : public eng::Node {
public:
    explicit Mortal(bool* gone) : gone_(gone) {}
    ~Mortal() override { *gone_ = true; }

private:
    bool* gone_;
};

}  // namespace testsupport
