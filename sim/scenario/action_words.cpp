// Action kinds by name, and arguments packed into one string.

#include "sim/scenario/action_words.h"

#include <array>
#include <stdexcept>

namespace sim {

namespace {

constexpr std::array<const char*, 11> kNames{"command", "click", "enter", "esc", "key",   "thrust",
                                             "vc",      "camera", "focus", "visual", "end"};

}  // namespace

const char* actionName(ActionKind kind)
{
    return kNames[static_cast<std::size_t>(kind)];
}

std::optional<ActionKind> actionKind(std::string_view word)
{
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (word == kNames[i])
            return static_cast<ActionKind>(i);
    }
    return std::nullopt;
}

ActionArgs::ActionArgs(std::initializer_list<std::string_view> words)
{
    for (const std::string_view word : words)
        append(word);
}

void ActionArgs::append(std::string_view word)
{
    if (count_ == UINT8_MAX)
        throw std::length_error("too many action arguments");
    std::size_t n = word.size();
    do {
        const auto low = static_cast<unsigned char>(n & 0x7F);
        n >>= 7;
        packed_.push_back(static_cast<char>(n > 0 ? low | 0x80 : low));
    } while (n > 0);
    packed_.append(word);
    ++count_;
}

std::string_view ActionArgs::operator[](std::size_t i) const
{
    std::size_t at = 0;
    for (;;) {
        std::size_t n = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(packed_[at++]);
            n |= static_cast<std::size_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                break;
        }
        if (i-- == 0)
            return std::string_view(packed_).substr(at, n);
        at += n;
    }
}

std::vector<std::string> ActionArgs::list() const
{
    std::vector<std::string> words;
    for (std::size_t i = 0; i < count_; ++i)
        words.emplace_back((*this)[i]);
    return words;
}

}  // namespace sim
