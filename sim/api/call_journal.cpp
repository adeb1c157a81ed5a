#include "sim/api/call_journal.h"

#include "sim/core/current_host.h"
#include "sim/core/host.h"

namespace sim {

void noteCall(const char* op, std::initializer_list<double> args, std::string_view text)
{
    if (Host* h = currentHost(); h && h->journal().enabled())
        h->journal().record({}, op, args, std::string(text));
}

void noteCall(const VesselRecord& vessel, const char* op, std::initializer_list<double> args, std::string_view text)
{
    if (Host* h = currentHost(); h && h->journal().enabled())
        h->journal().record(vessel.name(), op, args, std::string(text));
}

}  // namespace sim
