/*
 * Records each host event. add() first passes it to every listener, then keeps it in the per-kind
 * log while that kind has room and only counts it otherwise. It also always places it in the
 * bounded latest window. eventKindName gives the report's names.
 */
#include "sim/records/events.h"

#include <numeric>

namespace sim {

const char* eventKindName(EventKind kind)
{
    switch (kind) {
    case EventKind::Action: return "action";
    case EventKind::Command: return "command";
    case EventKind::DialogOpen: return "dialog-open";
    case EventKind::DialogClose: return "dialog-close";
    case EventKind::ControlText: return "control-text";
    case EventKind::Dock: return "dock";
    case EventKind::Undock: return "undock";
    case EventKind::Debug: return "debug";
    }
    return "unknown";
}

void EventLog::add(HostEvent e)
{
    for (const auto& [id, listener] : listeners_)
        listener(e);
    const auto kind = static_cast<std::size_t>(e.kind());
    // The window never grows past kLatestKept: once it is full, the oldest event leaves before the
    // new one arrives.
    if (latest_.size() == kLatestKept)
        latest_.pop_front();
    if (keptOf_[kind] < kKeptPerKind) {
        ++keptOf_[kind];
        // The copy into latest_ must come before the move into events_, or latest_ would receive a
        // moved-from event.
        latest_.push_back(e);
        events_.push_back(std::move(e));
    } else {
        ++leftOut_[kind];
        latest_.push_back(std::move(e));
    }
}

std::size_t EventLog::leftOut() const
{
    return std::accumulate(leftOut_.begin(), leftOut_.end(), std::size_t{0});
}

void EventLog::clear()
{
    events_.clear();
    latest_.clear();
    keptOf_.fill(0);
    leftOut_.fill(0);
}

int EventLog::listen(Listener listener)
{
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void EventLog::unlisten(int id)
{
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace sim
