// The small vessel module: its one callback, clbkSetClassCaps (slot 0), makes exactly the
// host calls of its class, in order; every other slot reaches the host's defaults.

#include "checks.h"
#include "modules.h"
#include "slots.h"

namespace {

char fileToken;

// The host calls of clbkSetClassCaps in order, with their double arguments (vectors as
// three entries; for CreateThruster position, direction, thrust and vacuum isp).
struct Step {
    Op op;
    int doubles;
    double d[8];
};
const Step kClassCaps[] = {
    {Op::SetSize, 1, {0.5}},
    {Op::SetEmptyMass, 1, {1000}},
    {Op::SetPMI, 3, {1, 1, 1}},
    {Op::SetCameraOffset, 3, {0, 0, 0}},
    {Op::CreatePropellantResource, 3, {500, -1, 1}},
    {Op::CreateThruster, 8, {0, 0, -4.35, 0, 0, 1, 1e8, 6000}},
    {Op::CreateThrusterGroup, 0, {}},
};
constexpr int kSteps = sizeof kClassCaps / sizeof kClassCaps[0];

double bitsToDouble(long long bits)
{
    double d;
    __builtin_memcpy(&d, &bits, sizeof d);
    return d;
}

void checkClassCaps(void* object)
{
    const int since = calls::mark();
    slots::call<void, FILEHANDLE>(object, 0, &fileToken);
    bool inOrder = calls::total(since) == kSteps;
    for (int i = 0; inOrder && i < kSteps; ++i) {
        const Call& c = calls::at(since + i);
        inOrder = c.op == kClassCaps[i].op;
        for (int k = 0; k < kClassCaps[i].doubles; ++k)
            inOrder = inOrder && c.d[k] == kClassCaps[i].d[k];
    }
    chk::that("slot 0: size 0.5, empty mass 1000, PMI (1,1,1), camera at the origin, 500 kg tank (full, "
              "efficiency 1), 1e8 N thruster at (0,0,-4.35) along +z with isp 6000, its group; in that order",
              inOrder && modules::noDefaultSince(since));
    if (!inOrder)
        return;
    const Call& tank = calls::at(since + 4);
    const Call& thruster = calls::at(since + 5);
    const Call& group = calls::at(since + 6);
    chk::that("the thruster burns the tank; isp 0 at the reference pressure 101400 Pa",
              thruster.p[0] == tank.p[0] && tank.p[0] && bitsToDouble(thruster.n[0]) == 0 &&
                  bitsToDouble(thruster.n[1]) == 101400);
    chk::that("the thruster group is the main group (type 0) of that one thruster",
              group.p[0] == thruster.p[1] && thruster.p[1] && group.n[0] == 1 && group.n[1] == 0);
}

}  // namespace

void checkShade(const char* dir)
{
    chk::topic("QRM_Shade");
    const HMODULE module = modules::load(modules::path(dir, "Modules\\QRM_Shade.dll"));
    if (!module)
        return;
    fake::Vessel& v = fake::vessel(1);
    fake::resetVessel(v, "Shade-1", "QRM_Shade");
    // Flight model 0 (simple): the module must pass it on unchanged.
    if (VESSEL* iface = modules::create(module, v, 0)) {
        void* object = slots::objectOf(iface);
        checkClassCaps(object);
        static const int own[] = {0};
        modules::checkDefaults(object, own, 1);
        modules::destroy(module, iface);
        v.iface = nullptr;
    }
    FreeLibrary(module);
}
