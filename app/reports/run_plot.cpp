#include "app/reports/run_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <stdexcept>

#include "app/shared/display_text.h"
#include "app/shared/docked_whole.h"
#include "app/outputs/external_program.h"
#include "app/outputs/gnuplot_picture.h"
#include "app/outputs/output_file.h"
#include "sim/base/shown_text.h"
#include "sim/records/body.h"
#include "sim/core/report_geometry.h"

namespace app {

namespace {

// The Okabe-Ito palette, which readers with any common colour vision deficiency tell
// apart. Each thing keeps its colour in every panel.
constexpr const char* kBlack = "#000000";      // the docked whole, its centre of gravity
constexpr const char* kBlue = "#0072B2";       // the tether
constexpr const char* kVermillion = "#D55E00"; // the payload
constexpr const char* kGreen = "#009E73";      // the release
constexpr const char* kSkyBlue = "#56B4E9";    // the Earth
constexpr const char* kOrange = "#E69F00";
constexpr const char* kPurple = "#CC79A7";
constexpr const char* kOthers[] = {kBlue, kVermillion, kGreen, kPurple, kOrange, kBlack};  // vessels in turn

constexpr double kKm = 1000.0;             // [m]
constexpr double kDeg = M_PI / 180.0;      // [rad]
constexpr double kAfterRelease = 300.0;    // how long the payload's path is drawn after the release [s]
constexpr int kTetherInstants = 8;         // about how many times the swing panel draws the tether
constexpr double kPanelHeight = 0.93;      // of the page, below the title
constexpr int kAxisLines = 4;              // below a panel beside its key: tic labels, axis label, gaps [lines]

std::ostringstream numbersOut()
{
    std::ostringstream out;
    out.precision(10);
    return out;
}

std::string fmt(const char* format, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// A simulation text (Windows-1252) as the picture shows it: UTF-8, cut as the reports cut it.
std::string plotText(std::string_view windows1252)
{
    return sim::shownText(utf8Text(windows1252), sim::kShownTextLength);
}

// A simulation text (Windows-1252) as a gnuplot string.
std::string quotedName(std::string_view windows1252)
{
    return gnuplotQuoted(plotText(windows1252));
}

std::string colour(const char* rgb)
{
    return std::string("lc rgb '") + rgb + "'";
}

// One data file of blocks, each a series gnuplot reads with `index`.
class DataFile {
public:
    explicit DataFile(std::filesystem::path path) : path_(std::move(path)), out_(numbersOut()) {}

    // Starts the next block; its index.
    int block()
    {
        if (blocks_ > 0)
            out_ << "\n\n";
        return blocks_++;
    }
    void point(double x, double y) { out_ << x << " " << y << "\n"; }
    void vector(double x, double y, double dx, double dy) { out_ << x << " " << y << " " << dx << " " << dy << "\n"; }
    // Lifts the pen: the next point starts a new line within the block.
    void gap() { out_ << "\n"; }
    std::string operator[](int index) const { return gnuplotQuoted(path_.string()) + " index " + std::to_string(index); }
    void write() const { writeFileAtomically(path_, out_.str()); }

private:
    std::filesystem::path path_;
    std::ostringstream out_;
    int blocks_ = 0;
};

// A panel's plot command, series by series.
class Series {
public:
    void add(const std::string& series)
    {
        list_ += (list_.empty() ? "plot " : ", \\\n     ") + series;
        if (series.find(" notitle") == std::string::npos)
            ++entries_;
    }
    std::string command() const { return list_ + "\n"; }
    // How many lines its key has.
    int entries() const { return entries_; }

private:
    std::string list_;
    int entries_ = 0;
};

// Keys go below each panel, outside the data, one entry a line.
constexpr const char* kPanelStyle = "set key outside below left Left reverse vertical maxcols 1 noautotitle\n"
                                    "set grid lc rgb '#d9d9d9'\nset border lc rgb '#404040'\n";

std::string resetPanel()
{
    return "unset arrow\nunset label\nunset object\nset autoscale\nset size noratio\nunset offsets\n"
           "unset xzeroaxis\nunset xrange\nunset yrange\n";
}

// Panel 1: the payload angle while a payload hangs at the tether, with the release
// marked; without a tether, each vessel's own altitude.
int anglePanel(const RunSamples& samples, const PlotCaption& caption, const std::filesystem::path& dir,
               std::ostringstream& script)
{
    DataFile data(dir / "time.dat");
    Series plot;
    const Release& r = samples.release;
    script << resetPanel() << kPanelStyle << "set xlabel 'time [s]'\nset xrange [0:" << std::max(caption.endTime, 1e-3)
           << "]\n";
    if (!samples.angles.empty()) {
        double lo = 0.0, hi = 0.0;
        const int angle = data.block();
        for (const auto& [t, a] : samples.angles) {
            data.point(t, a / kDeg);
            lo = std::min(lo, a / kDeg), hi = std::max(hi, a / kDeg);
        }
        const double pad = std::max(1.0, 0.08 * (hi - lo));
        lo -= pad, hi += pad;
        script << "set title 'Payload angle while docked'\nset ylabel 'payload angle [deg]'\nset yrange [" << lo << ":"
               << hi << "]\nset xzeroaxis lt 1 lc rgb '#808080'\n";
        plot.add(data[angle] + " using 1:2 with lines lw 2 " + colour(kBlue) +
                 " title 'payload angle (positive: behind the local vertical)'");
        if (r.happened) {
            const int line = data.block();
            data.point(r.time, lo);
            data.point(r.time, hi);
            const int point = data.block();
            data.point(r.time, r.angle / kDeg);
            plot.add(data[line] + " using 1:2 with lines dt 2 lw 2 " + colour(kGreen) + " title " +
                     gnuplotQuoted(fmt("release at t = %.2f s", r.time)));
            plot.add(data[point] + " using 1:2 with points pt 7 ps 1.5 " + colour(kGreen) + " notitle");
        }
    } else {
        script << "set title 'Altitude of each vessel'\nset ylabel 'altitude [km]'\n";
        for (std::size_t i = 0; i < samples.names.size(); ++i) {
            const int b = data.block();
            for (const TrackSample& s : samples.tracks[i])
                data.point(s.time, s.altitude / kKm);
            plot.add(data[b] + " using 1:2 with lines lw 2 " + colour(kOthers[i % std::size(kOthers)]) + " title " +
                     quotedName(samples.names[i]));
        }
    }
    script << plot.command();
    data.write();
    return plot.entries();
}

// Axes that move with a centre of gravity: up along its local vertical, right along its
// velocity's part across that vertical (in the orbit plane). Positions in km from it.
struct MovingFrame {
    VECTOR3 originGlobal, rightGlobal, upGlobal;  // [m]; unit vectors

    MovingFrame(const VECTOR3& cgPosGlobal, const VECTOR3& cgVelGlobal)
        : originGlobal(cgPosGlobal), upGlobal(unit(cgPosGlobal))
    {
        rightGlobal = unit(cgVelGlobal - upGlobal * dotp(cgVelGlobal, upGlobal));
    }
    // A global position [m] in the frame [km].
    double x(const VECTOR3& posGlobal) const { return dotp(posGlobal - originGlobal, rightGlobal) / kKm; }
    double y(const VECTOR3& posGlobal) const { return dotp(posGlobal - originGlobal, upGlobal) / kKm; }
};

// A round interval that cuts `span` into about `count` parts: 1, 2 or 5 times a power of 10.
double roundInterval(double span, int count)
{
    const double raw = std::max(span / count, 1e-3);
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * decade >= raw)
            return m * decade;
    }
    return 10.0 * decade;
}

// Panel 2: the tether seen from its centre of gravity (local vertical up, velocity to the
// right): drawn at regular instants up to the release, its ends marked, the payload port's
// path, the release with the payload's velocity, and the payload's path after it.
int swingPanel(const RunSamples& samples, const std::filesystem::path& dir, std::ostringstream& script)
{
    DataFile data(dir / "swing.dat");
    Series plot;
    const Release& r = samples.release;
    std::vector<SwingSample> before;  // the swing up to the release
    for (const SwingSample& s : samples.swing) {
        if (!r.happened || s.time < r.time - 1e-9)
            before.push_back(s);
    }
    const bool atRelease = r.happened && r.swing.time > 0.0;
    if (atRelease)
        before.push_back(r.swing);
    if (before.empty())  // every sample after the release: draw them all
        before = samples.swing;
    const double span = before.back().time - before.front().time;
    const double every = roundInterval(span, kTetherInstants);

    // The tether at each instant: a line between its ends, and the ends.
    const int lines = data.block();
    double next = before.front().time;
    std::vector<const SwingSample*> drawn;
    for (const SwingSample& s : before) {
        if (s.time + 1e-9 < next || (atRelease && &s == &before.back()))
            continue;
        drawn.push_back(&s);
        next = (std::floor((s.time + 1e-9) / every) + 1.0) * every;
    }
    for (const SwingSample* s : drawn) {
        const MovingFrame f(s->cgPosGlobal, s->cgVelGlobal);
        data.point(f.x(s->farEndPosGlobal), f.y(s->farEndPosGlobal));
        data.point(f.x(s->portPosGlobal), f.y(s->portPosGlobal));
        data.gap();
    }
    const int ports = data.block();
    for (const SwingSample* s : drawn) {
        const MovingFrame f(s->cgPosGlobal, s->cgVelGlobal);
        data.point(f.x(s->portPosGlobal), f.y(s->portPosGlobal));
    }
    const int farEnds = data.block();
    for (const SwingSample* s : drawn) {
        const MovingFrame f(s->cgPosGlobal, s->cgVelGlobal);
        data.point(f.x(s->farEndPosGlobal), f.y(s->farEndPosGlobal));
    }
    const int path = data.block();
    for (const SwingSample& s : before) {
        const MovingFrame f(s.cgPosGlobal, s.cgVelGlobal);
        data.point(f.x(s.portPosGlobal), f.y(s.portPosGlobal));
    }
    const int centre = data.block();
    data.point(0.0, 0.0);

    plot.add(data[lines] + " using 1:2 with lines lw 1.5 " + colour(kBlue) + " title " +
             gnuplotQuoted(fmt("tether every %g s", every) + (atRelease ? " up to the release" : "")));
    plot.add(data[ports] + " using 1:2 with points pt 7 ps 1 " + colour(kBlue) + " title 'payload port end'");
    plot.add(data[farEnds] + " using 1:2 with points pt 4 ps 1 " + colour(kBlue) + " title 'other end'");
    plot.add(data[path] + " using 1:2 with lines dt 2 lw 1.5 " + colour(kVermillion) + " title 'path of the payload port'");

    if (atRelease) {
        const SwingSample& s = r.swing;
        const MovingFrame f(s.cgPosGlobal, s.cgVelGlobal);
        const int tether = data.block();
        data.point(f.x(s.farEndPosGlobal), f.y(s.farEndPosGlobal));
        data.point(f.x(s.portPosGlobal), f.y(s.portPosGlobal));
        plot.add(data[tether] + " using 1:2 with lines lw 4 " + colour(kBlack) + " title " +
                 gnuplotQuoted(fmt("tether at the release, t = %.2f s", r.time)));

        // The payload's velocity relative to the centre of gravity, drawn half a tether long.
        const VECTOR3 relativeVelGlobal = r.payloadVelGlobal - r.wholeBefore.cgVelGlobal;  // [m/s]
        const double scale =
            0.5 * length(s.portPosGlobal - s.farEndPosGlobal) / kKm / std::max(length(relativeVelGlobal), 1e-9);
        const int arrow = data.block();
        data.vector(f.x(r.payloadPosGlobal), f.y(r.payloadPosGlobal), dotp(relativeVelGlobal, f.rightGlobal) * scale,
                    dotp(relativeVelGlobal, f.upGlobal) * scale);
        plot.add(data[arrow] + " using 1:2:3:4 with vectors head filled size screen 0.012,25 lw 3 " + colour(kGreen) +
                 " title " +
                 gnuplotQuoted(plotText(r.payload) + fmt("'s velocity relative to the centre of gravity: %.0f m/s",
                                                         length(relativeVelGlobal))));

        // The payload after the release, in the frame of the centre of gravity going on
        // along the orbit it had.
        const int after = data.block();
        data.point(f.x(r.payloadPosGlobal), f.y(r.payloadPosGlobal));
        double last = r.time;
        for (std::size_t i = 0; i < samples.names.size(); ++i) {
            if (samples.names[i] != r.payload)
                continue;
            for (const TrackSample& p : samples.tracks[i]) {
                if (p.time <= r.time + 1e-9 || p.time > r.time + kAfterRelease + 1e-9)
                    continue;
                const sim::OrbitState cg =
                    sim::orbitStateAfter(r.wholeBefore.cgPosGlobal, r.wholeBefore.cgVelGlobal, p.time - r.time);
                const MovingFrame g(cg.posGlobal, cg.velGlobal);
                data.point(g.x(p.posGlobal), g.y(p.posGlobal));
                last = p.time;
            }
        }
        plot.add(data[after] + " using 1:2 with lines lw 2.5 " + colour(kVermillion) + " title " +
                 gnuplotQuoted(plotText(r.payload) + fmt("'s path after the release (%.0f s)", last - r.time)));
        const int point = data.block();
        data.point(f.x(r.payloadPosGlobal), f.y(r.payloadPosGlobal));
        plot.add(data[point] + " using 1:2 with points pt 7 ps 2 " + colour(kGreen) + " title 'release point'");
    }
    // On top of the tether lines that cross it.
    plot.add(data[centre] + " using 1:2 with points pt 6 ps 2.5 lw 2 " + colour(kBlack) + " title 'centre of gravity'");
    script << resetPanel() << kPanelStyle
           << "set title 'The swing, seen from the centre of gravity'\n"
              "set xlabel 'along the velocity [km]'\nset ylabel 'local vertical, up [km]'\n"
              "set size ratio -1\nset offsets graph 0.05, graph 0.05, graph 0.05, graph 0.05\n"
           << plot.command();
    data.write();
    return plot.entries();
}

// The orbit through a state (global frame [m], [m/s]) over one period, or over two hours
// when it is open, on the plane with axes exGlobal, eyGlobal [km].
void writeOrbit(DataFile& data, const VECTOR3& posGlobal, const VECTOR3& velGlobal, const VECTOR3& exGlobal,
                const VECTOR3& eyGlobal)
{
    constexpr int kPoints = 360;
    for (const VECTOR3& p : sim::orbitPath(posGlobal, velGlobal, kPoints))
        data.point(dotp(p, exGlobal) / kKm, dotp(p, eyGlobal) / kKm);
}

struct OrbitLine {
    VECTOR3 posGlobal, velGlobal;  // a state on it: a body's centre of gravity [m], [m/s]
    std::string title;   // UTF-8
    const char* rgb;
    bool dashed;
};

// Panel 3: the orbits in the plane of the first: the docked whole's before the release
// and the parts' after it; or each body's at the start and at the end.
int orbitPanel(const RunSamples& samples, const std::filesystem::path& dir, std::ostringstream& script)
{
    DataFile data(dir / "orbits.dat");
    Series plot;
    std::vector<OrbitLine> orbits;
    const Release& r = samples.release;
    std::string xLabel;
    if (r.happened) {
        // The plane and the first axis are the whole's at the release; it is drawn last, dashed
        // over the tether's orbit after, which is close to it.
        orbits.push_back({r.wholeBefore.cgPosGlobal, r.wholeBefore.cgVelGlobal,
                          plotText(orbitOfText(r.wholeBefore.members)) + " before the release", kBlack, true});
        orbits.push_back({r.payloadPosGlobal, r.payloadVelGlobal,
                          "orbit of " + plotText(r.payload) + " after the release", kVermillion, false});
        for (std::size_t i = 0; i < samples.names.size(); ++i) {
            const auto& track = samples.tracks[i];
            if (samples.names[i] == r.tether && !track.empty() && track.back().time > r.time)
                orbits.push_back({track.back().body.cgPosGlobal, track.back().body.cgVelGlobal,
                                  plotText(orbitOfText(track.back().body.members)) + " after the release", kBlue, false});
        }
        xLabel = "towards the release point [km]";
    } else {
        // Each body once, by its members, in the order met; found among those drawn in a
        // set, so that many vessels cost no search through all the others.
        std::set<std::vector<std::string>> seen;
        for (std::size_t i = 0; i < samples.names.size(); ++i) {
            const auto& track = samples.tracks[i];
            if (track.empty())
                continue;
            const char* rgb = kOthers[i % std::size(kOthers)];
            for (const TrackSample* s : {&track.front(), &track.back()}) {
                if (s->body.docked() && seen.contains(s->body.members))
                    continue;  // a docked whole, drawn for its first member
                const bool start = s == &track.front();
                orbits.push_back({s->body.cgPosGlobal, s->body.cgVelGlobal,
                                  plotText(orbitOfText(s->body.members)) + (start ? " at the start" : " at the end"),
                                  rgb, start});
            }
            seen.insert(track.front().body.members);
            seen.insert(track.back().body.members);
        }
        if (!orbits.empty())
            xLabel = "towards " + orbits.front().title.substr(std::string("orbit of ").size()) + " [km]";
    }
    VECTOR3 exGlobal{1, 0, 0}, eyGlobal{0, 1, 0};  // the plane's axes, unit
    if (!orbits.empty()) {
        exGlobal = unit(orbits.front().posGlobal);
        eyGlobal = unit(crossp(unit(crossp(orbits.front().posGlobal, orbits.front().velGlobal)), exGlobal));
    }
    const int earth = data.block();
    const double earthRadius = sim::earthMeanRadius() / kKm;  // [km]
    for (int i = 0; i <= 360; ++i) {
        const double a = 2 * M_PI * i / 360.0;
        data.point(earthRadius * std::cos(a), earthRadius * std::sin(a));
    }
    plot.add(data[earth] + " using 1:2 with filledcurves closed fs solid 0.5 fc rgb '" + kSkyBlue + "' title 'Earth'");
    if (r.happened)
        std::rotate(orbits.begin(), orbits.begin() + 1, orbits.end());
    for (const OrbitLine& o : orbits) {
        const int b = data.block();
        writeOrbit(data, o.posGlobal, o.velGlobal, exGlobal, eyGlobal);
        plot.add(data[b] + " using 1:2 with lines lw 2 " + (o.dashed ? "dt 2 " : "") + colour(o.rgb) + " title " +
                 gnuplotQuoted(o.title));
    }
    if (r.happened) {
        const int point = data.block();
        data.point(dotp(r.payloadPosGlobal, exGlobal) / kKm, dotp(r.payloadPosGlobal, eyGlobal) / kKm);
        plot.add(data[point] + " using 1:2 with points pt 7 ps 1.5 " + colour(kGreen) + " title 'release point'");
    }
    script << resetPanel() << kPanelStyle << "set title 'Orbits, in the orbit plane'\n"
           << "set xlabel " << gnuplotQuoted(xLabel.empty() ? std::string("[km]") : xLabel)
           << "\nset ylabel 'in the orbit plane, ahead [km]'\nset size ratio -1\n"
           << plot.command();
    data.write();
    return plot.entries();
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

std::string gnuplotQuoted(std::string_view utf8)
{
    std::string out = "'";
    for (const char c : sim::shownText(utf8, std::string_view::npos)) {  // escaped, not cut: it may be a path
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

std::string plotScript(const RunSamples& samples, const PlotCaption& caption, const std::filesystem::path& dataDir,
                       const std::filesystem::path& picture)
{
    const Release& r = samples.release;
    const bool swing = !samples.swing.empty() || (r.happened && r.swing.time > 0.0);
    const int panels = swing ? 3 : 2;
    std::ostringstream script = numbersOut();
    const std::string name = sim::shownText(caption.scenario, sim::kShownTextLength) +
                             (caption.title.empty() ? "" : ": " + sim::shownText(caption.title, sim::kShownTextLength));
    const bool tether = swing || !samples.angles.empty();
    const std::string what = r.happened ? plotText(r.tether) + " released " + plotText(r.payload) +
                                              fmt(" at t = %.2f s", r.time) +
                                              fmt(" (payload angle %.4f\u00B0); the run", r.angle / kDeg)
                             : tether ? std::string("No payload released; the run")
                                      : std::string("The run");
    script << "set encoding utf8\nset terminal pngcairo noenhanced size " << 650 * panels << ",900 font ',10'\n"
           << "set output " << gnuplotQuoted(picture.string()) << "\n"
           << "set multiplot title " << gnuplotQuoted(name) << " . \"\\n\" . "
           << gnuplotQuoted(what + fmt(" went to t = %.1f s", caption.endTime)) << " font ',13'\n";
    // Every panel keeps the room its key needs below it, the same for all, so that the
    // plots line up and no key runs into an axis label. The swing, when there is one, has
    // the widest share of the page.
    std::ostringstream angle = numbersOut(), swingPart = numbersOut(), orbits = numbersOut();
    int entries = anglePanel(samples, caption, dataDir, angle);
    if (swing)
        entries = std::max(entries, swingPanel(samples, dataDir, swingPart));
    entries = std::max(entries, orbitPanel(samples, dataDir, orbits));
    const std::vector<std::pair<double, std::string>> parts =
        swing ? std::vector<std::pair<double, std::string>>{{0.28, angle.str()}, {0.40, swingPart.str()}, {0.32, orbits.str()}}
              : std::vector<std::pair<double, std::string>>{{0.45, angle.str()}, {0.55, orbits.str()}};
    script << "set bmargin " << entries + kAxisLines << "\n";
    double left = 0.0;
    for (const auto& [width, text] : parts) {
        script << "set origin " << left << ",0\nset size " << width << "," << kPanelHeight << "\n" << text;
        left += width;
    }
    script << "unset multiplot\nset output\n";
    return script.str();
}

void requirePlotter()
{
    plotter();
}

void writePlot(const RunSamples& samples, const PlotCaption& caption, const std::filesystem::path& file)
{
    drawWithGnuplot(plotter(), file, {"time.dat", "swing.dat", "orbits.dat"},
                    [&](const std::filesystem::path& folder, const std::filesystem::path& picture) {
                        return plotScript(samples, caption, folder, picture);
                    });
}

}  // namespace app
