#include "app/track_output.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "app/display_text.h"
#include "app/external_program.h"
#include "app/output_file.h"
#include "sim/physics/earth.h"
#include "sim/physics/orbit.h"

namespace app {

namespace {

std::ostringstream numbersOut()
{
    std::ostringstream out;
    out.precision(10);
    return out;
}

// Points of the orbit through (pos, vel) over one period, or over two hours when it is
// open, projected onto the plane with axes ex, ey [km].
void writeOrbit(std::ostringstream& out, const VECTOR3& pos, const VECTOR3& vel, const VECTOR3& ex, const VECTOR3& ey)
{
    const sim::OrbitElements o = sim::orbitOf(pos, vel);
    constexpr int kPoints = 360, kSubsteps = 20;
    VECTOR3 p = pos, v = vel;
    const double span = o.bound() ? o.period : 7200.0;
    const double h = span / kPoints / kSubsteps;
    for (int i = 0; i <= kPoints; ++i) {
        if (o.bound()) {
            sim::keplerPropagate(pos, vel, span * i / kPoints, p, v);
        } else if (i > 0) {  // semi-implicit Euler: plenty for a picture
            for (int k = 0; k < kSubsteps; ++k) {
                const double r = length(p);
                v += p * (-sim::earth::mu / (r * r * r)) * h;
                p += v * h;
            }
        }
        out << dotp(p, ex) / 1000 << " " << dotp(p, ey) / 1000 << "\n";
    }
    out << "\n\n";
}

// A text as a gnuplot string: single-quoted, where only a doubled quote is special, with
// control characters shown as \xNN so that no line break can end the command.
std::string gnuplotQuoted(std::string_view text)
{
    std::string out = "'";
    for (const char c : escapedControls(text)) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

// A vessel name or other simulation text as a plot's title.
std::string title(std::string_view windows1252)
{
    return gnuplotQuoted(utf8Text(windows1252));
}

// One CSV field by RFC 4180: quoted when it holds a comma, a quote or a line break, with
// its quotes doubled.
std::string csvField(std::string_view text)
{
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

// A folder of the program's own below the system's temporary folder, removed with it:
// the plot's data, script and picture before the picture goes to its file.
class PlotFolder {
public:
    PlotFolder()
    {
#if defined(_WIN32)
        throw std::runtime_error("--plot is not available in the Windows build");
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "veskar-plot-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error(pattern + ": cannot make a folder for the plot: " + std::strerror(errno));
        path_ = pattern;
#endif
    }
    ~PlotFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    PlotFolder(const PlotFolder&) = delete;
    PlotFolder& operator=(const PlotFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string readWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TrackCsv::TrackCsv(const std::filesystem::path& file) : out_(file)
{
    out_.write("vessel,time [s],x [m],y [m],z [m],vx [m/s],vy [m/s],vz [m/s],mass [kg],altitude [m]\n");
}

void TrackCsv::add(const std::string& vessel, const TrackSample& s)
{
    std::ostringstream row = numbersOut();
    row << csvField(utf8Text(vessel)) << "," << s.time << "," << s.pos.x << "," << s.pos.y << "," << s.pos.z << ","
        << s.vel.x << "," << s.vel.y << "," << s.vel.z << "," << s.mass << "," << length(s.pos) - sim::earth::radius
        << "\n";
    out_.write(row.str());
}

namespace {

// Panel 1: the payload angle with the release marked; without a tether, the altitudes.
void writeTimePanel(const RunRecord& record, const std::filesystem::path& dir, std::ostringstream& script)
{
    const std::filesystem::path dataFile = dir / "time.dat";
    std::ostringstream data = numbersOut();
    std::string plot;
    if (!record.angles().empty()) {
        for (const auto& [t, a] : record.angles())
            data << t << " " << a * 180.0 / M_PI << "\n";
        script << "set title 'Payload angle'\nset ylabel 'angle [deg]'\n";
        plot = "plot " + gnuplotQuoted(dataFile.string()) + " using 1:2 with lines title 'payload angle'\n";
        const Release& r = record.release();
        if (r.happened)
            script << "set arrow from " << r.time << ", graph 0 to " << r.time << ", graph 1 nohead lc rgb 'red'\n"
                   << "set label 'release' at " << r.time << ", graph 0.95 left offset 0.5,0 tc rgb 'red'\n";
    } else {
        script << "set title 'Altitude'\nset ylabel 'altitude [km]'\n";
        plot = "plot";
        for (std::size_t i = 0; i < record.names().size(); ++i) {
            for (const TrackSample& s : record.tracks()[i])
                data << s.time << " " << (length(s.pos) - sim::earth::radius) / 1000 << "\n";
            data << "\n\n";
            plot += std::string(i ? "," : "") + " " + gnuplotQuoted(dataFile.string()) + " index " +
                    std::to_string(i) + " using 1:2 with lines title " + title(record.names()[i]);
        }
        plot += "\n";
    }
    script << "set xlabel 'time [s]'\nset grid\n" << plot << "unset arrow\nunset label\n";
    writeFileAtomically(dataFile, data.str());
}

// Panel 2: orbits in the plane of the first one: before and after the release, or each
// vessel's orbit at the start and at the end. Titles are gnuplot strings.
void writeOrbitPanel(const RunRecord& record, const std::filesystem::path& dir, std::ostringstream& script)
{
    const std::filesystem::path dataFile = dir / "orbits.dat";
    std::ostringstream data = numbersOut();
    std::vector<std::string> titles;
    std::vector<std::pair<VECTOR3, VECTOR3>> states;
    const Release& r = record.release();
    if (r.happened) {
        states = {{r.centrePosBefore, r.centreVelBefore}, {r.payloadPos, r.payloadVel}};
        titles = {"'centre of gravity before'", "'payload after'"};
        for (std::size_t i = 0; i < record.names().size(); ++i) {
            if (record.names()[i] == r.tether && record.tracks()[i].back().time > r.time) {
                states.push_back({record.tracks()[i].back().pos, record.tracks()[i].back().vel});
                titles.push_back("'tether after'");
            }
        }
    } else {
        for (std::size_t i = 0; i < record.names().size(); ++i) {
            const auto& track = record.tracks()[i];
            states.push_back({track.front().pos, track.front().vel});
            states.push_back({track.back().pos, track.back().vel});
            titles.push_back(title(record.names()[i] + " at the start"));
            titles.push_back(title(record.names()[i] + " at the end"));
        }
    }
    VECTOR3 ex{1, 0, 0}, ey{0, 1, 0};
    if (!states.empty()) {
        ex = unit(states.front().first);
        ey = unit(crossp(unit(crossp(states.front().first, states.front().second)), ex));
    }
    std::string plot = "plot";
    for (std::size_t i = 0; i < states.size(); ++i) {
        writeOrbit(data, states[i].first, states[i].second, ex, ey);
        plot += " " + gnuplotQuoted(dataFile.string()) + " index " + std::to_string(i) + " with lines title " +
                titles[i] + ",";
    }
    for (int i = 0; i <= 360; ++i) {
        const double a = 2 * M_PI * i / 360.0;
        data << sim::earth::radius / 1000 * std::cos(a) << " " << sim::earth::radius / 1000 * std::sin(a) << "\n";
    }
    plot += " " + gnuplotQuoted(dataFile.string()) + " index " + std::to_string(states.size()) +
            " with lines lc rgb 'blue' title 'Earth'\n";
    script << "set title 'Orbits'\nset xlabel 'km'\nset ylabel 'km'\nset size ratio -1\n" << plot;
    writeFileAtomically(dataFile, data.str());
}

std::filesystem::path plotter()
{
#if defined(_WIN32)
    throw std::runtime_error("--plot is not available in the Windows build");
#else
    if (auto found = findOnPath("gnuplot"))
        return *found;
    throw std::runtime_error("--plot needs gnuplot, which is not installed (tools/setup installs it)");
#endif
}

}  // namespace

void requirePlotter()
{
    plotter();
}

// gnuplot draws into the program's own temporary folder; the picture then goes to `file`
// as every output does. So the script names no path of the user's, and a failed plot
// leaves an earlier file as it was.
void writePlot(const RunRecord& record, const std::filesystem::path& file)
{
    const std::filesystem::path gnuplot = plotter();
    const PlotFolder folder;
    const std::filesystem::path picture = folder.path() / "plot.png";
    std::ostringstream script = numbersOut();
    script << "set encoding utf8\nset terminal pngcairo noenhanced size 1200,600\nset output "
           << gnuplotQuoted(picture.string()) << "\nset multiplot layout 1,2\n";
    writeTimePanel(record, folder.path(), script);
    writeOrbitPanel(record, folder.path(), script);
    script << "unset multiplot\nset output\n";
    writeFileAtomically(folder.path() / "plot.gp", script.str());

    const std::filesystem::path messages = folder.path() / "messages.txt";
    const int status = runWithoutShell(gnuplot, {(folder.path() / "plot.gp").string()}, messages);
    if (status != 0 || !std::filesystem::is_regular_file(picture))
        throw std::runtime_error(file.string() + ": gnuplot failed: " + readWhole(messages));
    writeFileAtomically(file, readWhole(picture));
}

}  // namespace app
