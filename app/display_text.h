// Texts of the simulation as the program's outputs show them: UTF-8 (JSON, CSV, plot),
// and with control characters made visible where a terminal shows them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// A text of the simulation (a vessel or class name, a module's text): Windows-1252.
std::string utf8Text(std::string_view windows1252);

// A text that may already be UTF-8 (a path, a message quoting one): kept when it is valid
// UTF-8, read as Windows-1252 otherwise.
std::string utf8Lenient(std::string_view text);
std::string utf8Path(const std::filesystem::path& path);

// UTF-8 text for a terminal: control characters (below 0x20, and 0x7F) as \xNN, so that a
// name cannot move the cursor or send escape sequences; a backslash stays itself.
std::string escapedControls(std::string_view utf8);

}  // namespace app
