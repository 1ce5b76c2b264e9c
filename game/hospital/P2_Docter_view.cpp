// Placeholder until the scene lands.
#include "game/hospital/P2_Docter_view.h"

#include "engine/scene/Scene.h"

// Both factories return null and init() returns false, so callers must test the pointer.
eng::RefPtr<eng::Scene> P2_Docter_view::scene() { return nullptr; }
eng::RefPtr<P2_Docter_view> P2_Docter_view::create() { return nullptr; }
bool P2_Docter_view::init() { return false; }
