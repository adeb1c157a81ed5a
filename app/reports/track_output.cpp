/*
 * Writes a run's vessel samples as CSV rows: the constructor opens the output and writes the
 * 17-field header, add() refuses a sample whose state is not finite and otherwise formats one row
 * in the header's field order, and commit() hands the finished stream to the OutputStream.
 */
#include "app/reports/track_output.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "app/shared/display_text.h"
#include "app/shared/docked_whole.h"

namespace app {

namespace {

std::ostringstream numbersOut()
{
    std::ostringstream out;
    // Ten significant digits in the default float format: a coordinate of 6771000.123 m prints
    // whole, where the stream's default of six would give 6.771e+06.
    out.precision(10);
    return out;
}

bool finite(const VECTOR3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

TrackCsv::TrackCsv(const std::filesystem::path& file) : file_(file), out_(file)
{
    out_.write("vessel,time [s],x [m],y [m],z [m],vx [m/s],vy [m/s],vz [m/s],mass [kg],altitude [m],"
               "docked to,orbit of,orbiting mass [kg],periapsis altitude [m],apoapsis altitude [m],"
               "eccentricity [-],period [s]\n");
}

void TrackCsv::add(const std::string& vessel, const TrackSample& s)
{
    const sim::Orbit& o = s.body.orbit;
    // A row holds numbers only: no "nan" where a position should be (an open orbit's
    // apoapsis and period, infinite, are left empty below).
    if (!finite(s.posGlobal) || !finite(s.velGlobal) || !std::isfinite(s.mass) || !finite(s.body.cgPosGlobal) ||
        !finite(s.body.cgVelGlobal) || !std::isfinite(s.body.mass) || !std::isfinite(o.periapsisAltitude) ||
        !std::isfinite(o.eccentricity)) {
        std::ostringstream time = numbersOut();
        time << s.time;
        throw std::runtime_error(file_.string() + ": cannot write the state of vessel " + utf8Text(vessel) +
                                 " at t = " + time.str() + " s: it is not finite");
    }
    std::ostringstream row = numbersOut();
    // Names are converted to UTF-8 before csvField, so any quoting applies to the text as written.
    row << csvField(utf8Text(vessel)) << "," << s.time << "," << s.posGlobal.x << "," << s.posGlobal.y << ","
        << s.posGlobal.z << "," << s.velGlobal.x << "," << s.velGlobal.y << "," << s.velGlobal.z << "," << s.mass << ","
        << s.altitude << "," << csvField(utf8Text(dockLinksText(s.dockedTo))) << ","
        << csvField(utf8Text(bodyText(s.body.members))) << "," << s.body.mass << "," << o.periapsisAltitude << ",";
    if (o.bound)  // an open orbit has neither: the fields stay empty
        row << o.apoapsisAltitude;
    // The separators are written either way, so every row keeps the header's 17 fields; an open
    // orbit's row ends ",<eccentricity>," with the apoapsis and period fields empty.
    row << "," << o.eccentricity << ",";
    if (o.bound)
        row << o.period;
    row << "\n";
    out_.write(row.str());
}

}  // namespace app
