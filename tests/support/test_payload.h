// A payload vessel linked into a test program: 1000 kg, one port 1 m up its +z axis
// (approach along +z, rotation reference +y), created without a module file.
#pragma once

#include "host/host.h"
#include "sim/core/host.h"

namespace testing_support {

class TestPayload final : public VESSEL2 {
public:
    using VESSEL2::VESSEL2;
    void clbkSetClassCaps(FILEHANDLE) override
    {
        SetEmptyMass(1000.0);  // [kg]
        CreateDock({0, 0, 1}, {0, 0, 1}, {0, 1, 0});
    }
};

inline VESSEL* testPayloadInit(OBJHANDLE h, int flightModel)
{
    return new TestPayload(h, flightModel);
}
inline void testPayloadExit(VESSEL* v)
{
    delete static_cast<TestPayload*>(v);
}
// For Host::createVessel(name, className, kTestPayloadModule).
inline const sim::Host::EntryPoints kTestPayloadModule{&testPayloadInit, &testPayloadExit};

}  // namespace testing_support
