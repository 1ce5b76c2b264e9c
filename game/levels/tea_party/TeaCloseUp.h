#pragma once
// What the tea party's close-ups share: each opens on top of the party layer, reaches the
// party's settings panel for its fills (the party layer is the running scene's child with tag
// TeaParty::kLayerTag, or else the close-up's own parent), never switches a back key of its own
// on (the party's stays in force below it), and reports back in the three steps TeaParty.h
// describes.
#include <functional>
#include <string>

#include "game/toolkit/LevelScene.h"

class TeaParty;

class TeaCloseUp : public LevelScene {
public:
    // The party layer below, or null when the close-up stands alone (a test builds it so).
    TeaParty* party() const;

    // The back key belongs to the party while a close-up is open.
    void onKeyBackClicked() override {}

protected:
    TeaCloseUp();

    // Build steps shared by the close-ups: the platform layer, Dressup_View 0, touch off and on
    // again at once, the particle holder at `particlesZ`, the party's panel linked in.
    bool beginCloseUp(const std::string& screenName, int particlesZ);
    // The screen offset, the analytics name and the host's home-screen popup switched off
    // while no main screen shows.
    void finishCloseUp();
    // The garden behind the drinking and eating close-ups: sky, lawn, its front edge, the
    // school and the two trees.
    void buildGarden();
    // One cheering voice picked at random: r mod 6 gives "WOW", "FANTASTIC", "SUPER",
    // "THAT'S GREAT", "YOU DOING FINE WELL DONE" or "SUPER JOB".
    void playRandomVocal();
    // Clears teaPourLoad, tells the party (when there is one) through `report`, and leaves.
    void reportAndLeave(const std::function<void(TeaParty&)>& report);
};
