// The geometry and masses a vessel class declares, by its class configuration or by its
// module's calls, checked before the host keeps them: a port whose axes give no frame, a
// position beyond any sense, a mass or moment that is negative or not a number. Each
// check answers the problem in words (naming the value), or nothing when the value is
// sound; the configuration reader and the host's operations each report it their way.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "host/vector.h"

namespace sim {

// Any coordinate of a point in a vessel's frame [m]: a position within this bound lies
// within the scenario's own bound on a vessel's distance from the Earth.
inline constexpr double kMaxVesselCoordinate = 1e10;
// A mass [kg]: a billion tonnes, over a thousand times the heaviest ship ever built.
inline constexpr double kMaxVesselMass = 1e12;
// A mass-normalised principal moment of inertia [m^2]: that of a body as wide as the
// coordinates allow.
inline constexpr double kMaxVesselInertia = kMaxVesselCoordinate * kMaxVesselCoordinate;
// Two port axes d and r are parallel when |d x r| <= kParallelSine |d| |r|: the angle
// between them (or its supplement) is at most 1e-9 rad. The port's roll comes from the
// part of r across d, found to about 2e-16 / sin(angle) rad: 2e-7 rad at this bound, and
// ever more rounding nearer to parallel. No port is meant that way; it is a mistake.
inline constexpr double kParallelSine = 1e-9;

// The range a number must lie in: finite, from `min` (itself allowed when `minIncluded`)
// to `max` inclusive, in `unit` ("" for a pure number).
struct ValueRange {
    double min;
    bool minIncluded;
    double max;
    const char* unit;
};
// An empty mass is above 0: propellant burnt down to none would leave a body of no mass,
// which the rocket equation gives an endless gain of speed.
inline constexpr ValueRange kMassRange{0.0, false, kMaxVesselMass, "kg"};
inline constexpr ValueRange kMassOrNoneRange{0.0, true, kMaxVesselMass, "kg"};  // propellant
inline constexpr ValueRange kLengthRange{0.0, true, kMaxVesselCoordinate, "m"};
inline constexpr ValueRange kInertiaRange{0.0, false, kMaxVesselInertia, "m^2"};       // a configured moment
inline constexpr ValueRange kInertiaOrNoneRange{0.0, true, kMaxVesselInertia, "m^2"};  // a module's: 0, no spin
inline constexpr ValueRange kNotNegativeRange{0.0, true, std::numeric_limits<double>::max(), ""};
inline constexpr ValueRange kFiniteRange{-std::numeric_limits<double>::max(), true, std::numeric_limits<double>::max(), ""};

// A number as the messages give it: the shortest text that reads back the same ("nan",
// "inf" and "-inf" for the others); a vector as "(x, y, z)".
std::string numberText(double v);
std::string vectorText(const VECTOR3& v);

// The bound `value` breaks, without the value, which the caller quotes as it has it:
// "Mass must be above 0 kg", "Mass must be at most 1e+12 kg", "Mass must be a finite
// number"; or nothing.
std::optional<std::string> rangeProblem(std::string_view what, double value, const ValueRange& range);
// The same for the three components of a vector: "Inertia needs three numbers above 0 m^2".
std::optional<std::string> componentsProblem(std::string_view what, const VECTOR3& v, const ValueRange& range);
// Principal moments of inertia that some body has: those of any mass distribution obey
// Ix <= Iy + Iz and its turns (equal for a flat body), allowed kInertiaSlack of rounding.
// Moments that break it are no rigid body's, and make the rotation run away: Euler's
// equations keep each spin's rate of change within the product of the other two only
// while they hold.
inline constexpr double kInertiaSlack = 1e-6;
std::optional<std::string> inertiaShapeProblem(std::string_view what, const VECTOR3& pmi);
// A point in the vessel's frame: each coordinate finite and within kMaxVesselCoordinate.
std::optional<std::string> positionProblem(std::string_view what, const VECTOR3& p);
// A direction: finite, not zero, and long enough (and short enough) that its length
// squared is a normal number, so that dividing by its length gives a unit vector.
std::optional<std::string> directionProblem(std::string_view what, const VECTOR3& d);
// A docking port: its position, its approach direction and rotation reference each sound,
// and the two axes not parallel (kParallelSine).
std::optional<std::string> portProblem(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot);

}  // namespace sim
