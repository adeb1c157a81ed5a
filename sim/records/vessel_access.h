// The host's own bytes inside every VESSEL: which host vessel the object stands for, its
// flight model and its interface version. Only the host writes them (VESSEL2's
// constructor) and reads them; modules never look inside. Their layout is the host's:
// the vessel pointer at 0, the flight model (16 bits) at 4 / 8, the version at 6 / 10.
#pragma once

#include <cstdint>
#include <cstring>

#include "host/vessel.h"

class HostVesselAccess {
public:
    struct Bytes {
        void* vessel;               // the host's record, as the vessel's OBJHANDLE
        std::int16_t flightModel;   // 0 simple, 1 realistic
        std::int16_t version;       // 1: a VESSEL2, whose callbacks the host calls
    };
    static_assert(sizeof(Bytes) == sizeof(VESSEL::hostBytes_), "the host's bytes fill the VESSEL");

    static Bytes read(const VESSEL& v)
    {
        Bytes b;
        std::memcpy(&b, v.hostBytes_, sizeof b);
        return b;
    }
    static void write(VESSEL& v, const Bytes& b) { std::memcpy(v.hostBytes_, &b, sizeof b); }
};
