// A record of the host operations modules called, in order, for tests that check the
// order and arguments of those calls. Off unless enabled: a long run makes many calls.
#pragma once

#include <atomic>
#include <initializer_list>
#include <string>
#include <vector>

namespace sim {

namespace detail {
// How many journals are on in the process: while none is, a host operation knows at one
// look, without finding its host, that it has nothing to record. Internal to the host
// library, whose operations read it without the indirection an exported variable costs.
#if defined(__GNUC__) && !defined(_WIN32)
__attribute__((visibility("hidden")))
#endif
extern std::atomic<int> g_journalsOn;
}  // namespace detail

struct JournalEntry {
    std::string vessel;        // name of the vessel the call went to; empty for globals
    std::string op;            // the operation's name, e.g. "AddMesh"
    std::vector<double> args;  // numeric arguments in declaration order (vectors flattened)
    std::string text;          // a string argument, if any
};

class Journal {
public:
    Journal() = default;
    ~Journal() { enable(false); }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void enable(bool on = true);
    bool enabled() const { return enabled_; }
    void clear() { entries_.clear(); }

    void record(std::string vessel, std::string op, std::initializer_list<double> args = {}, std::string text = {})
    {
        record(std::move(vessel), std::move(op), std::vector<double>(args), std::move(text));
    }
    void record(std::string vessel, std::string op, std::vector<double> args, std::string text)
    {
        if (enabled_)
            entries_.push_back({std::move(vessel), std::move(op), std::move(args), std::move(text)});
    }

    const std::vector<JournalEntry>& entries() const { return entries_; }
    // The operation names, in order.
    std::vector<std::string> ops() const;
    // The entries of operation `op`, in order.
    std::vector<JournalEntry> calls(const std::string& op) const;

private:
    bool enabled_ = false;
    std::vector<JournalEntry> entries_;
};

}  // namespace sim
