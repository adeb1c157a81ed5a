// The plot's gnuplot script, built without drawing it: its title, panels, axis labels
// with units, keys outside the data, the palette, and every text a quoted gnuplot string.
// (hostile_output_test.cpp has gnuplot draw names that would be commands.)

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli/commands.h"
#include "app/reports/run_plot.h"
#include "app/reports/run_record.h"
#include "sim/scenario/scenario_run.h"
#include "tests/app/reports/report_fixture.h"
#include "tests/support/test_tree.h"

using testing_support::buildTree;

namespace {

struct Plot {
    std::string script;
    testing_support::ScratchTree folder;
};

// The script of a run of `scenario` (a path below Scenarios/) to `until` [s] (below 0:
// its end), as `veskar-sim run --plot` builds it.
std::unique_ptr<Plot> plotOf(const std::string& scenario, double until = -1.0, const std::string& title = "A title")
{
    auto plot = std::make_unique<Plot>();
    sim::ScenarioRun run(buildTree(), sim::readScenario(buildTree() / "Scenarios" / scenario));
    app::RunRecord record(1.0);
    record.observe(run.host());
    run.run({0.1, until}, [&](double) { record.observe(run.host()); });
    record.finish(run.host());
    plot->script = app::plotScript(record.samples(), {std::filesystem::path(scenario).filename().string(), title, run.host().simTime()},
                                   plot->folder.path(), plot->folder.path() / "plot.png");
    return plot;
}

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

bool has(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

// Every text is a gnuplot string: on each line, outside strings, no letters but the
// script's own words, and each string closed. Single-quoted strings hold no escapes but a
// doubled quote; double-quoted ones here only "\n".
void expectQuotedTexts(const std::string& script)
{
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        std::string outside;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\'') {
                std::size_t end = i + 1;
                while (end < line.size() && !(line[end] == '\'' && (end + 1 >= line.size() || line[end + 1] != '\'')))
                    end += line[end] == '\'' ? 2 : 1;
                ASSERT_LT(end, line.size()) << "an open string: " << line;
                outside += " S ";
                i = end;
            } else if (line[i] == '"') {
                const std::size_t end = line.find('"', i + 1);
                ASSERT_NE(end, std::string::npos) << line;
                EXPECT_EQ(line.substr(i, end - i + 1), "\"\\n\"") << line;
                outside += " S ";
                i = end;
            } else {
                outside += line[i];
            }
        }
        // What is left is gnuplot's own: keywords (one capitalised), numbers, operators.
        outside = std::regex_replace(outside, std::regex(" Left "), " left ");
        static const std::regex words(
            "^[-a-z0-9_., :\\\\*+()\\[\\]S]*$");
        EXPECT_TRUE(std::regex_match(outside, words)) << "unquoted text in: " << line << "\n  left: " << outside;
    }
}

}  // namespace

TEST(PlotScript, TheReleaseHasATitleThreePanelsAndUnitsOnEveryAxis)
{
    const auto plot = plotOf("Veskar/payload-release.scn", -1.0, "Payload release from the Veskar tether.");
    const std::string& s = plot->script;
    // A title with the scenario's name and the release.
    EXPECT_TRUE(has(s, "set multiplot title 'payload-release.scn: Payload release from the Veskar tether.' . \"\\n\" . "
                       "'Veskar1 released Canister at t = 62.70 s (payload angle 0.0006\u00B0); the run went to t = 200.0 s'"))
        << s;
    // Three panels: the angle, the swing, the orbits.
    EXPECT_EQ(count(s, "\nplot "), 3) << s;
    EXPECT_TRUE(has(s, "set title 'Payload angle while docked'"));
    EXPECT_TRUE(has(s, "set title 'The swing, seen from the centre of gravity'"));
    EXPECT_TRUE(has(s, "set title 'Orbits, in the orbit plane'"));
    // Axis labels, each with its unit.
    for (const char* label : {"set xlabel 'time [s]'", "set ylabel 'payload angle [deg]'",
                              "set xlabel 'along the velocity [km]'", "set ylabel 'local vertical, up [km]'",
                              "set xlabel 'towards the release point [km]'", "set ylabel 'in the orbit plane, ahead [km]'"})
        EXPECT_TRUE(has(s, label)) << label;
    EXPECT_EQ(count(s, "set xlabel"), 3);
    EXPECT_EQ(count(s, "set ylabel"), 3);
    // The swing: the tether at regular instants and at the release, its ends, the port's
    // path, the payload's velocity and its path after.
    for (const char* entry : {"title 'tether every 10 s up to the release'", "title 'payload port end'",
                              "title 'other end'", "title 'path of the payload port'", "title 'centre of gravity'",
                              "title 'tether at the release, t = 62.70 s'",
                              "with vectors", "title 'Canister''s velocity relative to the centre of gravity: 1366 m/s'",
                              "title 'Canister''s path after the release (137 s)'", "title 'release point'"})
        EXPECT_TRUE(has(s, entry)) << entry;
    // The orbits: the docked whole's before, the parts' after, the Earth filled.
    for (const char* entry : {"title 'orbit of the docked whole (Veskar1 + Canister) before the release'",
                              "title 'orbit of Canister after the release'", "title 'orbit of Veskar1 after the release'",
                              "with filledcurves closed fs solid 0.5 fc rgb '#56B4E9' title 'Earth'"})
        EXPECT_TRUE(has(s, entry)) << entry;
    // Keys outside the plots, below each, all with the same room; square axes where
    // distances are drawn.
    EXPECT_EQ(count(s, "set key outside below"), 3);
    EXPECT_EQ(count(s, "set bmargin"), 1);
    EXPECT_EQ(count(s, "set size ratio -1"), 2);
    expectQuotedTexts(s);
}

