// Typed actions: their names, and the compact text their names are held in.

#include "sim/scenario/action_types.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace sim {

ActionText::ActionText() noexcept = default;

ActionText::ActionText(std::string_view text)
{
    // A text of 0 to 15 bytes is copied into the buffer, and its length goes in byte 15. That
    // length is at most 15, so it never equals kOnHeap (0xFF), and this is how onHeap() tells the
    // two forms apart.
    if (text.size() <= kInPlace) {
        std::memcpy(bytes_, text.data(), text.size());
        bytes_[kInPlace] = static_cast<unsigned char>(text.size());
        return;
    }
    // The heap form records the size in 32 bits, so a longer text is refused before anything is
    // allocated.
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("an action's text is too long");
    const Heap heap{new char[text.size()], static_cast<std::uint32_t>(text.size())};
    std::memcpy(heap.data, text.data(), text.size());
    // Only the pointer and the size are copied into the buffer. This leaves byte 15 free for the
    // kOnHeap mark written next.
    std::memcpy(bytes_, &heap, offsetof(Heap, size) + sizeof(Heap::size));
    bytes_[kInPlace] = kOnHeap;
}

// Takes the bytes whole, heap pointer included. It then marks the source as an empty in-place
// text, so the source's view() is empty and its destructor frees nothing.
ActionText::ActionText(ActionText&& other) noexcept
{
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.bytes_[kInPlace] = 0;  // empty, in place: nothing of it to free
}

// Taking the argument by value lets one operator serve both copy and move assignment. The swap
// itself is three byte copies and cannot throw.
ActionText& ActionText::operator=(ActionText other) noexcept
{
    unsigned char held[sizeof bytes_];
    std::memcpy(held, bytes_, sizeof bytes_);
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    std::memcpy(other.bytes_, held, sizeof bytes_);  // freed with `other`
    return *this;
}

ActionText::~ActionText()
{
    if (onHeap())
        delete[] heap().data;
}

// Reads the pointer and size back with memcpy, the inverse of how the constructor stored them.
ActionText::Heap ActionText::heap() const
{
    Heap heap{};
    std::memcpy(&heap, bytes_, offsetof(Heap, size) + sizeof(Heap::size));
    return heap;
}

std::string_view ActionText::view() const
{
    if (onHeap()) {
        const Heap h = heap();
        return {h.data, h.size};
    }
    // In place, the leading bytes are the text and byte 15 is its length. For example, "end" is
    // 'e','n','d' with 3 in byte 15.
    return {reinterpret_cast<const char*>(bytes_), bytes_[kInPlace]};
}

ActionWords::ActionWords(const std::vector<std::string>& words)
{
    std::string packed;
    for (const std::string& word : words) {
        std::size_t n = word.size();
        // Each length is written in 7-bit groups, lowest first, with 0x80 set on every byte but
        // the last. A 300-byte word gets 0xAC (44 plus the continuation bit) and then 0x02, since
        // 44 + 2*128 = 300. A word under 128 bytes gets one byte.
        do {
            const auto low = static_cast<unsigned char>(n & 0x7F);
            n >>= 7;
            packed.push_back(static_cast<char>(n > 0 ? low | 0x80 : low));
        } while (n > 0);
        packed.append(word);
    }
    if (packed.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("an action's words are too long");
    const auto size = static_cast<std::uint32_t>(packed.size());
    // The block is the packed size as 4 raw bytes, followed by the packed words. An empty word
    // list still gets a 4-byte block, so the result is not empty().
    block_ = new char[sizeof size + packed.size()];
    std::memcpy(block_, &size, sizeof size);
    std::memcpy(block_ + sizeof size, packed.data(), packed.size());
}

// Makes a deep copy of the whole block, size prefix included. A copy of an empty object stays
// null.
ActionWords::ActionWords(const ActionWords& other)
{
    if (other.block_) {
        block_ = new char[other.blockSize()];
        std::memcpy(block_, other.block_, other.blockSize());
    }
}

// This is copy-and-swap: the old block goes to `other` and is deleted when `other` is destroyed.
ActionWords& ActionWords::operator=(ActionWords other) noexcept
{
    std::swap(block_, other.block_);
    return *this;
}

// Reads the 4-byte prefix with memcpy, so block_ must be non-null. The result counts the prefix
// itself, so it is the full allocation.
std::size_t ActionWords::blockSize() const
{
    std::uint32_t size = 0;
    std::memcpy(&size, block_, sizeof size);
    return sizeof size + size;
}

std::vector<std::string> ActionWords::list() const
{
    std::vector<std::string> words;
    if (!block_)
        return words;
    const char* at = block_ + sizeof(std::uint32_t);
    const char* const end = block_ + blockSize();
    // Decodes the lengths the constructor wrote. Each byte with 0x80 set adds 7 more bits, and the
    // first byte without it ends the length. The word's bytes follow directly, and the loop stops
    // at the block's end.
    while (at < end) {
        std::size_t n = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(*at++);
            n |= static_cast<std::size_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                break;
        }
        words.emplace_back(at, n);
        at += n;
    }
    return words;
}

// Compares each component exactly, as doubles. So 0.0 equals -0.0, and a NaN component makes two
// actions unequal.
bool CameraFollowAction::operator==(const CameraFollowAction& o) const
{
    return offsetGlobal.x == o.offsetGlobal.x && offsetGlobal.y == o.offsetGlobal.y && offsetGlobal.z == o.offsetGlobal.z;
}

bool CameraPlaceAction::operator==(const CameraPlaceAction& o) const
{
    return posGlobal.x == o.posGlobal.x && posGlobal.y == o.posGlobal.y && posGlobal.z == o.posGlobal.z;
}

// Both camera kinds give "camera". Their mode is the first of the argument words that
// actionArguments gives back.
const char* actionName(const TypedAction& action)
{
    return std::visit(ActionCases{
                          [](const CommandAction&) { return "command"; },
                          [](const ClickAction&) { return "click"; },
                          [](const EnterAction&) { return "enter"; },
                          [](const EscAction&) { return "esc"; },
                          [](const KeyAction&) { return "key"; },
                          [](const ThrustAction&) { return "thrust"; },
                          [](const VcAction&) { return "vc"; },
                          [](const CameraFollowAction&) { return "camera"; },
                          [](const CameraPlaceAction&) { return "camera"; },
                          [](const FocusAction&) { return "focus"; },
                          [](const VisualAction&) { return "visual"; },
                          [](const EndAction&) { return "end"; },
                      },
                      action);
}

}  // namespace sim
