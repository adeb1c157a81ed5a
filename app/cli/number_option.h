// Checks of the program's numeric options, with messages a user reads at once: what is
// wrong with the value as typed, and the bounds in plain figures.
#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace app {

struct NumberRange {
    double min = 0.0;
    bool minIncluded = true;  // false: the value must be above `min`
    double max = std::numeric_limits<double>::infinity();  // included
    const char* unit = "";    // printed after the bounds ("s")
};

// What is wrong with `text` as a number in `range` ("'abc' is not a number", "must be
// above 0 s, not -1"), or "" when it is fine.
std::string numberProblem(std::string_view text, const NumberRange& range);

}  // namespace app
