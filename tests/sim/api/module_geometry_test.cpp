// What a module declares through the host is checked as the configuration is: a call
// whose geometry or masses the host cannot build with is refused, changes nothing, and
// stops the host at its next look with an error naming the vessel, the call and the
// value. A state that stops being finite in a step stops the run, naming the vessel and
// the time.

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "sim/core/host.h"
#include "sim/core/run_errors.h"
#include "tests/support/test_tree.h"

namespace {

// In the expected messages a NaN prints as "nan" and an infinity as "inf".
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A module linked into the test whose class caps are a sound payload (1000 kg, one good
// port) and then whatever the case under test calls.
std::function<void(VESSEL&)> g_extraCaps;

// clbkSetClassCaps first declares a sound payload: 1000 kg, unit PMI and one dock along +z. It
// then runs the case's calls, so only those calls can be refused. That first dock is why dock
// counts below start at 1.
class CallingVessel final : public VESSEL2 {
public:
    using VESSEL2::VESSEL2;
    void clbkSetClassCaps(FILEHANDLE) override
    {
        SetEmptyMass(1000.0);
        SetPMI({1.0, 1.0, 1.0});
        CreateDock({0, 0, 1}, {0, 0, 1}, {0, 1, 0});
        // g_extraCaps is global, so each user clears it after creating a vessel. Otherwise the
        // next vessel created would repeat the case's calls.
        if (g_extraCaps)
            g_extraCaps(*this);
    }
};

VESSEL* callingInit(OBJHANDLE h, int flightModel)
{
    return new CallingVessel(h, flightModel);
}
void callingExit(VESSEL* v)
{
    // The cast back to CallingVessel matches the type callingInit created.
    delete static_cast<CallingVessel*>(v);
}
const sim::Host::EntryPoints kCallingModule{&callingInit, &callingExit};

struct CallCase {
    const char* name;
    std::function<void(VESSEL&)> call;
    // This text is matched as a substring, after the vessel prefix that every message shares.
    const char* inMessage;  // the call and the value as the error names them
};

// Each call gets a fresh host in a scratch tree, and createVessel is expected to throw
// ModuleCallError. If it does not throw, a failure is recorded and "" is returned, so the caller's
// substring checks fail as well.
std::string refusalOf(const std::function<void(VESSEL&)>& call)
{
    testing_support::ScratchTree tree;
    sim::Host host(tree.path());
    g_extraCaps = call;
    try {
        host.createVessel("Probe1", "Probe", kCallingModule);
    } catch (const sim::ModuleCallError& e) {
        g_extraCaps = nullptr;
        // A refused call must leave no half-built vessel behind.
        EXPECT_EQ(host.vesselCount(), 0u) << "a class that cannot be built is not created";
        return e.what();
    }
    g_extraCaps = nullptr;
    ADD_FAILURE() << "the call was accepted";
    return "";
}

}  // namespace

TEST(ModuleGeometry, CallsThatCannotBeBuiltAreRefusedNamingVesselCallAndValue)
{
    // Every message names t = 0 s because class caps run at creation, before any step. In the
    // parallel case, (0, 0, -1) and (0, 0, 3) differ only in sign and length, which still counts
    // as parallel. A position of 5e10 is beyond the 1e10 m bound.
    const CallCase cases[] = {
        {"zero port direction", [](VESSEL& v) { v.CreateDock({0, 0, -1}, {0, 0, 0}, {0, 1, 0}); },
         "CreateDock at t = 0 s was refused: the approach direction (0, 0, 0) is zero"},
        {"NaN port reference", [](VESSEL& v) { v.CreateDock({0, 0, -1}, {0, 0, -1}, {kNaN, 1, 0}); },
         "CreateDock at t = 0 s was refused: the rotation reference (nan, 1, 0) is not finite"},
        {"parallel port axes", [](VESSEL& v) { v.CreateDock({0, 0, -1}, {0, 0, -1}, {0, 0, 3}); },
         "CreateDock at t = 0 s was refused: the approach direction (0, 0, -1) and the rotation reference (0, 0, 3) "
         "are parallel"},
        {"absurd port position", [](VESSEL& v) { v.CreateDock({0, 5e10, 0}, {0, 0, 1}, {0, 1, 0}); },
         "CreateDock at t = 0 s was refused: the position (0, 5e+10, 0) is beyond 1e+10 m"},
        {"negative empty mass", [](VESSEL& v) { v.SetEmptyMass(-1.0); },
         "SetEmptyMass at t = 0 s was refused: the empty mass must be above 0 kg, not -1"},
        {"infinite empty mass", [](VESSEL& v) { v.SetEmptyMass(kInf); },
         "SetEmptyMass at t = 0 s was refused: the empty mass must be a finite number, not inf"},
        {"no empty mass", [](VESSEL& v) { v.SetEmptyMass(0.0); },
         "SetEmptyMass at t = 0 s was refused: the empty mass must be above 0 kg, not 0"},
        {"moments of no body", [](VESSEL& v) { v.SetPMI({1, 1, 5}); },
         "SetPMI at t = 0 s was refused: the PMI (1, 1, 5) is no rigid body's"},
        {"NaN moment", [](VESSEL& v) { v.SetPMI({1, kNaN, 1}); },
         "SetPMI at t = 0 s was refused: the PMI needs three finite numbers, not (1, nan, 1)"},
        {"negative size", [](VESSEL& v) { v.SetSize(-2.0); }, "SetSize at t = 0 s was refused: the size must be at least 0 m"},
        {"NaN shift", [](VESSEL& v) { v.ShiftCG({kNaN, 0, 0}); }, "ShiftCG at t = 0 s was refused: the shift (nan, 0, 0)"},
        {"absurd camera offset", [](VESSEL& v) { v.SetCameraOffset({0, 0, -1e11}); },
         "SetCameraOffset at t = 0 s was refused: the offset (0, 0, -1e+11) is beyond 1e+10 m"},
        {"zero camera direction", [](VESSEL& v) { v.SetCameraDefaultDirection({0, 0, 0}); },
         "SetCameraDefaultDirection at t = 0 s was refused: the direction (0, 0, 0) is zero"},
        {"zero thruster direction",
         [](VESSEL& v) { v.CreateThruster({0, 0, -1}, {0, 0, 0}, 100.0, v.CreatePropellantResource(10.0), 3000.0); },
         "CreateThruster at t = 0 s was refused: the direction (0, 0, 0) is zero"},
        {"NaN thrust", [](VESSEL& v) { v.CreateThruster({0, 0, -1}, {0, 0, 1}, kNaN); },
         "CreateThruster at t = 0 s was refused: the maximum thrust must be a finite number, not nan"},
        {"negative tank", [](VESSEL& v) { v.CreatePropellantResource(-10.0); },
         "CreatePropellantResource at t = 0 s was refused: the capacity must be at least 0 kg, not -10"},
        {"mesh beyond the bound", [](VESSEL& v) { const VECTOR3 far{2e10, 0, 0}; v.AddMesh("m", &far); },
         "AddMesh at t = 0 s was refused: the offset (2e+10, 0, 0) is beyond 1e+10 m"},
        {"light with an infinite position",
         [](VESSEL& v) {
             // These are static so the pointers held in the spec refer to storage that outlives
             // this lambda call.
             static VECTOR3 pos{0, -kInf, 0}, col{1, 1, 1};
             static BEACONLIGHTSPEC light{0, &pos, &col, 1.0, 0.5, 0.0, 0.0, 0.0, true};
             v.AddBeacon(&light);
         },
         "AddBeacon at t = 0 s was refused: the light's position (0, -inf, 0) is not finite"},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = refusalOf(c.call);
        // Every refusal starts with the vessel name and class, followed by the words that lead
        // into the call's name.
        EXPECT_NE(message.find("vessel 'Probe1' (class 'Probe'): its module's call "), std::string::npos) << message;
        EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
    }
}

TEST(ModuleGeometry, SoundCallsAtTheBoundsAreKept)
{
    testing_support::ScratchTree tree;
    sim::Host host(tree.path());
    g_extraCaps = [](VESSEL& v) {
        // A component of exactly 1e10 is kept, so the bound itself is allowed; only values beyond
        // it are refused.
        v.CreateDock({1e10, 0, -1e10}, {0, 0, -1}, {0, 1, 0});  // as far out as the bound allows
        // The reference (1, 1e-8, 0) is about 1e-8 rad from the direction (1, 0, 0), which is
        // close but not parallel.
        v.CreateDock({0, 0, 0}, {1, 0, 0}, {1, 1e-8, 0});           // 1e-8 rad apart
        v.SetEmptyMass(1e12);
        v.CreatePropellantResource(0.0);
        // For (1, 1, 2), 1 + 1 equals 2, the limiting flat case, and it is accepted. (1, 1, 5)
        // breaks that sum and is refused above.
        v.SetPMI({1, 1, 2});  // a flat body
    };
    sim::VesselRecord& probe = host.createVessel("Probe1", "Probe", kCallingModule);
    g_extraCaps = nullptr;
    // Three docks: the base dock plus the two added here.
    EXPECT_EQ(probe.docks.size(), 3u);
    EXPECT_EQ(probe.emptyMass(), 1e12);
    EXPECT_EQ(probe.pmi().z, 2.0);
    EXPECT_NO_THROW(host.step(0.1));
}

TEST(ModuleGeometry, ARefusedCallChangesNothingAndStopsTheNextStep)
{
    testing_support::ScratchTree tree;
    sim::Host host(tree.path());
    sim::VesselRecord& probe = host.createVessel("Probe1", "Probe", kCallingModule);
    // A position and velocity are given so that a step would visibly move the vessel.
    probe.changeState().posGlobal = {7.0e6, 0, 0};
    probe.changeState().velGlobal = {0, 7.5e3, 0};
    host.step(0.1);

    // As a module's pre-step would, between two steps.
    VESSEL& v = *probe.iface;
    // These three calls are each refused. Only CreateDock returns something to check, a null
    // handle; the record keeps one dock, 1000 kg and a PMI x of 1.
    EXPECT_EQ(v.CreateDock({0, 0, -1}, {0, 0, 0}, {0, 1, 0}), nullptr);  // no port made
    v.SetEmptyMass(kNaN);
    v.SetPMI({-1, 1, 1});
    EXPECT_EQ(probe.docks.size(), 1u);
    EXPECT_EQ(probe.emptyMass(), 1000.0);
    EXPECT_EQ(probe.pmi().x, 1.0);

    const VECTOR3 before = probe.state().posGlobal;
    try {
        // The step throws before advancing, naming the first refusal at t = 0.1 s, the time it was
        // made. Position and sim time stay as they were.
        host.step(0.1);
        ADD_FAILURE() << "the step ran";
    } catch (const sim::ModuleCallError& e) {
        // The first refusal is the one named: it is the one to mend first.
        EXPECT_NE(std::string(e.what()).find("vessel 'Probe1' (class 'Probe'): its module's call CreateDock at t = 0.1 s"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(probe.state().posGlobal.x, before.x) << "nothing moved";
    EXPECT_EQ(host.simTime(), 0.1);
}

TEST(ModuleGeometry, AStateThatStopsBeingFiniteStopsTheStepNamingVesselAndTime)
{
    // Each case makes one part of the state non-finite; part is the text the message must contain
    // for that part.
    struct Case {
        const char* name;
        std::function<void(sim::KinematicState&)> spoil;
        const char* part;
    } cases[] = {
        {"position", [](sim::KinematicState& s) { s.posGlobal.y = kNaN; }, "position [m] ("},
        {"velocity", [](sim::KinematicState& s) { s.velGlobal.z = kInf; }, "velocity [m/s]"},
        {"attitude", [](sim::KinematicState& s) { s.rotBodyToGlobal(1, 2) = kNaN; }, "attitude"},
        {"angular velocity", [](sim::KinematicState& s) { s.omegaBody.x = -kInf; }, "angular velocity [rad/s]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tree and host per case keep one spoiled state from reaching the next case.
        testing_support::ScratchTree tree;
        sim::Host host(tree.path());
        sim::VesselRecord& probe = host.createVessel("Probe1", "Probe", kCallingModule);
        probe.changeState().posGlobal = {7.0e6, 0, 0};
        probe.changeState().velGlobal = {0, 7.5e3, 0};
        // One good step to t = 0.5 s, then the state is spoiled. The next step must throw naming
        // 0.5 s and leave the time at 0.5.
        host.step(0.5);
        c.spoil(probe.changeState());
        try {
            host.step(0.5);
            ADD_FAILURE() << "the step ran";
        } catch (const sim::NonFiniteStateError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("vessel 'Probe1' (class 'Probe'): its state is not finite at t = 0.5 s"),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find(c.part), std::string::npos) << message;
        }
        EXPECT_EQ(host.simTime(), 0.5) << "the step did not run";
    }
}
