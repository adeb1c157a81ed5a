/*
 * A known text only raises its count; a new one is kept while fewer than kKept are, and is
 * otherwise counted as left out.
 */
#include "sim/core/warning_list.h"

namespace sim {

void WarningList::add(std::string text)
{
    if (const auto known = index_.find(text); known != index_.end()) {
        ++times_[known->second];
    } else if (kept_.size() < kKept) {
        index_.emplace(text, kept_.size());
        kept_.push_back(std::move(text));
        times_.push_back(1);
    } else {
        ++leftOut_;
    }
}

}  // namespace sim
