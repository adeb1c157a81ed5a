/*
 * Holds the out-of-line halves of the journal notes. Each one finds the current host's journal and
 * gives up when there is no host or its journal is off. Otherwise it records one entry from the
 * vessel's name, the operation, the numbers and a copy of the text.
 */
#include "sim/api/call_journal.h"

#include <string>
#include <vector>

#include "sim/core/current_host.h"
#include "sim/core/host.h"

namespace sim::detail {

namespace {

Journal* currentJournal()
{
    Host* host = currentHost();
    return host && host->journal().enabled() ? &host->journal() : nullptr;
}

std::string vesselName(const VesselRecord* vessel)
{
    // A global operation, passed with a null vessel, is recorded under an empty name.
    return vessel ? std::string(vessel->name()) : std::string();
}

}  // namespace

void noteInCurrentHost(const VesselRecord* vessel, const char* op, std::initializer_list<double> args,
                       const char* text)
{
    if (Journal* journal = currentJournal())
        journal->record(vesselName(vessel), op, args, text ? std::string(text) : std::string());
}

void noteNumbersInCurrentHost(const VesselRecord* vessel, const char* op, int count, double a, double b, double c)
{
    if (Journal* journal = currentJournal()) {
        const double numbers[3]{a, b, c};
        // Only the first `count` of the three numbers go into the entry, so unused slots never
        // appear in it.
        journal->record(vesselName(vessel), op, std::vector<double>(numbers, numbers + count), std::string());
    }
}

}  // namespace sim::detail
