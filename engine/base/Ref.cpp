/*
 * Frees the anchor once neither object nor weak reference holds it.
 */
#include "engine/base/Ref.h"

namespace eng::detail {

void WeakAnchor::release() {
    if (--refs == 0) delete this;
}

}  // namespace eng::detail
