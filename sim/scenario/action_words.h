// An action's words, as a scenario writes them, and its typed value (action_types.h): each
// line of BEGIN_ACTIONS is read into a typed action once, and a typed action gives its words
// back for writing a scenario and for the run's timeline. Each line is
// "<time> <action> [arguments]", time in seconds from the start:
//
//   command "<label>"              pick a custom command by its label
//   click <control id>             click a control (button) of the open dialog
//   enter | esc                    press Enter (the default button) or Esc in the dialog
//   key <L|ENTER|ESC|0xNN> [up]    a buffered key for the focus vessel (down unless "up")
//   thrust <vessel> <main|retro|hover|N> <level>   a thruster group's level, 0..1
//   vc <id|left|right|up|down|leave>               the virtual cockpit
//   camera follow <x> <y> <z>      follow the focus at this global offset [m]
//   camera place <x> <y> <z>       put the camera at this global position [m]
//   focus <vessel>                 switch the focus
//   visual <vessel> <create|destroy>               a vessel's visual, on request
//   end                            the run ends
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/platform.h"
#include "sim/scenario/scenario.h"

namespace sim {

// Reads an action from `words` (the action's word first, then its arguments) into
// `action`: its typed value, and the words as written where they are not its plain words.
// Returns the problem with their form, or "" when they are well formed.
std::string parseAction(ScenarioAction& action, std::span<const std::string> words);

// The action's arguments as words in their plain form: what reads back as the same action
// (a number in its shortest exact form, a key by its name where it has one).
std::vector<std::string> actionArguments(const TypedAction& action);
// Its arguments as the scenario wrote them: for a save, and for messages that quote them.
std::vector<std::string> actionWords(const ScenarioAction& action);
// Its name and arguments as written, one space between words: for the run's timeline.
std::string actionLine(const ScenarioAction& action);

// A key name or code as a scan code; nothing when unknown.
std::optional<DWORD> keyCode(std::string_view name);

// The shortest text that reads back as the same double. Throws std::invalid_argument for a
// number that is not finite: a scenario never holds "nan" or "inf".
std::string shortestNumber(double v);

}  // namespace sim
