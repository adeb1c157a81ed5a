#include "sim/api/call_journal.h"

namespace sim {

void recordCall(Host& host, const VesselRecord* vessel, const char* op, std::initializer_list<double> args,
                const char* text)
{
    host.journal().record(vessel ? std::string(vessel->name()) : std::string(), op, args, text ? std::string(text) : std::string());
}

void recordNumbers(Host& host, const VesselRecord* vessel, const char* op, int count, double a, double b, double c)
{
    const double numbers[3]{a, b, c};
    host.journal().record(vessel ? std::string(vessel->name()) : std::string(), op,
                          std::vector<double>(numbers, numbers + count), std::string());
}

}  // namespace sim
