#include "host/desktop/StepBudget.h"

#include <algorithm>
#include <cmath>

namespace pwhost {

int StepBudget::steps(double elapsed) {
    if (!(elapsed > 0)) return 0;  // also refuses NaN from a clock gone wrong
    carried_ += std::min(elapsed, cap_);
    // A frame that arrives a hair early (vsync jitter) still counts, rather than alternating
    // between zero and two frames per refresh; the small debt is paid from the next call.
    const double slack = step_ * 0.05;
    int n = static_cast<int>(std::floor((carried_ + slack) / step_));
    carried_ -= n * step_;
    return n;
}

}  // namespace pwhost
