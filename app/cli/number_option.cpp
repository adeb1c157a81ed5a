/*
 * Checks a typed number against a NumberRange and words the problem for the user. The text is
 * trimmed and parsed, both bounds are tested, and the bounds are then phrased according to whether
 * the maximum is finite and whether the minimum is included.
 */
#include "app/cli/number_option.h"

#include <cmath>
#include <cstdio>

#include "sim/base/text_parse.h"

namespace app {

namespace {

std::string figure(double value, const char* unit)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return *unit ? std::string(buf) + " " + unit : std::string(buf);
}

}  // namespace

std::string numberProblem(std::string_view text, const NumberRange& range)
{
    const auto value = sim::parseDouble(sim::trim(text));
    if (!value)
        return sim::excerpt(text) + " is not a number";
    // An excluded minimum rejects a value equal to it, while the maximum is always included. For
    // example, {0, false, inf, "s"} with "0" gives "must be above 0 s, not 0".
    const bool low = range.minIncluded ? *value < range.min : *value <= range.min;
    const bool high = *value > range.max;
    if (!low && !high)
        return "";
    std::string bounds;
    if (std::isfinite(range.max))
        bounds = "from " + figure(range.min, "") + " to " + figure(range.max, range.unit);
    else if (range.minIncluded)
        bounds = figure(range.min, range.unit) + " or more";
    else
        bounds = "above " + figure(range.min, range.unit);
    return "must be " + bounds + ", not " + sim::shownText(text, sim::kExcerptLength);
}

}  // namespace app
