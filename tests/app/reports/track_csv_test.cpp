// The CSV of tracks rendered from hand-made samples (report_fixture.h): a row per sample
// with the vessel's own state and altitude as given, its ports, and the orbit of the body
// it moves with (a docked whole, then the vessel alone on an open orbit); fields quoted by
// RFC 4180.

#include <string>

#include <gtest/gtest.h>

#include "app/reports/track_output.h"
#include "tests/app/reports/report_fixture.h"
#include "tests/support/test_tree.h"

TEST(TrackCsv, ARowPerSampleWithTheOrbitOfItsBody)
{
    const testing_support::ScratchTree folder;
    const auto file = folder.path() / "tracks.csv";
    const app::RunSamples samples = testing_support::fixtureSamples();
    {
        app::TrackCsv csv(file);
        for (std::size_t k = 0; k < samples.names.size(); ++k) {
            for (const app::TrackSample& s : samples.tracks[k])
                csv.add(samples.names[k], s);
        }
        csv.commit();
    }
    const std::string expected =
        "vessel,time [s],x [m],y [m],z [m],vx [m/s],vy [m/s],vz [m/s],mass [kg],altitude [m],docked to,orbit of,"
        "orbiting mass [kg],periapsis altitude [m],apoapsis altitude [m],eccentricity [-],period [s]\n"
        "\"Box, \"\"A\"\"\",0,6771000,0,0,0,7672.6,0,1000,400000,Sh\x1b" "ade1 (port 0 to 1),"
        "\"docked whole (Box, \"\"A\"\" + Sh\x1b" "ade1)\",1500,400000,400000,0,5544\n"
        "\"Box, \"\"A\"\"\",1,6771000,0,0,0,7672.6,0,1000,400000,,\"Box, \"\"A\"\"\",1000,400000,400000,0,5544\n"
        "Sh\x1b" "ade1,0,1,0,0,0,7672.6,0,500,123456,\"Box, \"\"A\"\" (port 1 to 0)\","
        "\"docked whole (Box, \"\"A\"\" + Sh\x1b" "ade1)\",1500,400000,400000,0,5544\n"
        "Sh\x1b" "ade1,1,1,0,0,0,7672.6,0,500,123456,,Sh\x1b" "ade1,500,300000,,1.25,\n";
    EXPECT_EQ(testing_support::readFile(file), expected);
}

TEST(TrackCsv, AStateThatIsNotFiniteIsRefusedNamingTheVessel)
{
    const testing_support::ScratchTree folder;
    app::TrackSample s = testing_support::fixtureSamples().tracks[1][1];
    s.body.orbit.eccentricity = std::numeric_limits<double>::quiet_NaN();
    app::TrackCsv csv(folder.path() / "tracks.csv");
    try {
        csv.add("Shade1", s);
        ADD_FAILURE() << "the row was written";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot write the state of vessel Shade1 at t = 1 s: it is not finite"),
                  std::string::npos)
            << e.what();
    }
}
