// The text report rendered from a hand-made report (report_fixture.h): every line, the
// members of a docked whole together, an open orbit, the release, left-out events, and a
// name's escape byte shown.

#include <string>

#include <gtest/gtest.h>

#include "app/reports/report_text.h"
#include "tests/app/reports/report_fixture.h"

// The whole text is compared as one string, so every space of the layout counts: for example, the
// time column is right-aligned, with eight spaces before 5.00 but seven before 10.00.
TEST(ReportText, SaysEveryPartOfTheReportInItsOrder)
{
    // The expected figures are derived, not copied: the ESC byte in the name is printed as the
    // four characters \x1B, 0.001 rad times 180/π gives 0.0573 deg, and a period of 5544 s divided
    // by 60 gives 92.4 min. The open orbit's line has no period at all.
    const std::string expected = R"(Scenario Scenarios/Test/fixture.scn
  A fixture
  step 0.1 s, ran to t = 100.0 s

Warnings
  Meshes/a.msh:3: bad line (given 2 times)

Timeline
        5.00 s  action: click 1 (due at 4.95 s)
        5.00 s  command: Veskar Payload Release
        5.00 s  dialog opened: Release °
       10.00 s  dialog shows "Disarm"
       20.00 s  dock: Sh\x1Bade1 port 1 to Canister port 2
       30.00 s  undock: Sh\x1Bade1 port 1 from Canister port 2
       62.70 s  release: Veskar1 port 4 lets go of Canister, payload angle 0.001000 rad (0.0573 deg)
       62.70 s  debug line: ""
       70.00 s  dialog closed: Release °
  ... and 3 more actions (not listed)
  ... and 1200 more debug line changes (not listed)

Release at t = 62.70 s, payload angle 0.001000 rad (0.0573 deg): Veskar1 lets go of Canister
  speed of the docked whole's centre of gravity just before  7672.6 m/s
  speed of Canister just after                               8500.0 m/s (a gain of +827.4 m/s)
  orbit of the docked whole (Veskar1 + Canister) before:
    periapsis 400.0 km, apoapsis 400.0 km, eccentricity 0.00000, period 92.4 min
  orbit of Canister after:
    periapsis 390.0 km, apoapsis 9000.0 km, eccentricity 0.40000, period 183.3 min

Vessels at the end, t = 100.0 s
  Veskar1 (Veskar), 296000.0 kg, docked to Canister (port 4 to 0)
  Canister (Payload), 2000.0 kg, docked to Veskar1 (port 0 to 4)
    orbit of the docked whole (Veskar1 + Canister), 298000.0 kg:
      periapsis 400.0 km, apoapsis 400.0 km, eccentricity 0.00000, period 92.4 min
  Sh\x1Bade1 (QRM_Shade), 500.0 kg, free
    orbit: periapsis 300.0 km, apoapsis none (an open orbit), eccentricity 1.25000

Periapsis and apoapsis are altitudes above the Earth's mean radius (6371.0 km).
)";
    EXPECT_EQ(app::reportText(testing_support::fixtureReport()), expected);
}

// Without a release, the sentence "No payload was released." stands in its place, while the
// Warnings part and the title line are dropped outright.
TEST(ReportText, WithoutAReleaseWarningsOrTitleTheirPartsAreLeftOutOrSaid)
{
    app::RunReport r = testing_support::fixtureReport();
    r.release.reset();
    r.warnings.clear();
    r.title.clear();
    r.eventsLeftOut.clear();
    const std::string text = app::reportText(r);
    // rfind(prefix, 0) returns 0 only when the text starts with that prefix, so this proves that
    // the title line is gone and that Timeline follows the step line after one blank line.
    EXPECT_EQ(text.rfind("Scenario Scenarios/Test/fixture.scn\n  step 0.1 s, ran to t = 100.0 s\n\nTimeline\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("\n\nNo payload was released.\n\nVessels at the end"), std::string::npos) << text;
    // "more actions" must be gone as well, because eventsLeftOut was cleared.
    for (const char* absent : {"Warnings", "more actions", "Release at"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}
