// Texts of the simulation as the program's outputs carry them: UTF-8 (JSON, CSV, plot).
// Where a person reads them (the text reports, the terminal), sim::shownText then makes
// their control characters visible and cuts them.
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

// One CSV field by RFC 4180: quoted when it holds a comma, a quote or a line break, with
// its quotes doubled.
std::string csvField(std::string_view text);

// A JSON document as dumped (valid UTF-8; its C0 controls already escaped by the encoder)
// with DEL and the C1 controls U+0080..U+009F written as \u escapes too: the same text
// for a JSON reader, and no byte a terminal acts on when it is printed.
std::string jsonWithoutControls(std::string_view dumped);

}  // namespace app
