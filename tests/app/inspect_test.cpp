// `veskar-sim inspect`: what the program shows of a class, in process and as a program.

#include <array>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "app/inspect_report.h"
#include "sim/core/host.h"
#include "tests/support/program.h"
#include "tests/support/test_tree.h"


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
    EXPECT_DOUBLE_EQ(j["clipRadius"].get<double>(), 91190.15254861524);
    EXPECT_EQ(j["visibilityLimit"], 0.05);
    // Size: the four half-lengths, 73.65 + 20001.05 + 20001.05 + 20036.37.
    EXPECT_NEAR(j["size"].get<double>(), 60112.12, 1e-9);

    // The build moved every position by -cg = +8976.524451384763 m along z (the centre of
    // gravity with the full tank, worked out in the mass properties test).
    constexpr double shift = 8976.524451384763;
    const double meshZ[] = {-100093.027 + shift, -40016.227 + shift, -80018.327 + shift, 0.0 + shift};
    for (int i = 0; i < 4; ++i) {
        const auto& offset = j["meshes"][i]["offset"];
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
    EXPECT_NE(text.output.find("emptyMass: 276446.47"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("qrm-catcher"), std::string::npos);

    const ProgramResult json = runProgram("inspect Veskar --json");
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(json.output)["className"], "Veskar");
}

TEST(Inspect, BadInputExitsNonZeroWithTheFileNamed)
{
    const ProgramResult unknown = runProgram("inspect NoSuchClass");
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_NE(unknown.output.find("Config/Vessels/NoSuchClass.cfg: no such file (nor "), std::string::npos)
        << unknown.output;
    EXPECT_NE(unknown.output.find("Config/NoSuchClass.cfg), so no configuration for vessel class 'NoSuchClass'"),
              std::string::npos)
        << unknown.output;
    const ProgramResult noArg = runProgram("inspect");
    EXPECT_NE(noArg.exitCode, 0);
    const ProgramResult badFlag = runProgram("inspect Veskar --frobnicate");
    EXPECT_NE(badFlag.exitCode, 0);
}

TEST(Inspect, DockedPortsNameTheirMate)
{
    sim::Host host(testing_support::buildTree());
    sim::VesselRecord& tether = host.createVessel("Tether", "Veskar");
    sim::VesselRecord& payload = host.createVessel("Can", "Payload");
    host.finishCreation();
    ASSERT_TRUE(host.dock(*tether.docks[4], *payload.docks[0]));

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
