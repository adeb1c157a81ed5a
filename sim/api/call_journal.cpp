#include "sim/api/call_journal.h"

namespace sim {

void recordCall(Host& host, const VesselRecord* vessel, const char* op, std::initializer_list<double> args,
                std::string_view text)
{
    host.journal().record(vessel ? std::string(vessel->name()) : std::string(), op, args, std::string(text));
}

}  // namespace sim
