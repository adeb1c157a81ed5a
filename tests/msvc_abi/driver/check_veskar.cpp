// The tether vessel module: each callback it overrides, called through its vtable slot, and
// its effect on the fake host; the host's defaults behind the other slots; the payload
// members it exports, called as GCC's 32-bit thiscall members with `this` the object.

#include "checks.h"
#include "modules.h"
#include "payload_geometry.h"
#include "slots.h"
#include "veskar_figures.h"

namespace veskar {

// Adds up the mass figures from the shared tables. The empty mass is every axis mass plus, for
// segments 1 to 3, a mass equal to the segment's half-length; segment 0 adds nothing here. The
// centre of gravity counts the full tank as well, so the moments below are about the built
// vessel's centre of gravity.
MassFigures massFigures()
{
    MassFigures m{};
    double moment = 0;
    for (const AxisMass& a : kAxisMasses)
        m.empty += a.mass, moment += a.mass * a.z;
    for (int i = 1; i < 4; ++i)
        m.empty += kSegments[i].halfLength, moment += kSegments[i].halfLength * kSegments[i].z;
    // The tank's mass sits at segment 3's z. With empty mass M, first moment S and propellant P,
    // cg = (S + P z3) / (M + P). The mesh, dock and beacon positions checked later are all
    // measured in this frame.
    m.cg = (moment + kPropellant * kSegments[3].z) / (m.empty + kPropellant);
    // About the centre of gravity: points m z'^2; a segment's rods L z'^2 for their
    // midpoints, L r^2 / 2 for the two rods off the axis across x (or y), and a thin rod's
    // own (2L)^2 / 12 per kg; about z only r^2 per kg.
    for (const AxisMass& a : kAxisMasses)
        m.pmiXY += a.mass * (a.z - m.cg) * (a.z - m.cg);
    for (int i = 1; i < 4; ++i) {
        const double L = kSegments[i].halfLength, z = kSegments[i].z - m.cg;
        // The last term is the rod's own moment: a thin rod of length 2L and mass L gives L (2L)^2
        // / 12 = L^3 / 3.
        m.pmiXY += L * z * z + L * kRodOffset * kRodOffset / 2 + L * L * L / 3;
        // Points on the axis have no moment about z, so only the off-axis rods add to pmiZ.
        m.pmiZ += L * kRodOffset * kRodOffset;
    }
    return m;
}

namespace {

// Only this variable's address is used: it is handed to slot 0 as the FILEHANDLE argument.
char fileToken;

// Docking ports: segment, offset from its centre, approach direction, rotation reference.
struct DockRow {
    int segment;
    VECTOR3 offset, dir, rot;
};
const DockRow kDocks[5] = {
    {3, {{0, 0, -20015.177}}, {{0, 1, 0}}, {{1, 0, 0}}},
    {3, {{4.05, -0.565, 19996}}, {{1, 0, 0}}, {{0, 1, 0}}},
    {1, {{0, 0, -20001.05}}, {{0, -1, 0}}, {{-1, 0, 0}}},
    {2, {{0, 0, -20001.05}}, {{0, -1, 0}}, {{-1, 0, 0}}},
    {0, {{0, 0, -73.65}}, {{0, 0, -1}}, {{0, -1, 0}}},
};


// Needs exactly 22 stored records and 22 AddBeacon calls since `since`. The loop stops at the
// first bad record, so the colour and blink tallies cover every record only when `records` holds;
// this is why the second check also requires `records`. The `why` text is printed only when a
// check fails.
void checkBeaconRecords(const fake::Vessel& v, const MassFigures& m, int since)
{
    bool records = v.beacons == 22 && calls::count(Op::AddBeacon, since) == 22;
    int blinking = 0, red = 0, green = 0;
    for (int i = 0; records && i < v.beacons; ++i) {
        const BEACONLIGHTSPEC& b = *v.beacon[i];
        // A duration of 0 marks a steady light and 0.25 a blinking one; any other duration fails
        // the record.
        records = b.shape == 2 && b.pos && b.col && b.size == 0.7 && b.falloff == 0 && b.period == 0 && b.tofs == 0 &&
                  !b.active && (b.duration == 0 || b.duration == 0.25);
        blinking += b.duration == 0.25;
        red += isColour(b.col, 1, 0, 0);
        green += isColour(b.col, 0, 1, 0);
    }
    chk::that("22 beacon records: shape 2, size 0.7, no falloff, no period, off", records);
    rt::Text why;
    why << blinking << " blinking, " << red << " red, " << green << " green";
    chk::that("16 beacons blink 0.25 s, 2 are red, 2 green", records && blinking == 16 && red == 2 && green == 2, why);
    // Segment 0's red light and segment 3's last one, at their centres plus their offsets.
    const bool placed = records && isColour(v.beacon[2]->col, 1, 0, 0) &&
                        chk::close(*v.beacon[2]->pos, centre(0, m) + vec(-3.02, 0, -73.27), 1e-6) &&
                        chk::close(*v.beacon[21]->pos, centre(3, m) + vec(0.91, -1.89, -19993.87), 1e-6);
    // Depends on beacon order: index 2 must be segment 0's red light and index 21 must be segment
    // 3's last light.
    chk::that("beacon positions: segment centres (centre-of-gravity frame) plus their offsets", placed);
}

// Calls slot 0 once and then looks up each host call by op and occurrence since the mark, so the
// order between different ops is not checked. The docks the module creates are read back from v.
void checkClassCaps(void* object, fake::Vessel& v, const MassFigures& m)
{
    const int since = calls::mark();
    slots::call<void, FILEHANDLE>(object, 0, &fileToken);
    chk::that("slot 0 is the module's clbkSetClassCaps (the host's default not reached)", modules::noDefaultSince(since));

    // calls::get returns an all-zero Call when there is no such call. A missing call therefore
    // fails on the count and value tests instead of reading outside the log.
    const Call& prop = calls::get(Op::CreatePropellantResource, 0, since);
    const Call& dflt = calls::get(Op::SetDefaultPropellantResource, 0, since);
    chk::that("one propellant resource of 20000 kg, created full (-1), efficiency 1, made the default",
              calls::count(Op::CreatePropellantResource, since) == 1 && prop.d[0] == 20000 && prop.d[1] == -1 &&
                  prop.d[2] == 1 && calls::count(Op::SetDefaultPropellantResource, since) == 1 && dflt.p[0] == prop.p[0]);

    // `offsets` starts as `meshes`, so a wrong mesh count fails both checks. The loop stops at the
    // first wrong mesh.
    bool meshes = calls::count(Op::AddMesh, since) == 4 && calls::count(Op::SetMeshVisibilityMode, since) == 4;
    bool offsets = meshes;
    for (int i = 0; meshes && i < 4; ++i) {
        const Call& add = calls::get(Op::AddMesh, i, since);
        const Call& mode = calls::get(Op::SetMeshVisibilityMode, i, since);
        // The i-th AddMesh must name segment i's mesh and record index i, and the matching
        // SetMeshVisibilityMode must use that index with mode 3.
        meshes = rt::same(add.text, kSegments[i].mesh) && add.n[0] == i && mode.n[0] == i && mode.n[1] == 3;
        // The offset is compared only when add.n[1] is nonzero.
        offsets = offsets && add.n[1] && chk::close(vec(add.d[0], add.d[1], add.d[2]), centre(i, m), 1e-6);
    }
    chk::that("four meshes catcher, cable, cable, end masses, each made visible with mode 3", meshes);
    chk::that("mesh offsets: segment centres about the centre of gravity (propellant counted)", offsets);

    chk::nearRelative("empty mass: the fifteen lumped masses", calls::get(Op::SetEmptyMass, 0, since).d[0], m.empty, 1e-12);
    // The module hands the host mass-normalised moments, as the host takes them: the sums
    // divided by the mass at the build (lumped masses and the full tank).
    const Call& pmi = calls::get(Op::SetPMI, 0, since);
    // For example, the moment sums divided by (m.empty + 20000 kg of propellant) give the expected
    // values.
    const double buildMass = m.empty + kPropellant;
    // The tolerance is 1e-9 of the expected x and y value, so it scales with the result.
    chk::near("principal moments about the centre of gravity, per kg of the build mass (m^2)",
              vec(pmi.d[0], pmi.d[1], pmi.d[2]), vec(m.pmiXY, m.pmiXY, m.pmiZ) * (1 / buildMass),
              1e-9 * m.pmiXY / buildMass);
    chk::near("size: the four half-lengths", calls::get(Op::SetSize, 0, since).d[0],
              73.65 + 20001.05 + 20001.05 + 20036.37, 1e-9);
    chk::near("clip radius: origin to the catcher's outer end", calls::get(Op::SetClipRadius, 0, since).d[0],
              rt::abs(kSegments[0].z - m.cg) + 73.65, 1e-6);
    const Call& vis = calls::get(Op::SetVisibilityLimit, 0, since);
    chk::that("visibility limit 0.05, spot limit -1", calls::count(Op::SetVisibilityLimit, since) == 1 && vis.d[0] == 0.05 &&
                                                           vis.d[1] == -1);
    // Logs a failure if the module shifts the centre of gravity.
    chk::equal("no ShiftCG (the build works in the centre-of-gravity frame)", calls::count(Op::ShiftCG, since), 0);

    chk::equal("five docking ports", calls::count(Op::CreateDock, since), 5);
    // The loop stops at v.docks, so it never reads ports that were not created. A short count has
    // already failed the check above.
    for (int d = 0; d < 5 && d < v.docks; ++d) {
        const DockRow& row = kDocks[d];
        rt::Text what;
        what << "dock " << d << ": segment " << row.segment << " centre plus its offset, direction, rotation";
        // Direction and rotation must match exactly (tolerance 0); only the position is allowed
        // rounding.
        chk::that(what.str(), chk::close(v.dock[d].pos, centre(row.segment, m) + row.offset, 1e-6) &&
                                  chk::close(v.dock[d].dir, row.dir, 0) && chk::close(v.dock[d].rot, row.rot, 0));
    }
    checkBeaconRecords(v, m, since);
}

// Needs exactly one SetCameraRotationRange since `since`. The values are compared exactly against
// kPiAsWritten and its half, so the module must use the same constant.
bool rangeIsPi(int since)
{
    const Call& r = calls::get(Op::SetCameraRotationRange, 0, since);
    return calls::count(Op::SetCameraRotationRange, since) == 1 && r.d[0] == kPiAsWritten && r.d[1] == kPiAsWritten &&
           r.d[2] == kPiAsWritten / 2 && r.d[3] == kPiAsWritten / 2;
}

// Checks slot 21 and then slot 25 for each station. Each call gets its own mark, so every check
// sees only the host calls of that one callback.
void checkCockpits(void* object, fake::Vessel& v, const MassFigures& m)
{
    int since = calls::mark();
    bool result = slots::call<bool>(object, 21);
    const Call& offset = calls::get(Op::SetCameraOffset, 0, since);
    const Call& dir = calls::get(Op::SetCameraDefaultDirection, 0, since);
    chk::that("slot 21 (generic cockpit): true, camera at the origin looking along -z, range pi, pi, pi/2, pi/2",
              result && modules::noDefaultSince(since) && calls::count(Op::SetCameraOffset, since) == 1 &&
                  chk::close(vec(offset.d[0], offset.d[1], offset.d[2]), vec(0, 0, 0), 0) &&
                  calls::count(Op::SetCameraDefaultDirection, since) == 1 &&
                  chk::close(vec(dir.d[0], dir.d[1], dir.d[2]), vec(0, 0, -1), 0) && rangeIsPi(since));

    struct Station {
        const char* what;
        int id;
        int links[4];
        VECTOR3 offset;  // from the catcher's centre
    };
    // links holds the four VCSetNeighbours arguments, where -1 means no neighbour. Station 0 links
    // only its last entry to 1, and station 1 links only its third entry to 0.
    static const Station stations[] = {
        {"slot 25, station 0: true, links down to 1, camera below the catcher facing the payload port, tilt pi",
         0, {-1, -1, -1, 1}, {{0, -18.273, -27.225}}},
        {"slot 25, station 1: true, links up to 0, camera above the catcher facing the payload port, tilt pi",
         1, {-1, -1, 0, -1}, {{0, 18.012, -27.219}}},
    };
    for (const Station& s : stations) {
        since = calls::mark();
        result = slots::call<bool, int>(object, 25, s.id);
        const VECTOR3 camera = centre(0, m) + s.offset;
        // Reads the payload port's position from v.dock. That entry is filled by slot 0, so
        // checkClassCaps must run before this check.
        const VECTOR3 look = unitVec(v.dock[payload::kPort].pos - camera);
        const Call& links = calls::get(Op::VCSetNeighbours, 0, since);
        const Call& cam = calls::get(Op::SetCameraOffset, 0, since);
        const Call& tilted = calls::get(Op::SetCameraDefaultDirectionTilt, 0, since);
        chk::that(s.what, result && modules::noDefaultSince(since) && links.n[0] == s.links[0] &&
                              links.n[1] == s.links[1] && links.n[2] == s.links[2] && links.n[3] == s.links[3] &&
                              chk::close(vec(cam.d[0], cam.d[1], cam.d[2]), camera, 1e-6) &&
                              chk::close(vec(tilted.d[0], tilted.d[1], tilted.d[2]), look, 1e-9) &&
                              tilted.d[3] == kPiAsWritten && rangeIsPi(since));
    }
    since = calls::mark();
    // Station 5 is not in the table above; the module must still answer true itself.
    result = slots::call<bool, int>(object, 25, 5);
    chk::that("slot 25, station 5: the module's answer, true (the host's default says false)",
              result && modules::noDefaultSince(since));
}

// Looks up the three members by their GCC names and calls them as THISCALL with the object
// pointer. If any of them is missing, it logs one failure and skips the rest.
void checkPayloadMembers(HMODULE module, void* object, fake::Vessel& v)
{
    using BoolMember = bool(THISCALL*)(void*);
    using DoubleMember = double(THISCALL*)(void*);
    const auto has = reinterpret_cast<BoolMember>(GetProcAddress(module, "_ZN6Veskar10hasPayloadEv"));
    const auto angle = reinterpret_cast<DoubleMember>(GetProcAddress(module, "_ZN6Veskar17getPayloadVVAngleEv"));
    const auto release = reinterpret_cast<BoolMember>(GetProcAddress(module, "_ZN6Veskar14releasePayloadEv"));
    if (!chk::that("exports hasPayload, getPayloadVVAngle and releasePayload (GCC names)", has && angle && release))
        return;
    // The host's compiler's names of the same three members, for other add-ons (the kit).
#if defined(_M_IX86)
    const char* const msvcNames[3] = {"?hasPayload@Veskar@@QAE_NXZ", "?getPayloadVVAngle@Veskar@@QAENXZ",
                                      "?releasePayload@Veskar@@QAE_NXZ"};
#else
    // The MSVC names differ only by target: the 32-bit form is QAE and the 64-bit form is QEAA.
    const char* const msvcNames[3] = {"?hasPayload@Veskar@@QEAA_NXZ", "?getPayloadVVAngle@Veskar@@QEAANXZ",
                                      "?releasePayload@Veskar@@QEAA_NXZ"};
#endif
    // Compares the addresses each export resolves to, so both names must point at the same code.
    chk::that("exports the three under the host's compiler's names too, each at its GCC name's code",
              reinterpret_cast<void*>(GetProcAddress(module, msvcNames[0])) == reinterpret_cast<void*>(has) &&
                  reinterpret_cast<void*>(GetProcAddress(module, msvcNames[1])) == reinterpret_cast<void*>(angle) &&
                  reinterpret_cast<void*>(GetProcAddress(module, msvcNames[2])) == reinterpret_cast<void*>(release));

    // Marks the payload port as docked so hasPayload can answer true. This check records
    // DockingStatus(4) as its only evidence.
    v.dock[payload::kPort].docked = true;
    int since = calls::mark();
    chk::that("hasPayload: true with a payload at port 4 (DockingStatus(4))",
              has(object) && calls::get(Op::DockingStatus, 0, since).n[0] == 4);

    struct Aim {
        double c, s;
    };
    // Each pair is handed to payload::aimAngle to set up v before the call, and
    // payload::expectedAngle gives the expected result. The pairs cover both signs of each entry.
    static const Aim aims[] = {{1, 0.3}, {1, -0.5}, {-1, 0.4}};
    for (const Aim& a : aims) {
        payload::aimAngle(v, a.c, a.s);
        since = calls::mark();
        const double got = angle(object);
        const double want = payload::expectedAngle(v);
        rt::Text what;
        what << "getPayloadVVAngle " << want << " rad from the status, dock, centre of gravity and frame given";
        chk::near(what.str(), got, want, 1e-9);
    }
    // `since` still holds the mark of the last loop pass, so these host-call checks cover only the
    // third getPayloadVVAngle call.
    const Call& status = calls::get(Op::GetStatusEx, 0, since);
    chk::that("getPayloadVVAngle hands GetStatusEx a version-2 record with flag 0",
              calls::count(Op::GetStatusEx, since) == 1 && status.n[0] == 2 && status.n[1] == 0);
    chk::that("getPayloadVVAngle reads port 4's parameters, the superstructure centre of gravity, Local2Global",
              calls::get(Op::GetDockHandle, 0, since).n[0] == 4 &&
                  calls::get(Op::GetDockParams, 0, since).p[0] == &v.dock[payload::kPort] &&
                  calls::count(Op::GetSuperstructureCG, since) == 1 && calls::count(Op::Local2Global, since) >= 2);

    struct Release {
        const char* what;
        bool result;
    };
    static const Release releases[] = {{"releasePayload: Undock(4, null) once, true while docked", true},
                                       {"releasePayload again: Undock(4, null) once, false", false}};
    // The two rows run in order. Both expect exactly one Undock(4, null); only the first may
    // return true.
    for (const Release& r : releases) {
        since = calls::mark();
        const bool result = release(object);
        const Call& undock = calls::get(Op::Undock, 0, since);
        chk::that(r.what, result == r.result && calls::count(Op::Undock, since) == 1 && undock.n[0] == 4 &&
                              undock.p[0] == nullptr);
    }
    // Relies on the two releases above having run first.
    chk::that("hasPayload: false once released", !has(object));
}

}  // namespace
}  // namespace veskar

