// Numbers, vectors and colours as JSON for the web view: a value that is not finite goes as
// null, which JSON can carry and the page shows as unknown.
#pragma once

#include <cmath>

#include <nlohmann/json.hpp>

#include "host/vector.h"

namespace app::web {

inline nlohmann::json jsonNumber(double x)
{
    return std::isfinite(x) ? nlohmann::json(x) : nlohmann::json(nullptr);
}

inline nlohmann::json jsonVector(const VECTOR3& v)
{
    return nlohmann::json::array({jsonNumber(v.x), jsonNumber(v.y), jsonNumber(v.z)});
}

}  // namespace app::web
