#pragma once
// The cheer the catching and cutting scenes play now and then: one of five voices at random.
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "game/toolkit/SceneHelpers.h"

inline void playKitchenCheer() {
    static constexpr const char* kCheers[5] = {"YUMMY .mp3", "DELICIOUS .mp3", "HMM WOW .mp3", "WONDERFUL '.mp3",
                                               "THAT LOOKS TASTY .mp3"};
    playEffect(kCheers[eng::Director::get().random().next32() % 5]);
}
