// What an event is to the program and how it is said (event_text.h): a line for each kind,
// the release by its rule (a tether's payload port), its angle from the event's own motion.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared/event_text.h"
#include "app/shared/payload_angle.h"
#include "tests/app/reports/report_fixture.h"

using testing_support::undock;

// Each case pairs an event's detail with the kind name the program uses for it and the line it
// says; every event is made at t = 1.0.
TEST(EventText, EachKindInOneLine)
{
    struct Case {
        sim::HostEvent::Detail detail;
        const char* kind;
        std::string line;
    };
    // Texts keep their words but not their raw bytes: a lone \xB0 comes out as the UTF-8 degree
    // sign, the control bytes ESC and BEL are written as \x1B and \x07, and a 300-character debug
    // line is cut to 200 characters followed by "...".
    const std::vector<Case> cases = {
        {sim::ActionEvent{"click 1", 1.0}, "action", "action: click 1"},
        {sim::CommandEvent{"Veskar Payload Release"}, "command", "command: Veskar Payload Release"},
        {sim::DialogOpenEvent{"Angle \xB0"}, "dialog-open", "dialog opened: Angle \u00B0"},
        {sim::DialogCloseEvent{"Angle"}, "dialog-close", "dialog closed: Angle"},
        {sim::ControlTextEvent{"12.5\xB0"}, "control-text", "dialog shows \"12.5\u00B0\""},
        {sim::DockEvent{{"A\x1b[2J", 1, "B", 0}}, "dock", "dock: A\\x1B[2J port 1 to B port 0"},
        {undock("A", "Box", 1, "B", 0), "undock", "undock: A port 1 from B port 0"},
        {sim::DebugEvent{"bell\a"}, "debug", "debug line: \"bell\\x07\""},
        {sim::DebugEvent{std::string(300, 'x')}, "debug", "debug line: \"" + std::string(200, 'x') + "...\""},
    };
    for (const Case& c : cases) {
        const app::ReportedEvent e = app::reported({1.0, c.detail});
        EXPECT_EQ(app::kindName(e), std::string(c.kind)) << c.line;
        EXPECT_EQ(app::describeEvent(e), c.line);
        // None of these kinds carries a release angle; only an undock that qualifies as a release
        // does, as the next test shows.
        EXPECT_FALSE(e.releaseAngle) << c.line;
    }
}

// Only the class "Veskar" at port 4 makes a release: port 3, another class, or the lower-case
// "veskar" all give an ordinary undock, so the class match is case-sensitive.
TEST(EventText, AReleaseIsATethersUndockingAtItsPayloadPort)
{
    struct Case {
        const char* vesselClass;
        int port;
        bool release;
    };
    const Case cases[] = {{"Veskar", 4, true}, {"Veskar", 3, false}, {"Payload", 4, false}, {"veskar", 4, false}};
    for (const Case& c : cases) {
        sim::UndockEvent u = undock("T", c.vesselClass, c.port, "P", 0);
        u.vesselPosGlobal = {6771e3, 0, 0};
        u.vesselVelGlobal = {0, 7672.6, 0};
        u.cgPosGlobal = {6771e3, 0, 0};
        // The port sits 30 km out along x and 30 km along z from the centre of gravity, so it
        // leans atan(30/30) = 45 degrees off the local vertical, out of the plane of the y
        // velocity.
        u.portPosGlobal = {6771e3 + 30e3, 0, 30e3};  // 45 degrees from the local vertical, across the orbit plane
        const app::ReportedEvent e = app::reported({2.0, u});
        const std::string what = std::string(c.vesselClass) + " port " + std::to_string(c.port);
        ASSERT_EQ(e.releaseAngle.has_value(), c.release) << what;
        EXPECT_EQ(app::kindName(e), std::string(c.release ? "release" : "undock")) << what;
        if (!c.release)
            continue;
        // Exact equality: the reported angle must equal, bit for bit, what payloadAngle gives for
        // the event's own four vectors.
        EXPECT_EQ(*e.releaseAngle, app::payloadAngle(u.vesselPosGlobal, u.vesselVelGlobal, u.portPosGlobal, u.cgPosGlobal));
        EXPECT_NEAR(*e.releaseAngle, M_PI / 4, 1e-12);  // positive: not ahead along the velocity
        // 0.785398 is π/4 to six places, and 45.0000 deg is the same angle in degrees to four
        // places.
        EXPECT_EQ(app::describeEvent(e), "release: T port 4 lets go of P, payload angle 0.785398 rad (45.0000 deg)");
    }
}
