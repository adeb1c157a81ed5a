// Writing scenario files.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "sim/base/text_parse.h"
#include "sim/scenario/action_words.h"
#include "sim/scenario/scenario.h"

namespace sim {

namespace {

// Shortest text that reads back as the same double. Finite only: the reader refuses
// "nan" and "inf", and a saved scenario must read back (requireFinite names the value).
std::string num(double v)
{
    return shortestNumber(v);
}

std::string vec(const VECTOR3& v)
{
    return num(v.x) + " " + num(v.y) + " " + num(v.z);
}

// A word as the reader splits it back out: in quotes when empty or when it holds any
// character the reader takes for a space.
std::string quoted(const std::string& word)
{
    const bool plain = !word.empty() && std::none_of(word.begin(), word.end(), [](char c) {
        return std::isspace(static_cast<unsigned char>(c)) != 0;
    });
    return plain ? word : "\"" + word + "\"";
}

void writeVessel(std::ostringstream& out, const ScenarioVessel& v)
{
    out << "  " << v.name << ":" << v.className << "\n";
    out << "  STATUS Orbiting Earth\n";
    out << "  RPOS " << vec(v.rpos) << "\n";
    out << "  RVEL " << vec(v.rvel) << "\n";
    out << "  AROT " << vec(v.arot) << "\n";
    if (v.vrot.x != 0.0 || v.vrot.y != 0.0 || v.vrot.z != 0.0)
        out << "  VROT " << vec(v.vrot) << "\n";
    const auto levels = [&](const char* key, const std::vector<std::pair<int, double>>& list) {
        if (list.empty())
            return;
        out << "  " << key;
        for (const auto& [i, level] : list)
            out << " " << i << ":" << num(level);
        out << "\n";
    };
    levels("PRPLEVEL", v.propellantLevels);
    levels("THLEVEL", v.thrusterLevels);
    if (!v.docks.empty()) {
        out << "  DOCKINFO";
        for (const auto& d : v.docks)
            out << " " << d.port << ":" << d.matePort << "," << d.mate;
        out << "\n";
    }
    out << "  END\n";
}

bool finite(const VECTOR3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every number the scenario would hold is finite; else an error naming the value, and
// nothing is written.
void requireFinite(const Scenario& s)
{
    const auto require = [](bool ok, const std::string& what) {
        if (!ok)
            throw std::invalid_argument("cannot write the scenario: " + what + " is not a finite number");
    };
    require(std::isfinite(s.mjd), "the date (MJD)");
    require(finite(s.camera.offset) && finite(s.camera.position), "the camera's position");
    for (const ScenarioVessel& v : s.vessels) {
        const std::string of = "vessel " + excerpt(v.name) + "'s ";
        require(finite(v.rpos), of + "RPOS");
        require(finite(v.rvel), of + "RVEL");
        require(finite(v.arot), of + "AROT");
        require(finite(v.vrot), of + "VROT");
        for (const auto& [index, level] : v.propellantLevels)
            require(std::isfinite(level), of + "PRPLEVEL " + std::to_string(index));
        for (const auto& [index, level] : v.thrusterLevels)
            require(std::isfinite(level), of + "THLEVEL " + std::to_string(index));
    }
    for (const ScenarioAction& a : s.actions)
        require(std::isfinite(a.time), std::string("the time of the action ") + actionName(a.action));
}

}  // namespace

std::string formatScenario(const Scenario& s)
{
    requireFinite(s);
    std::ostringstream out;
    out << "BEGIN_DESC\n" << s.description;
    if (!s.description.empty() && s.description.back() != '\n')
        out << "\n";  // END_DESC on a line of its own
    out << "END_DESC\n\n";
    out << "BEGIN_ENVIRONMENT\n  System " << s.system << "\n  Date MJD " << num(s.mjd) << "\nEND_ENVIRONMENT\n\n";
    if (!s.focus.empty())
        out << "BEGIN_FOCUS\n  Ship " << s.focus << "\nEND_FOCUS\n\n";
    if (s.camera.given) {
        out << "BEGIN_CAMERA\n";
        if (s.camera.follow)
            out << "  Follow " << vec(s.camera.offset) << "\n";
        else
            out << "  Position " << vec(s.camera.position) << "\n";
        out << "END_CAMERA\n\n";
    }
    out << "BEGIN_SHIPS\n";
    for (const auto& v : s.vessels)
        writeVessel(out, v);
    out << "END_SHIPS\n";
    if (!s.actions.empty()) {
        out << "\nBEGIN_ACTIONS\n";
        for (const auto& a : s.actions) {
            out << "  " << num(a.time) << " " << actionName(a.action);
            for (const std::string& word : actionWords(a))
                out << " " << quoted(word);
            out << "\n";
        }
        out << "END_ACTIONS\n";
    }
    return out.str();
}

}  // namespace sim
