// The user's timed actions against a host: each checked before a run starts and carried
// out at its time, from its typed value (action_types.h; read from the scenario's words by
// action_words.h).
#pragma once

#include <filesystem>
#include <string>

#include "sim/scenario/scenario.h"

namespace sim {

class Host;

// The problem an action would meet in `host` as it stands now (a vessel or command that
// does not exist), or "": checked for every action before a run starts.
std::string checkActionTarget(Host& host, const ScenarioAction& action);

// Carries out an action. Throws InputError (with the action's line) when it cannot.
void runAction(Host& host, const ScenarioAction& action, const std::filesystem::path& file);

}  // namespace sim
