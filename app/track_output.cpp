/*
 * Writes vessel tracks as CSV. The constructor writes the header, and add turns each sample into
 * one row, with orbit elements computed from the position and velocity relative to the orbited
 * body. Every altitude is measured from sim::earth::radius.
 */
#include "app/track_output.h"

#include <sstream>

#include "app/display_text.h"
#include "app/docked_whole.h"
#include "sim/physics/earth.h"
#include "sim/physics/orbit.h"

namespace app {

namespace {

std::ostringstream numbersOut()
{
    std::ostringstream out;
    // Ten significant digits for every number in a row.
    out.precision(10);
    return out;
}

// One CSV field by RFC 4180: quoted when it holds a comma, a quote or a line break, with
// its quotes doubled.
std::string csvField(std::string_view text)
{
    // Text without any special character goes out unchanged; otherwise it is wrapped in quotes and
    // each quote is doubled, so a"b,c becomes "a""b,c".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

}  // namespace

TrackCsv::TrackCsv(const std::filesystem::path& file) : out_(file)
{
    out_.write("vessel,time [s],x [m],y [m],z [m],vx [m/s],vy [m/s],vz [m/s],mass [kg],altitude [m],"
               "docked to,orbit of,orbiting mass [kg],periapsis altitude [m],apoapsis altitude [m],"
               "eccentricity [-],period [s]\n");
}

void TrackCsv::add(const std::string& vessel, const TrackSample& s)
{
    const sim::OrbitElements o = sim::orbitOf(s.bodyPos, s.bodyVel);
    std::ostringstream row = numbersOut();
    row << csvField(utf8Text(vessel)) << "," << s.time << "," << s.pos.x << "," << s.pos.y << "," << s.pos.z << ","
        << s.vel.x << "," << s.vel.y << "," << s.vel.z << "," << s.mass << "," << length(s.pos) - sim::earth::radius
        << "," << csvField(utf8Text(dockLinksText(s.dockedTo))) << "," << csvField(utf8Text(bodyText(s.body))) << ","
        << s.bodyMass << "," << o.periapsis - sim::earth::radius << ",";
    if (o.bound())  // an open orbit has neither: the fields stay empty
        row << o.apoapsis - sim::earth::radius;
    // Eccentricity is written for every orbit; period, like apoapsis, only for a bound one.
    row << "," << o.eccentricity << ",";
    if (o.bound())
        row << o.period;
    row << "\n";
    out_.write(row.str());
}

}  // namespace app
