// The host's VESSEL2 constructor and its 28 default callbacks. The constructor writes the
// host-owned bytes as the host does (vessel, flight model, version 1). Each default logs
// that its slot was reached, with `this` (the VESSEL2*) and its arguments (doubles in d,
// pointers in p, integers in n[1..3]; n[0] is the slot), and returns the host's default.

#include "fake_host.h"

namespace {

Call& reached(const VESSEL2* self, int slot)
{
    Call& c = logCall(Op::DefaultCallback, self);
    c.n[0] = slot;
    return c;
}

}  // namespace

// self: the VESSEL2*; p[0]: handle; n[0]: flight model.
VESSEL2::VESSEL2(OBJHANDLE hVessel, int flightModel)
{
    Call& c = logCall(Op::Vessel2Ctor, this);
    c.p[0] = hVessel, c.n[0] = flightModel;
    HostAccess::set(this, hVessel, flightModel, 1);
}

void VESSEL2::clbkSetClassCaps(FILEHANDLE cfg) { reached(this, 0).p[0] = cfg; }
void VESSEL2::clbkSaveState(FILEHANDLE scn) { reached(this, 1).p[0] = scn; }
void VESSEL2::clbkLoadStateEx(FILEHANDLE scn, void* status)
{
    Call& c = reached(this, 2);
    c.p[0] = scn, c.p[1] = status;
}
void VESSEL2::clbkSetStateEx(const void* status) { reached(this, 3).p[0] = status; }
void VESSEL2::clbkPostCreation() { reached(this, 4); }
void VESSEL2::clbkFocusChanged(bool gotFocus, OBJHANDLE newFocus, OBJHANDLE oldFocus)
{
    Call& c = reached(this, 5);
    c.n[1] = gotFocus, c.p[0] = newFocus, c.p[1] = oldFocus;
}
void VESSEL2::clbkPreStep(double simt, double simdt, double mjd)
{
    Call& c = reached(this, 6);
    c.d[0] = simt, c.d[1] = simdt, c.d[2] = mjd;
}
void VESSEL2::clbkPostStep(double simt, double simdt, double mjd)
{
    Call& c = reached(this, 7);
    c.d[0] = simt, c.d[1] = simdt, c.d[2] = mjd;
}
bool VESSEL2::clbkPlaybackEvent(double simt, double eventTime, const char* eventType, const char* event)
{
    Call& c = reached(this, 8);
    c.d[0] = simt, c.d[1] = eventTime, c.p[0] = eventType, c.p[1] = event;
    return false;
}
void VESSEL2::clbkVisualCreated(VISHANDLE visual, int refcount)
{
    Call& c = reached(this, 9);
    c.p[0] = visual, c.n[1] = refcount;
}
void VESSEL2::clbkVisualDestroyed(VISHANDLE visual, int refcount)
{
    Call& c = reached(this, 10);
    c.p[0] = visual, c.n[1] = refcount;
}
void VESSEL2::clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, HDC hdc)
{
    Call& c = reached(this, 11);
    c.n[1] = mode, c.p[0] = hps, c.p[1] = hdc;
}
void VESSEL2::clbkRCSMode(int mode) { reached(this, 12).n[1] = mode; }
void VESSEL2::clbkADCtrlMode(DWORD mode) { reached(this, 13).n[1] = mode; }
void VESSEL2::clbkHUDMode(int mode) { reached(this, 14).n[1] = mode; }
void VESSEL2::clbkMFDMode(int mfd, int mode)
{
    Call& c = reached(this, 15);
    c.n[1] = mfd, c.n[2] = mode;
}
void VESSEL2::clbkNavMode(int mode, bool active)
{
    Call& c = reached(this, 16);
    c.n[1] = mode, c.n[2] = active;
}
void VESSEL2::clbkDockEvent(int dock, OBJHANDLE mate)
{
    Call& c = reached(this, 17);
    c.n[1] = dock, c.p[0] = mate;
}
void VESSEL2::clbkAnimate(double simt) { reached(this, 18).d[0] = simt; }
int VESSEL2::clbkConsumeDirectKey(char* keyState)
{
    reached(this, 19).p[0] = keyState;
    return 0;
}
int VESSEL2::clbkConsumeBufferedKey(DWORD key, bool down, char* keyState)
{
    Call& c = reached(this, 20);
    c.n[1] = key, c.n[2] = down, c.p[0] = keyState;
    return 0;
}
// The host points the camera forward here; the driver only returns the host's answer.
bool VESSEL2::clbkLoadGenericCockpit()
{
    reached(this, 21);
    return true;
}
bool VESSEL2::clbkLoadPanel(int id)
{
    reached(this, 22).n[1] = id;
    return false;
}
bool VESSEL2::clbkPanelMouseEvent(int id, int event, int mx, int my)
{
    Call& c = reached(this, 23);
    c.n[1] = id, c.n[2] = event, c.n[3] = mx, c.d[0] = my;
    return false;
}
bool VESSEL2::clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf)
{
    Call& c = reached(this, 24);
    c.n[1] = id, c.n[2] = event, c.p[0] = surf;
    return false;
}
bool VESSEL2::clbkLoadVC(int id)
{
    reached(this, 25).n[1] = id;
    return false;
}
bool VESSEL2::clbkVCMouseEvent(int id, int event, VECTOR3& p)
{
    Call& c = reached(this, 26);
    c.n[1] = id, c.n[2] = event, c.p[0] = &p;
    return false;
}
bool VESSEL2::clbkVCRedrawEvent(int id, int event, SURFHANDLE surf)
{
    Call& c = reached(this, 27);
    c.n[1] = id, c.n[2] = event, c.p[0] = surf;
    return false;
}
