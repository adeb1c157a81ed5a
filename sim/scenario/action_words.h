// A scenario action's kind and arguments, held compactly: a scenario may list millions of
// short actions ("0 end"), and each is held in a few dozen bytes. The arguments are one
// string, each word its length (7 bits a byte, the high bit set where another byte
// follows) then its bytes; short ones fit in the string itself, without an allocation.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

enum class ActionKind : std::uint8_t { Command, Click, Enter, Esc, Key, Thrust, Vc, Camera, Focus, Visual, End };

// "command", "click", ... as the scenario writes them.
const char* actionName(ActionKind kind);
// The kind a word names; nothing for an unknown word.
std::optional<ActionKind> actionKind(std::string_view word);

class ActionArgs {
public:
    ActionArgs() = default;
    ActionArgs(std::initializer_list<std::string_view> words);
    template <typename It>
    ActionArgs(It first, It last)
    {
        for (; first != last; ++first)
            append(*first);
    }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Word `i`, from 0; i < size().
    std::string_view operator[](std::size_t i) const;
    std::vector<std::string> list() const;
    bool operator==(const ActionArgs&) const = default;

private:
    void append(std::string_view word);

    std::string packed_;
    std::uint8_t count_ = 0;  // an action has at most four arguments
};

}  // namespace sim
