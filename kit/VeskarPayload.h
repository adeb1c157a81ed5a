// VeskarPayload.h: the payload interface of the Veskar tether, for other add-ons.
//
// A Veskar is a rigid orbital tether about 120 km long. Its catcher, at the lower end,
// carries docking port 4, the payload port. Three members of the tether's vessel class let
// your module ask whether a payload hangs there, read its angle and let it go. They live in
// Modules/Veskar.dll; link your module with the import library beside this header
// (lib/x86/Veskar.lib for the 32-bit simulator, lib/x64/Veskar.lib for the 64-bit one).
// Nothing else is needed: Windows loads Veskar.dll with your module.
//
// Include the simulator's own SDK header, the one that declares VESSEL2 and the oapi...
// functions, before this one. Build with the simulator's compiler and its usual options
// (32-bit: the members are __thiscall, as every member function is by default).
//
// Frames and units: radians; the global frame is the simulator's inertial frame, the
// vessel frame the tether's own (its z axis along the tether, the catcher towards -z).
//
// Threads: call only from the simulator's thread, inside a callback it makes to your
// module (a time step, a key, a dialog message).
#ifndef VESKAR_PAYLOAD_H
#define VESKAR_PAYLOAD_H

#ifndef VESKAR_PAYLOAD_IMPORT
#define VESKAR_PAYLOAD_IMPORT __declspec(dllimport)
#endif

// The tether's vessel object, as the simulator holds it: a VESSEL2. Your module never makes
// one, copies one or deletes one; it is the simulator's, for as long as the vessel exists.
//
// Which object: the one the simulator returns from oapiGetVesselInterface for a vessel
// whose class name (VESSEL::GetClassNameA) is exactly "Veskar", cast down from VESSEL* with
// static_cast (not reinterpret_cast: the VESSEL part does not start where the object
// does). VeskarPayload::find() below does this. Any other object, or a tether that has
// been deleted, is not a Veskar: calling a member on it is undefined, as for any C++
// object. Find the tether again when you are not sure it still exists, for example once
// per time step.
class Veskar : public VESSEL2 {
public:
    Veskar() = delete;
    Veskar(const Veskar&) = delete;
    Veskar& operator=(const Veskar&) = delete;

    // True while something is docked at the payload port (port 4), false otherwise.
    VESKAR_PAYLOAD_IMPORT bool hasPayload();

    // Undocks whatever is docked at the payload port, through the simulator's own undocking,
    // and returns the simulator's answer: true when it let something go. With nothing
    // docked there it releases nothing, leaves every other port as it is and returns false.
    VESKAR_PAYLOAD_IMPORT bool releasePayload();

    // The payload angle [rad], -pi to pi: the signed angle between the tether's direction
    // (from the centre of gravity of the tether and what is docked to it, towards the
    // payload port, global frame) and the upward normal to the tether's velocity in its
    // orbit plane. 0 while the payload hangs straight above that centre of gravity;
    // positive while the payload port lies behind it (or level with it) along the velocity,
    // negative once it has swung ahead. It falls through zero at the top of the swing, where
    // a release throws the payload fastest along the orbit.
    // Meaningful only while hasPayload() is true: without a payload it gives the angle of
    // the empty port, which says nothing about any payload.
    VESKAR_PAYLOAD_IMPORT double getPayloadVVAngle();
};

// Finding a tether. Inline: they use nothing but the simulator's functions.
struct VeskarPayload {
    // The Veskar object of a vessel, or null when the handle is null or the vessel is not
    // of class "Veskar" (exact spelling and case).
    static Veskar* of(OBJHANDLE vessel)
    {
        VESSEL* iface = vessel ? oapiGetVesselInterface(vessel) : nullptr;
        const char* cls = iface ? iface->GetClassNameA() : nullptr;
        if (!cls)
            return nullptr;
        const char* want = "Veskar";
        while (*cls && *cls == *want)
            ++cls, ++want;
        return *cls == 0 && *want == 0 ? static_cast<Veskar*>(iface) : nullptr;
    }

    // The first tether in the simulator's vessel list, or null when there is none.
    static Veskar* find()
    {
        for (DWORD i = 0; i < oapiGetVesselCount(); ++i) {
            if (Veskar* tether = of(oapiGetVesselByIndex(static_cast<int>(i))))
                return tether;
        }
        return nullptr;
    }
};

#endif  // VESKAR_PAYLOAD_H
