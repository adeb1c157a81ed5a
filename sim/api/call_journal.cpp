#include "sim/api/call_journal.h"

namespace sim {

void recordCall(Host& host, const VesselRecord* vessel, const char* op, std::initializer_list<double> args,
                const char* text)
{
    host.journal().record(vessel ? std::string(vessel->name()) : std::string(), op, args, text ? std::string(text) : std::string());
}

}  // namespace sim
