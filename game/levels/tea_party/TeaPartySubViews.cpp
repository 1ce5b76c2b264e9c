/*
 * Connects the party to its close-ups and its ending. Each maker calls one class's factory and
 * hands the result on as a plain layer or scene, so callers need none of the concrete headers and
 * must expect null when a build fails.
 */
#include "game/levels/tea_party/TeaPartySubViews.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/levels/tea_party/CakeCuttingView.h"
#include "game/levels/tea_party/CakeEatingView.h"
#include "game/levels/tea_party/Drinking_CoffieView.h"
#include "game/levels/tea_party/TeaPartyEnding.h"
#include "game/levels/tea_party/TeaPartyZoomView.h"

namespace teaparty {

eng::RefPtr<eng::Layer> makeZoomView() { return TeaPartyZoomView::create(); }
eng::RefPtr<eng::Layer> makeDrinkingView() { return Drinking_CoffieView::create(); }
eng::RefPtr<eng::Layer> makeCakeCuttingView() { return CakeCuttingView::create(); }
eng::RefPtr<eng::Layer> makeCakeEatingView() { return CakeEatingView::create(); }
eng::RefPtr<eng::Scene> makeEndingScene() { return TeaPartyEnding::scene(); }

}  // namespace teaparty
