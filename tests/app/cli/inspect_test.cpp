// `veskar-sim inspect`: what the program shows of a class, in process and as a program.

#include <array>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/cli/commands.h"
#include "app/reports/inspect_report.h"
#include "sim/core/host.h"
#include "tests/support/program.h"
#include "tests/support/test_tree.h"


// The JSON figures of class Veskar are checked against values worked out by hand from its
// configuration tables.
TEST(Inspect, JsonShowsWhatTheTablesGive)
{
    std::ostringstream out;
    ASSERT_EQ(app::runInspect(testing_support::buildTree(), {"Veskar", true}, out), 0);
    const auto j = nlohmann::json::parse(out.str());
    EXPECT_NEAR(j["emptyMass"].get<double>(), 276446.47, 1e-6);
    EXPECT_EQ(j["propellants"].size(), 1u);
    EXPECT_EQ(j["propellants"][0]["maxMass"], 20000.0);
    EXPECT_EQ(j["meshes"].size(), 4u);
    EXPECT_EQ(j["meshes"][3]["name"], "qrm-Veskar-massesA");
    EXPECT_EQ(j["meshes"][3]["visibilityMode"], 3);
    EXPECT_EQ(j["docks"].size(), 5u);
    EXPECT_EQ(j["docks"][4]["dir"], nlohmann::json::array({0.0, 0.0, -1.0}));
    EXPECT_EQ(j["docks"][4]["occupied"], false);
    EXPECT_EQ(j["beacons"].size(), 22u);
    EXPECT_EQ(j["beacons"][0]["shape"], 2);
    // The clip radius is the distance of the farthest point, port 4: -100093.027 +
    // 8976.524451384763 - 73.65 = -91190.1525486 along z.
    EXPECT_DOUBLE_EQ(j["clipRadius"].get<double>(), 91190.15254861524);
    // This limit sets the visual range checked in the lights test: size / 0.05.
    EXPECT_EQ(j["visibilityLimit"], 0.05);
    // Size: the four half-lengths, 73.65 + 20001.05 + 20001.05 + 20036.37.
    EXPECT_NEAR(j["size"].get<double>(), 60112.12, 1e-9);

    // The build moved every position by -cg = +8976.524451384763 m along z (the centre of
    // gravity with the full tank, worked out in the mass properties test).
    constexpr double shift = 8976.524451384763;
    // Each mesh offset is its configured z plus the same shift; mesh 3 was configured at 0, so it
    // ends at the shift itself.
    const double meshZ[] = {-100093.027 + shift, -40016.227 + shift, -80018.327 + shift, 0.0 + shift};
    for (int i = 0; i < 4; ++i) {
        const auto& offset = j["meshes"][i]["offset"];
        // The x and y offsets stay exactly 0, since the shift is along z only.
        EXPECT_EQ(offset[0], 0.0) << "mesh " << i;
        EXPECT_EQ(offset[1], 0.0) << "mesh " << i;
        EXPECT_NEAR(offset[2].get<double>(), meshZ[i], 1e-6) << "mesh " << i;
    }
    // Ports: segment centre (shifted) plus the port's fixed offset.
    const std::array<std::array<double, 3>, 5> dockPos{{
        {0, 0, 0 + shift - 20015.177},
        {4.05, -0.565, 0 + shift + 19996},
        {0, 0, -40016.227 + shift - 20001.05},
        {0, 0, -80018.327 + shift - 20001.05},
        {0, 0, -100093.027 + shift - 73.65},
    }};
    // Port 4 sits 73.65 m below the centre of the last segment, which is the point that sets the
    // clip radius above; port 1 is the only port off the axis.
    for (std::size_t i = 0; i < dockPos.size(); ++i) {
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(j["docks"][i]["pos"][k].get<double>(), dockPos[i][k], 1e-6) << "port " << i << " axis " << k;
    }
    // Moments divided by the mass at the build, M = 296446.47 kg. About z only the rods
    // count, 3.5 m off the axis: 12.25 * (20001.05 + 20001.05 + 20036.37) / M.
    EXPECT_NEAR(j["pmi"][2].get<double>(), 12.25 * 60038.47 / 296446.47, 1e-12);
    EXPECT_EQ(j["pmi"][0], j["pmi"][1]);  // the tether is symmetric about its axis

    // The generic cockpit's camera: at the centre of gravity, down the tether, turning
    // pi either way and pi/2 up and down (pi as 3.14159265358979).
    EXPECT_EQ(j["genericCockpit"], true);
    EXPECT_EQ(j["camera"]["offset"], nlohmann::json::array({0.0, 0.0, 0.0}));
    EXPECT_EQ(j["camera"]["direction"], nlohmann::json::array({0.0, 0.0, -1.0}));
    EXPECT_EQ(j["camera"]["rotationRange"]["left"], 3.14159265358979);
    EXPECT_EQ(j["camera"]["rotationRange"]["down"], 3.14159265358979 / 2);
}

