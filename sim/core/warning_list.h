// Problems with input that did not stop the host, kept in proportion to what a person can
// read: each distinct text once with the number of times it was given, the first kKept
// distinct ones in the order met; the rest only counted.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace sim {

class WarningList {
public:
    static constexpr std::size_t kKept = 1000;

    void add(std::string text);
    // The kept texts, each once, in the order first given.
    const std::vector<std::string>& kept() const { return kept_; }
    // How many times kept()[i] was given (at least 1).
    std::size_t timesGiven(std::size_t i) const { return times_[i]; }
    // Warnings given beyond the kept ones (a text not kept counts each time it is given).
    std::size_t leftOut() const { return leftOut_; }

private:
    std::vector<std::string> kept_;
    std::vector<std::size_t> times_;
    std::unordered_map<std::string, std::size_t> index_;  // text -> its place in kept_
    std::size_t leftOut_ = 0;
};

}  // namespace sim
