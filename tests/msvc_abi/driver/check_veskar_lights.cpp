// The tether vessel's lights: lamp materials of its visual (slots 9, 10), the light key
// (slot 20) and the beacon sizes of its time step (slot 6).

#include "checks.h"
#include "modules.h"
#include "payload_geometry.h"
#include "slots.h"
#include "veskar_figures.h"

namespace veskar {
namespace {

// Lamp materials: visual mesh, material index, lit colour (alpha 1).
struct Lamp {
    int mesh, material;
    float r, g, b;
};
constexpr Lamp kLamps[8] = {{0, 16, 1, 1, 1}, {0, 17, 1, 0, 0}, {0, 18, 0, 1, 0}, {1, 7, 1, 1, 1},
                            {2, 7, 1, 1, 1},  {3, 17, 1, 1, 1}, {3, 18, 1, 0, 0}, {3, 19, 0, 1, 0}};

fake::Mesh pristine[fake::kVisualMeshes];
char keyState[256];

// Materials of the visual: every float distinct and exact.
void fillVisual(fake::Vessel& v)
{
    for (int i = 0; i < fake::kVisualMeshes; ++i) {
        auto* f = reinterpret_cast<float*>(v.visualMesh[i].material);
        for (int k = 0; k < fake::kMaterials * 17; ++k)
            f[k] = static_cast<float>(i * 10000 + k) * 0.125f;
        pristine[i] = v.visualMesh[i];
    }
}

bool isLit(const MATERIAL& m, const MATERIAL& own, const Lamp& lamp)
{
    const float colour[4] = {lamp.r, lamp.g, lamp.b, 1};
    const float* const parts[4] = {m.diffuse, m.ambient, m.specular, m.emissive};
    for (const float* part : parts) {
        if (!rt::sameBytes(part, colour, sizeof colour))
            return false;
    }
    return m.power == own.power;
}

// Lamps lit (or all materials the mesh's own), every other material untouched.
bool lampsMatch(const fake::Vessel& v, bool lit)
{
    for (int i = 0; i < fake::kVisualMeshes; ++i) {
        for (int k = 0; k < fake::kMaterials; ++k) {
            const Lamp* lamp = nullptr;
            for (const Lamp& l : kLamps) {
                if (l.mesh == i && l.material == k)
                    lamp = &l;
            }
            const MATERIAL& m = v.visualMesh[i].material[k];
            const MATERIAL& own = pristine[i].material[k];
            if (lit && lamp ? !isLit(m, own, *lamp) : !rt::sameBytes(&m, &own, sizeof m))
                return false;
        }
    }
    return true;
}

// 1 when every beacon is on, 0 when every one is off, -1 otherwise.
int lightState(const fake::Vessel& v)
{
    int on = 0;
    for (int i = 0; i < v.beacons; ++i)
        on += v.beacon[i]->active;
    return v.beacons && on == v.beacons ? 1 : on == 0 ? 0 : -1;
}

}  // namespace

void checkVisualAndKeys(void* object, fake::Vessel& v)
{
    fillVisual(v);
    VISHANDLE visual = &v.visualToken;
    int since = calls::mark();
    slots::call<void, VISHANDLE, int>(object, 9, visual, 1);
    chk::that("slot 9 is the module's clbkVisualCreated", modules::noDefaultSince(since));
    bool meshes = calls::count(Op::GetMesh, since) == 4;
    for (int i = 0; meshes && i < 4; ++i) {
        const Call& c = calls::get(Op::GetMesh, i, since);
        meshes = c.p[0] == visual && c.n[0] == i;
    }
    chk::that("asks GetMesh(visual, 0..3) in order", meshes);
    bool asked = calls::count(Op::MeshMaterial, since) == 8;
    for (int k = 0; asked && k < 8; ++k) {
        const Call& c = calls::get(Op::MeshMaterial, k, since);
        asked = c.p[0] == &v.visualMesh[kLamps[k].mesh] && c.n[0] == kLamps[k].material;
    }
    chk::that("asks oapiMeshMaterial for the eight lamp materials in order", asked);
    chk::that("lamps lit (all four colours the lamp's, power kept), other materials untouched", lampsMatch(v, true));
    chk::that("all 22 beacons switched on", lightState(v) == 1);

    // The light key (L, 0x26). Its first press sets the lights to the flag the vessel
    // started with, inverted; from then on each press flips them.
    enum Expect { Same, Uniform, Flip };
    struct KeyRow {
        const char* what;
        DWORD key;
        bool down, playback;
        Expect expect;
    };
    static const KeyRow rows[] = {
        {"slot 20, L released: 0, lights unchanged", 0x26, false, false, Same},
        {"slot 20, L during playback: 0, lights unchanged", 0x26, true, true, Same},
        {"slot 20, K pressed: 0, lights unchanged", 0x25, true, false, Same},
        {"slot 20, L pressed: 0, beacons and lamps follow the flag", 0x26, true, false, Uniform},
        {"slot 20, L pressed again: 0, beacons and lamps change", 0x26, true, false, Flip},
    };
    for (const KeyRow& row : rows) {
        v.playback = row.playback;
        const int before = lightState(v);
        static fake::Mesh shown[fake::kVisualMeshes];  // static: too large for a frame without __chkstk
        __builtin_memcpy(shown, v.visualMesh, sizeof shown);
        since = calls::mark();
        const int result = slots::call<int, DWORD, bool, char*>(object, 20, row.key, row.down, keyState);
        const int after = lightState(v);
        bool ok = result == 0 && modules::noDefaultSince(since);
        if (row.expect == Same)
            ok = ok && after == before && rt::sameBytes(shown, v.visualMesh, sizeof shown);
        else
            ok = ok && after >= 0 && lampsMatch(v, after == 1) && (row.expect != Flip || after == !before);
        chk::that(row.what, ok);
    }
    v.playback = false;

    const int lit = lightState(v);
    since = calls::mark();
    slots::call<void, VISHANDLE, int>(object, 10, visual, 0);
    chk::that("slot 10 (visual destroyed): beacons off, every material the mesh's own again, bit for bit",
              modules::noDefaultSince(since) && lightState(v) == 0 && lampsMatch(v, false));
    slots::call<int, DWORD, bool, char*>(object, 20, 0x26ul, true, keyState);
    chk::that("slot 20 without a visual: L flips the beacons, no material written",
              lit >= 0 && lightState(v) == !lit && lampsMatch(v, false));
}

void checkPreStep(void* object, fake::Vessel& v, const MassFigures& m)
{
    // The camera 1 km beside the catcher: every light farther than 50 m.
    fake::camera() = payload::toGlobal(v, centre(0, m) + vec(1000, 0, 0));
    const int since = calls::mark();
    slots::call<void, double, double, double>(object, 6, 100.0, 0.1, 51544.5);
    chk::that("slot 6 is the module's clbkPreStep: the camera asked once per segment, each light mapped",
              modules::noDefaultSince(since) && calls::count(Op::CameraGlobalPos, since) == 4 &&
                  calls::count(Op::Local2Global, since) == 22);
    // size = 0.7 (d / 50)^e: the exponent that explains each size must be its kind's.
    int count[3] = {};
    const double exponents[3] = {0.6, 0.3, 0.7};
    bool sized = v.beacons == 22;
    for (int i = 0; sized && i < v.beacons; ++i) {
        const BEACONLIGHTSPEC& b = *v.beacon[i];
        const double d = norm(payload::toGlobal(v, *b.pos) - fake::camera());
        const double e = rt::ln(b.size / 0.7) / rt::ln(d / 50);
        int kind = -1;
        for (int k = 0; k < 3; ++k) {
            if (chk::close(e, exponents[k], 1e-9))
                kind = k;
        }
        const bool blinks = b.duration == 0.25, coloured = isColour(b.col, 1, 0, 0) || isColour(b.col, 0, 1, 0);
        // Blinking lights are kind 4 (0.7); red and green 0.3; steady white 0.6 or 0.3.
        sized = kind >= 0 && (blinks ? kind == 2 : coloured ? kind == 1 : kind != 2);
        if (kind >= 0)
            ++count[kind];
    }
    rt::Text why;
    why << "exponents 0.6/0.3/0.7: " << count[0] << '/' << count[1] << '/' << count[2];
    chk::that("beacon sizes 0.7 (d/50)^e by camera distance: e 0.6 once, 0.3 five times, 0.7 sixteen times",
              sized && count[0] == 1 && count[1] == 5 && count[2] == 16, why);
}

}  // namespace veskar