TEST(Inspect, TextAndJsonFromTheProgram)
{
    const ProgramResult text = runProgram("inspect Veskar");
    EXPECT_EQ(text.exitCode, 0) << text.output;
    // 296446.47 kg is the empty 276446.47 kg plus the 20000 kg tank, the same M the moments were
    // divided by.
    EXPECT_NE(text.output.find("Mass                296446.47 kg: empty 276446.47 kg, propellant 20000 kg"),
              std::string::npos)
        << text.output;
    EXPECT_NE(text.output.find("qrm-catcher"), std::string::npos);

    const ProgramResult json = runProgram("inspect Veskar --json");
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(json.output)["className"], "Veskar");
}

TEST(Inspect, BadInputExitsNonZeroWithTheFileNamed)
{
    const ProgramResult unknown = runProgram("inspect NoSuchClass");
    EXPECT_NE(unknown.exitCode, 0);
    // The message must name both places looked for, Config/Vessels/<class>.cfg and then
    // Config/<class>.cfg, and the class.
    EXPECT_NE(unknown.output.find("Config/Vessels/NoSuchClass.cfg: no such file (nor "), std::string::npos)
        << unknown.output;
    EXPECT_NE(unknown.output.find("Config/NoSuchClass.cfg), so no configuration for vessel class 'NoSuchClass'"),
              std::string::npos)
        << unknown.output;
    const ProgramResult noArg = runProgram("inspect");
    // Here only a non-zero exit is required; the exact code 2 for usage mistakes is checked in the
    // command-line tests.
    EXPECT_NE(noArg.exitCode, 0);
    const ProgramResult badFlag = runProgram("inspect Veskar --frobnicate");
    EXPECT_NE(badFlag.exitCode, 0);
}

// Port 4 of the tether is docked to port 0 of a payload; both sides must name the other, and each
// free port must have no mate key at all.
TEST(Inspect, DockedPortsNameTheirMate)
{
    sim::Host host(testing_support::buildTree());
    sim::VesselRecord& tether = host.createVessel("Tether", "Veskar");
    sim::VesselRecord& payload = host.createVessel("Can", "Payload");
    host.finishCreation();
    ASSERT_TRUE(host.dock(*tether.docks[4], *payload.docks[0]));

    // describeVessel is called directly rather than through runInspect, as the docked state exists
    // only in this host.
    const auto docks = app::describeVessel(tether)["docks"];
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(docks[i]["occupied"], false) << "port " << i;
        EXPECT_FALSE(docks[i].contains("mate")) << "port " << i;
    }
    EXPECT_EQ(docks[4]["occupied"], true);
    EXPECT_EQ(docks[4]["mate"]["vessel"], "Can");
    EXPECT_EQ(docks[4]["mate"]["port"], 0);
    EXPECT_EQ(app::describeVessel(payload)["docks"][0]["mate"]["vessel"], "Tether");
}

