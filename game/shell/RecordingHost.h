#pragma once

namespace eng {
class NativeBridge;
}

// A stand-in for the host app in headless runs: every host method the library calls is
// registered, answers with a plausible default (nothing, or a null object) and logs one line.
namespace recording_host {

void install(eng::NativeBridge& bridge);

}  // namespace recording_host
