// Placeholder until the dress-up lands.
#include "game/hospital/HospitalDressup.h"

// Keeps a copy of the Context and makes no nodes: build() returns true while pieces_ stays null,
// so callers must still test cameraButton() and dressupLayer() for null.
struct HospitalDressup::Pieces {};
HospitalDressup::HospitalDressup(const Context& context) : context_(context) {}
// Defined after Pieces because unique_ptr can only delete a complete type.
HospitalDressup::~HospitalDressup() = default;
bool HospitalDressup::build() { return true; }
void HospitalDressup::dressup_call() {}
void HospitalDressup::touchBegan(eng::Vec2) {}
void HospitalDressup::eyesRemember() {}
void HospitalDressup::eyesFollow(eng::Vec2) {}
void HospitalDressup::eyesCentre() {}
void HospitalDressup::hideOverlays() {}
void HospitalDressup::showOverlays() {}
eng::Node* HospitalDressup::cameraButton() const { return nullptr; }
eng::Layer* HospitalDressup::dressupLayer() const { return nullptr; }