TEST(PlotScript, ColoursAreOkabeIto)
{
    const auto plot = plotOf("Veskar/payload-release.scn");
    static const std::vector<std::string> palette{"#000000", "#E69F00", "#56B4E9", "#009E73",
                                                  "#F0E442", "#0072B2", "#D55E00", "#CC79A7"};
    const std::regex colour("rgb '(#[0-9A-Fa-f]{6})'");
    const std::string& s = plot->script;
    int seen = 0;
    std::istringstream lines(s);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("set grid", 0) == 0 || line.rfind("set border", 0) == 0 || line.rfind("set xzeroaxis", 0) == 0)
            continue;  // greys for the frame
        for (auto it = std::sregex_iterator(line.begin(), line.end(), colour); it != std::sregex_iterator(); ++it) {
            ++seen;
            EXPECT_NE(std::find(palette.begin(), palette.end(), (*it)[1].str()), palette.end()) << line;
        }
    }
    EXPECT_GT(seen, 10);
}

TEST(PlotScript, WithoutAReleaseTheDockedWholesOrbitAtTheStartAndTheEnd)
{
    const auto plot = plotOf("Veskar/payload-release.scn", 30.0);
    const std::string& s = plot->script;
    EXPECT_TRUE(has(s, "'No payload released; the run went to t = 30.0 s'")) << s;
    EXPECT_EQ(count(s, "\nplot "), 3);
    EXPECT_TRUE(has(s, "title 'tether every 5 s'")) << s;
    EXPECT_FALSE(has(s, "release point"));
    EXPECT_TRUE(has(s, "title 'orbit of the docked whole (Veskar1 + Canister) at the start'")) << s;
    EXPECT_TRUE(has(s, "title 'orbit of the docked whole (Veskar1 + Canister) at the end'")) << s;
    EXPECT_FALSE(has(s, "orbit of Canister"));  // never the orbit of a docked member's point
    expectQuotedTexts(s);
}

TEST(PlotScript, WithoutATetherEachVesselsAltitudeAndOrbit)
{
    const auto plot = plotOf("QRM/shade-burn.scn", -1.0, "");
    const std::string& s = plot->script;
    EXPECT_TRUE(has(s, "set multiplot title 'shade-burn.scn' . \"\\n\" . 'The run went to t = 60.0 s'"))
        << s;
    EXPECT_EQ(count(s, "\nplot "), 2);
    EXPECT_TRUE(has(s, "set title 'Altitude of each vessel'"));
    EXPECT_TRUE(has(s, "set ylabel 'altitude [km]'"));
    EXPECT_TRUE(has(s, "title 'Shade1'"));
    EXPECT_TRUE(has(s, "title 'orbit of Shade1 at the start'"));
    EXPECT_TRUE(has(s, "title 'orbit of Shade1 at the end'"));
    EXPECT_TRUE(has(s, "set xlabel 'towards Shade1 at the start [km]'")) << s;
    EXPECT_FALSE(has(s, "swing"));
    expectQuotedTexts(s);
}

TEST(PlotScript, QuotesAreDoubledAndControlCharactersShown)
{
    EXPECT_EQ(app::gnuplotQuoted("it's"), "'it''s'");
    EXPECT_EQ(app::gnuplotQuoted("a\nb\x1b"), "'a\\x0Ab\\x1B'");
    EXPECT_EQ(app::gnuplotQuoted("A'.system('touch marker').'"), "'A''.system(''touch marker'').'''");
}

TEST(PlotScript, DrawsTheSamplesItIsGivenAsTheyAre)
{
    // Hand-made samples (report_fixture.h): the altitudes drawn are the samples' own (the
    // shade's 123.456 km, whatever its position), each body's orbit named by its members.
    const testing_support::ScratchTree folder;
    const std::string s = app::plotScript(testing_support::fixtureSamples(), {"fixture.scn", "", 1.0}, folder.path(),
                                          folder.path() / "plot.png");
    EXPECT_EQ(count(s, "\nplot "), 2) << s;
    EXPECT_TRUE(has(s, "title 'Box, \"A\"'")) << s;
    EXPECT_TRUE(has(s, "title 'Sh\\x1Bade1'")) << s;
    for (const char* orbit : {"title 'orbit of the docked whole (Box, \"A\" + Sh\\x1Bade1) at the start'",
                              "title 'orbit of Box, \"A\" at the end'",
                              "title 'orbit of Sh\\x1Bade1 at the end'"})
        EXPECT_TRUE(has(s, orbit)) << orbit << "\n" << s;
    EXPECT_EQ(count(s, "title 'orbit of"), 3) << s;
    EXPECT_EQ(testing_support::readFile(folder.path() / "time.dat"), "0 400\n1 400\n\n\n0 123.456\n1 123.456\n");
    const std::string orbits = testing_support::readFile(folder.path() / "orbits.dat");
    EXPECT_EQ(orbits.substr(0, orbits.find('\n')), "6371 0");  // the Earth, its mean radius [km]
    expectQuotedTexts(s);
}
