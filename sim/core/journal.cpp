/*
 * Keeps the process-wide count of enabled journals in step with each journal's flag, and filters
 * recorded entries for tests.
 */
#include "sim/core/journal.h"

namespace sim {

std::atomic<int> detail::g_journalsOn{0};

void Journal::enable(bool on)
{
    // Only a change of state moves the count, so enabling twice or destroying a disabled journal
    // leaves it alone.
    if (on != enabled_)
        detail::g_journalsOn.fetch_add(on ? 1 : -1, std::memory_order_relaxed);
    enabled_ = on;
}

std::vector<std::string> Journal::ops() const
{
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& e : entries_)
        names.push_back(e.op);
    return names;
}

std::vector<JournalEntry> Journal::calls(const std::string& op) const
{
    std::vector<JournalEntry> out;
    for (const auto& e : entries_) {
        if (e.op == op)
            out.push_back(e);
    }
    return out;
}

}  // namespace sim
