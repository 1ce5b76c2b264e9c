#pragma once
// Where the tea party gets its close-ups and its ending. Each maker builds one close-up layer
// (or the ending scene) and gives null while that one has not been built yet; the party then
// skips it with a log line and goes on (see TeaParty.h for how a close-up reports back).
// A close-up plugs in by returning its create() from its maker here.
#include "engine/base/Ref.h"

namespace eng {
class Layer;
class Scene;
}  // namespace eng

namespace teaparty {

eng::RefPtr<eng::Layer> makeZoomView();         // TeaPartyZoomView: pouring and stirring
eng::RefPtr<eng::Layer> makeDrinkingView();     // Drinking_CoffieView
eng::RefPtr<eng::Layer> makeCakeCuttingView();  // CakeCuttingView
eng::RefPtr<eng::Layer> makeCakeEatingView();   // CakeEatingView
eng::RefPtr<eng::Scene> makeEndingScene();      // TeaPartyEnding::scene()

}  // namespace teaparty
