// Placeholder until the overlay lands.
#include "game/extras/CameraView.h"

// create() returns null without running init(), which would itself report failure, so a caller has
// to test the pointer; the other handlers do nothing.
eng::RefPtr<CameraView> CameraView::create() { return nullptr; }
bool CameraView::init() { return false; }
void CameraView::TakePhoto() {}
void CameraView::PhotoCapture() {}
void CameraView::onTouchesBegan(const std::vector<eng::Touch*>&) {}
void CameraView::onTouchesMoved(const std::vector<eng::Touch*>&) {}
void CameraView::onTouchesEnded(const std::vector<eng::Touch*>&) {}
