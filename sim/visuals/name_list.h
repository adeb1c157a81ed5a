// A list of short texts (a mesh's material and texture names) held in one string, so that
// a file of a million one-letter names takes a few bytes for each rather than a string's
// own size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class NameList {
public:
    void push_back(std::string_view name)
    {
        text_.append(name);
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const
    {
        const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(begin, ends_[i] - begin);
    }
    std::vector<std::string> list() const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < size(); ++i)
            names.emplace_back((*this)[i]);
        return names;
    }

private:
    std::string text_;                 // the names one after another (a file holds at most 64 MiB)
    std::vector<std::uint32_t> ends_;  // where each ends in text_
};

}  // namespace sim
