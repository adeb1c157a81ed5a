/*
 * Builds a gnuplot script as text, with every row's figures inline in a data block, and has
 * drawWithGnuplot draw it. varying chooses the axes: the parameters with more than one value, or
 * the first parameter when none has. With one such parameter the script draws apoapsis and
 * periapsis against it as lines. With two or more it draws an image of apoapsis over the first
 * two, using only rows whose other parameters sit at their first values. When no row has a payload
 * orbit, an empty framed plot with a notice is drawn instead.
 */
#include "app/sweep/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "app/outputs/external_program.h"
#include "app/outputs/gnuplot_picture.h"
#include "app/reports/run_plot.h"

namespace app::sweep {

namespace {

namespace fs = std::filesystem;

constexpr const char* kVermillion = "#D55E00";  // the payload, as in the run plots

// Twelve significant digits, as the CSV cells use, so the plot and sweep.csv show the same
// figures; 32 bytes holds any such "%.12g" text.
std::string num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.12g", v);
    return buf;
}

// The payload's orbit figure of a row, "NaN" (a gap) when it has none.
std::string figure(const Row& row, const char* key)
{
    // apoapsisAltitude is also null for an open orbit, so such a run leaves a gap in the apoapsis
    // line and a blank cell in the heat map.
    const auto& o = row["payloadOrbit"];
    return o.is_null() || o[key].is_null() ? std::string("NaN") : num(o[key].get<double>());
}

// Indices of the parameters with more than one value; for value counts {1, 3, 1, 2} this gives {1,
// 3}. Callers index parameters by its first entry, so it falls back to {0} rather than coming back
// empty.
std::vector<std::size_t> varying(const Plan& plan)
{
    std::vector<std::size_t> v;
    for (std::size_t i = 0; i < plan.parameters.size(); ++i) {
        if (plan.parameters[i].values.size() > 1)
            v.push_back(i);
    }
    if (v.empty())
        v.push_back(0);
    return v;
}

// A name and its unit, such as "Veskar1.spin [deg/s]", as one quoted gnuplot string.
std::string axisLabel(const Parameter& p)
{
    return gnuplotQuoted(p.name + " [" + unitOf(p.quantity) + "]");
}

// Whether the row has every parameter but `a` and `b` at its first value.
bool inSlice(const Plan& plan, const Row& row, std::size_t a, std::size_t b)
{
    // Values are compared exactly, which is meaningful because a row's values are the plan's own
    // numbers.
    for (std::size_t i = 0; i < plan.parameters.size(); ++i) {
        if (i != a && i != b && row["values"][i].get<double>() != plan.parameters[i].values.front())
            return false;
    }
    return true;
}

// Two quoted strings joined by gnuplot's "." operator around a newline, so the scenario is the
// first line and the summary the second, such as "Sweep of 12 runs over Veskar1.spin, step (1
// failed), each to t = 3600 s".
std::string title(const Plan& plan, const std::vector<Row>& rows)
{
    std::string names;
    for (const Parameter& p : plan.parameters)
        names += (names.empty() ? "" : ", ") + p.name;
    std::size_t failed = 0;
    for (const Row& row : rows)
        failed += failedRow(row) ? 1 : 0;
    return gnuplotQuoted(plan.scenario) + " . \"\\n\" . " +
           gnuplotQuoted("Sweep of " + std::to_string(rows.size()) + " runs over " + names + " (" +
                         std::to_string(failed) + " failed)" +
                         (plan.until ? ", each to t = " + num(*plan.until) + " s" : std::string()));
}

}  // namespace

std::string sweepPlotScript(const Plan& plan, const std::vector<Row>& rows, const fs::path& picture)
{
    const std::vector<std::size_t> vary = varying(plan);
    // noenhanced makes gnuplot show underscores and carets in names as written, not as sub- or
    // superscripts.
    std::string s = "set encoding utf8\nset terminal pngcairo noenhanced size 1000,760 font ',10'\n"
                    "set output " + gnuplotQuoted(picture.string()) + "\n"
                    "set title " + title(plan, rows) + " font ',13'\n"
                    "set key outside below left Left reverse vertical maxcols 1 noautotitle\n"
                    "set grid lc rgb '#d9d9d9'\nset border lc rgb '#404040'\n";
    const std::size_t a = vary[0];
    s += "set xlabel " + axisLabel(plan.parameters[a]) + "\n";
    const bool any = std::any_of(rows.begin(), rows.end(), [](const Row& row) { return !row["payloadOrbit"].is_null(); });
    if (!any) {
        const auto& values = plan.parameters[a].values;
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        // When every value is the same, the range is widened so it is not zero wide. Values {5}
        // give [4.95:5.05], and {0} gives [-0.01:0.01].
        const double pad = *hi > *lo ? 0.0 : std::max(std::abs(*lo) * 0.01, 0.01);
        return s + "set xrange [" + num(*lo - pad) + ":" + num(*hi + pad) + "]\nset yrange [0:1]\nunset ytics\n"
                   "set label 'No run released a payload' at graph 0.5,0.5 center font ',13'\nplot NaN notitle\n"
                   "set output\n";
    }
    // An inline gnuplot data block, ended by the EOD line, so no data file sits beside the
    // picture.
    s += "$runs << EOD\n";
    // Columns: parameter value, apoapsis, periapsis; a NaN breaks the line at that run.
    if (vary.size() == 1) {
        for (const Row& row : rows)
            s += num(row["values"][a].get<double>()) + " " + figure(row, "apoapsisAltitude") + " " +
                 figure(row, "periapsisAltitude") + "\n";
        s += "EOD\nset ylabel 'altitude [km]'\n"
             "plot $runs using 1:2 with linespoints lw 2 pt 7 lc rgb '" + std::string(kVermillion) +
             "' title 'apoapsis of the released payload', \\\n"
             "     $runs using 1:3 with linespoints lw 2 dt 2 pt 6 lc rgb '" + kVermillion +
             "' title 'periapsis of the released payload'\n";
    } else {
        // Columns: first parameter, second parameter, apoapsis. Rows are in run order with the
        // last parameter changing fastest, giving the regular grid that "with image" needs.
        const std::size_t b = vary[1];
        for (const Row& row : rows) {
            if (inSlice(plan, row, a, b))
                s += num(row["values"][a].get<double>()) + " " + num(row["values"][b].get<double>()) + " " +
                     figure(row, "apoapsisAltitude") + "\n";
        }
        s += "EOD\nset ylabel " + axisLabel(plan.parameters[b]) +
             "\nset cblabel 'apoapsis of the released payload [km]'\n"
             "set palette defined (0 '#000000', 1 '#0072B2', 2 '#009E73', 3 '#F0E442')\n"
             "plot $runs using 1:2:3 with image title 'apoapsis of the released payload (blank: none)'\n";
    }
    // Closes the picture so gnuplot finishes writing it before it exits.
    return s + "set output\n";
}

void writeSweepPlot(const Plan& plan, const std::vector<Row>& rows, const fs::path& file)
{
    const auto gnuplot = findOnPath("gnuplot");
    // Checked here as well as by writeResults, because this function can be called on its own.
    if (!gnuplot)
        throw std::runtime_error(file.string() + ": gnuplot is not installed");
    drawWithGnuplot(*gnuplot, file, {}, [&](const fs::path&, const fs::path& picture) {
        return sweepPlotScript(plan, rows, picture);
    });
}

}  // namespace app::sweep