TEST(Inspect, CodesComeWithTheirNamesAndEveryFigureWithItsUnit)
{
    std::ostringstream json;
    ASSERT_EQ(app::runInspect(testing_support::buildTree(), {"Veskar", true}, json), 0);
    const auto j = nlohmann::json::parse(json.str());
    // The numeric codes stay beside their names, so a reader of the JSON can use either.
    EXPECT_EQ(j["beacons"][0]["shape"], 2);  // the codes stay
    EXPECT_EQ(j["beacons"][0]["shapeName"], "star");
    EXPECT_EQ(j["meshes"][0]["visibilityMode"], 3);
    EXPECT_EQ(j["meshes"][0]["visibilityModeName"], "always");

    std::ostringstream shade;
    ASSERT_EQ(app::runInspect(testing_support::buildTree(), {"QRM_Shade", true}, shade), 0);
    const auto s = nlohmann::json::parse(shade.str());
    EXPECT_EQ(s["thrusterGroups"][0]["type"], 0);
    EXPECT_EQ(s["thrusterGroups"][0]["typeName"], "main");

    EXPECT_EQ(app::meshVisibilityName(MESHVIS_NEVER), "never");
    // Known mode bits are joined with '+'; a mode with no known bit falls back to its number (0x20
    // gives "32"), an unknown thruster type to "unnamed" and an unknown beacon shape to "unknown".
    EXPECT_EQ(app::meshVisibilityName(MESHVIS_EXTERNAL | MESHVIS_VC), "external+vc");
    EXPECT_EQ(app::meshVisibilityName(MESHVIS_ALWAYS | MESHVIS_VC), "always+vc");
    EXPECT_EQ(app::meshVisibilityName(0x20), "32");
    EXPECT_EQ(app::thrusterGroupTypeName(THGROUP_USER), "user");
    EXPECT_EQ(app::thrusterGroupTypeName(7), "unnamed");
    EXPECT_EQ(app::beaconShapeName(0), "compact");
    EXPECT_EQ(app::beaconShapeName(1), "diffuse");
    EXPECT_EQ(app::beaconShapeName(9), "unknown");

    std::ostringstream text;
    ASSERT_EQ(app::runInspect(testing_support::buildTree(), {"Veskar", false}, text), 0);
    const std::string t = text.str();
    // Each line is looked for whole in the text with figures as printed; the third moment, for
    // example, is 12.25 * 60038.47 / 296446.47 = 2.48095805459, and mesh 0 at -100093.027 +
    // 8976.524451384763 = -91116.5025486.
    for (const char* line : {"Principal moments   (857427705.471, 857427705.471, 2.48095805459) m\u00B2 (per kg of mass)",
                             "Size                60112.12 m (mean radius); clip radius 91190.1525486 m",
                             "  [0] qrm-catcher at (0, 0, -91116.5025486) m, shown always: in the external view and the cockpit (mode 3, always)",
                             "  [4] at (0, 0, -91190.1525486) m, approach (0, 0, -1), rotation reference (0, -1, 0): free",
                             "  [0] star (shape 2) at (0, 3.02, -91189.7725486) m, white (1, 1, 1), radius 0.7 m, falloff 0, steady, off now",
                             "  at (0, 0, 0) m, looking along (0, 0, -1), tilted 0\u00B0",
                             "  turns 180\u00B0 left, 180\u00B0 right, 90\u00B0 up, 90\u00B0 down"})
        EXPECT_NE(t.find(line), std::string::npos) << line << "\n" << t;

    std::ostringstream shadeText;
    ASSERT_EQ(app::runInspect(testing_support::buildTree(), {"QRM_Shade", false}, shadeText), 0);
    EXPECT_NE(shadeText.str().find("  [0] at (0, 0, -4.35) m, pushing along (0, 0, 1), 100000000 N at most, from tank 0, "
                                   "exhaust speed 6000 m/s in vacuum (0 m/s at 101400 Pa), throttle 0\n"
                                   "Thruster groups\n  [0] main (type 0): thrusters 0, throttle 0\n"),
              std::string::npos)
        << shadeText.str();
    // A class without beacons gets a single line saying it has no lights.
    EXPECT_NE(shadeText.str().find("\nLights: none\n"), std::string::npos) << shadeText.str();
}

TEST(Inspect, TheLightsAreExplainedByTryingThem)
{
    // A vessel just created has no visual, so its beacons are off: the tether switches them
    // on when the host gives it its visual, and the L key switches them.
    std::ostringstream json;
    ASSERT_EQ(app::runInspect(testing_support::buildTree(), {"Veskar", true}, json), 0);
    const auto j = nlohmann::json::parse(json.str());
    for (const auto& b : j["beacons"])
        EXPECT_EQ(b["active"], false);  // as the vessel has them, before the trial
    const auto& lights = j["lights"];
    EXPECT_EQ(lights["beacons"], 22);
    EXPECT_EQ(lights["shiningNow"], 0);
    EXPECT_EQ(lights["visual"], false);
    // The range is size / visibilityLimit, as in Visuals::visualRange: 60112.12 / 0.05 = 1202242.4
    // m, shown in the text below as 1202.2424 km.
    EXPECT_NEAR(lights["visualRange"].get<double>(), 60112.12 / 0.05, 1e-6);
    EXPECT_EQ(lights["shiningWithVisual"], 22);
    // The shining count after the first L press, then after the second.
    EXPECT_EQ(lights["shiningAfterLPresses"], nlohmann::json::array({0, 22}));

    std::ostringstream text;
    ASSERT_EQ(app::runInspect(testing_support::buildTree(), {"Veskar", false}, text), 0);
    EXPECT_NE(text.str().find("Lights: 22 beacons (positions in the vessel frame)\n"
                              "  shining now: none, as the vessel has no visual yet.\n"
                              "  The host gives it a visual when the camera comes within 1202.2424 km;\n"
                              "  with it all 22 shine. The L key then switches them: after one press none shine, "
                              "after a second all 22.\n"),
              std::string::npos)
        << text.str();
}