// The order of steps matters. The vessel is placed before creation, slot 0 fills the docks and
// beacons that the later checks read, and the payload members run last. Returns null if creation
// fails; otherwise it returns the live interface, which the caller still has to destroy.
VESSEL* checkVeskar(HMODULE module)
{
    using namespace veskar;
    fake::Vessel& v = fake::vessel(0);
    fake::resetVessel(v, "Veskar-1", "Veskar");
    payload::placeVessel(v);
    // Creates the vessel with flight model 1.
    VESSEL* iface = modules::create(module, v, 1);
    if (!iface)
        return nullptr;
    void* object = slots::objectOf(iface);
    const MassFigures m = massFigures();
    checkClassCaps(object, v, m);
    const int since = calls::mark();
    // Slot 4 takes no arguments, and it must log no host call at all.
    slots::call<void>(object, 4);
    chk::that("slot 4 is the module's clbkPostCreation: nothing, no host call", calls::total(since) == 0);
    checkVisualAndKeys(object, v);
    checkPreStep(object, v, m);
    checkCockpits(object, v, m);
    // These eight slots belong to the module; checkDefaults expects every other slot to reach the
    // host's default.
    static const int own[] = {0, 4, 6, 9, 10, 20, 21, 25};
    modules::checkDefaults(object, own, 8);
    checkPayloadMembers(module, object, v);
    return iface;
}
