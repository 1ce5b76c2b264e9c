#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/shell/GameHooks.h"
#include "host/CommandLine.h"

namespace pwhost {

// The scenarios a tour plays, in order, from the folder that holds them: the title, the map,
// every whole-level scenario, then the sticker book and the panel.
std::vector<std::string> tourScenarios(const std::string& scenarioDir);

// The shot files a scenario's `shot` lines write, in the order they come.
std::vector<std::string> shotsOf(const std::string& scenarioText);

// --tour DIR: plays each scenario headless with its shots in DIR/NAME/, then writes
// DIR/contact_sheet.png and DIR/index.html. Returns 1 when a scenario failed (its shots so far
// are still shown).
int runTour(const CommandLine& cl, const std::string& scenarioDir, const std::function<eng::GameHooks()>& hooks);

}  // namespace pwhost
