// Scenario files (*.scn): the starting state of a simulation and, as our extension, a
// timed list of the user's actions.
//
//   BEGIN_DESC ... END_DESC                 free text
//   BEGIN_ENVIRONMENT                       System <name>, Date MJD <mjd>
//   BEGIN_FOCUS                             Ship <name>
//   BEGIN_CAMERA                            Follow x y z | Position x y z   (global frame, m)
//   BEGIN_SHIPS                             vessel blocks: "Name:Class" ... END
//   BEGIN_ACTIONS                           "<time> <action> [arguments]", one a line
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/vector.h"
#include "sim/scenario/action_types.h"

namespace sim {

struct ScenarioVessel {
    std::string name;
    std::string className;
    int line = 0;                   // where its block opens
    VECTOR3 rpos{};                 // [m], global frame, relative to Earth
    VECTOR3 rvel{};                 // [m/s]
    VECTOR3 arot{};                 // attitude angles [deg]
    VECTOR3 vrot{};                 // angular velocity, vessel frame [deg/s]
    std::vector<std::pair<int, double>> propellantLevels;  // resource index, 0..1
    std::vector<std::pair<int, double>> thrusterLevels;    // thruster index, 0..1
    int propellantLine = 0, thrusterLine = 0;               // where PRPLEVEL and THLEVEL are
    struct Dock {
        int port;
        int matePort;
        std::string mate;
        int line;
    };
    std::vector<Dock> docks;
};

// One of the user's timed actions, read once from its line (see action_words.h).
struct ScenarioAction {
    double time = 0.0;              // simulation time [s]
    int line = 0;                   // where it is in the scenario's file; 0 for one made by a run
    TypedAction action = EndAction{};
    ActionWords asWritten;          // its arguments as written, where not in their plain form
    bool operator==(const ScenarioAction&) const = default;
};
// A scenario may list millions of short actions: each in 64 bytes, and only a name too
// long to fit in them, or arguments written otherwise than plainly, elsewhere.
static_assert(sizeof(ScenarioAction) <= 64, "a scenario action is held in 64 bytes");

struct ScenarioCamera {
    bool follow = true;             // follow the focus at `offset`, or stay at `position`
    VECTOR3 offset{0.0, 0.0, 0.0};  // [m], global frame
    VECTOR3 position{0.0, 0.0, 0.0};
    bool given = false;
};

struct Scenario {
    std::filesystem::path file;
    std::string description;
    std::string system = "Earth";
    double mjd = 51544.5;
    std::string focus;
    int focusLine = 0;              // where the focus entry is
    ScenarioCamera camera;
    std::vector<ScenarioVessel> vessels;
    std::vector<ScenarioAction> actions;

    const ScenarioVessel* findVessel(const std::string& name) const;
};

// Reads a scenario. Throws InputError naming the file, the line and the problem; a
// scenario is either read whole or not at all. Beyond the form, the physics is checked:
// every vessel has RPOS and RVEL, above the Earth's surface and within the bounds below,
// and every block comes once at most.
inline constexpr double kMaxPositionRadius = 1e10;  // |RPOS| [m]: 26 times the Moon's distance
inline constexpr double kMaxSpeed = 1e5;            // |RVEL| [m/s]: over 8 times the escape speed in low orbit
inline constexpr double kMaxSpinRate = 1000.0;      // |VROT| [deg/s]: a degree a step at the shortest step
inline constexpr double kMaxAttitudeAngle = 360.0;  // each AROT angle, either way [deg]
// The latest time an action may be set for, and a run end (--until) [s]: 1e9 s, about 32
// years, which even the shortest step (1 ms) reaches in 1e12 steps, the most a run takes.
inline constexpr double kMaxTime = 1e9;
Scenario readScenario(const std::filesystem::path& file);
Scenario parseScenario(std::string text, const std::filesystem::path& file);

// Writes a scenario in the same format; numbers with full precision so that reading it
// back gives the same values. Throws std::invalid_argument, naming the value, for a number
// that is not finite (a state vector of NaN is never written as "nan").
std::string formatScenario(const Scenario& scenario);

}  // namespace sim
