// A scenario's timed actions as typed values: one small structure per kind, its arguments
// as what they mean (numbers, names, key codes), read once from the scenario's words
// (action_words.h) and used as they are to check and run them (scenario_actions.h).
//
// Held compactly: a scenario may list millions of short actions ("0 end"), and each is
// held in 64 bytes (see ScenarioAction). A name (a command's label, a vessel's) fits in
// place up to 15 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "host/platform.h"
#include "host/records.h"
#include "host/vector.h"

namespace sim {

// A name an action carries, in 16 bytes: up to 15 bytes in place, a longer one on the heap.
class ActionText {
public:
    ActionText() noexcept;
    explicit ActionText(std::string_view text);
    ActionText(const ActionText& other) : ActionText(other.view()) {}
    ActionText(ActionText&& other) noexcept;
    ActionText& operator=(ActionText other) noexcept;
    ~ActionText();

    std::string_view view() const;
    std::string str() const { return std::string(view()); }
    bool operator==(const ActionText& other) const { return view() == other.view(); }

private:
    static constexpr std::size_t kInPlace = 15;       // bytes; the 16th holds the length
    static constexpr unsigned char kOnHeap = 0xFF;    // in the 16th byte: on the heap
    struct Heap {
        char* data;
        std::uint32_t size;
    };
    static_assert(offsetof(Heap, size) + sizeof(std::uint32_t) <= kInPlace, "the 16th byte is free for the mark");
    bool onHeap() const { return bytes_[kInPlace] == kOnHeap; }
    Heap heap() const;

    alignas(8) unsigned char bytes_[16]{};
};

// An action's argument words as a scenario wrote them, kept only where they differ from
// the words its typed value gives back (actionArguments: "0.50" for 0.5, "RETURN" for
// ENTER), so that a save and the run's timeline show the action as it was written. In 8
// bytes: nothing, or one block on the heap (each word its length, 7 bits a byte with the
// high bit set where another byte follows, then its bytes).
class ActionWords {
public:
    ActionWords() = default;
    explicit ActionWords(const std::vector<std::string>& words);
    ActionWords(const ActionWords& other);
    ActionWords(ActionWords&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    ActionWords& operator=(ActionWords other) noexcept;
    ~ActionWords() { delete[] block_; }

    bool empty() const { return block_ == nullptr; }
    std::vector<std::string> list() const;
    bool operator==(const ActionWords& other) const { return list() == other.list(); }

private:
    std::size_t blockSize() const;  // [bytes], with its own size in front
    char* block_ = nullptr;         // the packed words' size (4 bytes), then the words
};

struct CommandAction {  // command "<label>": pick a custom command by its label
    ActionText label;
    bool operator==(const CommandAction&) const = default;
};
struct ClickAction {  // click <control id>: a control (button) of the open dialog
    int controlId = 0;
    bool operator==(const ClickAction&) const = default;
};
struct EnterAction {  // enter: the open dialog's default button
    bool operator==(const EnterAction&) const = default;
};
struct EscAction {  // esc: Esc in the open dialog
    bool operator==(const EscAction&) const = default;
};
struct KeyAction {  // key <L|ENTER|ESC|0xNN> [up]: a buffered key for the focus vessel
    DWORD code = 0;  // scan code (OAPI_KEY_...)
    bool down = true;
    bool operator==(const KeyAction&) const = default;
};
struct ThrustAction {  // thrust <vessel> <main|retro|hover|N> <level>
    ActionText vessel;
    double level = 0.0;  // of the group's thrust, 0..1
    THGROUP_TYPE group = THGROUP_MAIN;
    bool operator==(const ThrustAction&) const = default;
};
struct VcAction {  // vc <id|left|right|up|down|leave>: the virtual cockpit
    enum class Step : std::uint8_t { Enter, Left, Right, Up, Down, Leave };
    Step step = Step::Enter;
    int stationId = 0;  // Enter: the station entered at
    bool operator==(const VcAction&) const = default;
};
struct CameraFollowAction {  // camera follow <x> <y> <z>: follow the focus at an offset
    VECTOR3 offsetGlobal{};  // [m]
    bool operator==(const CameraFollowAction& o) const;
};
struct CameraPlaceAction {  // camera place <x> <y> <z>: the camera stays at a position
    VECTOR3 posGlobal{};  // [m], relative to the Earth
    bool operator==(const CameraPlaceAction& o) const;
};
struct FocusAction {  // focus <vessel>
    ActionText vessel;
    bool operator==(const FocusAction&) const = default;
};
struct VisualAction {  // visual <vessel> <create|destroy>: a vessel's visual, on request
    ActionText vessel;
    bool create = true;
    bool operator==(const VisualAction&) const = default;
};
struct EndAction {  // end: the run ends
    bool operator==(const EndAction&) const = default;
};

using TypedAction = std::variant<CommandAction, ClickAction, EnterAction, EscAction, KeyAction, ThrustAction, VcAction,
                            CameraFollowAction, CameraPlaceAction, FocusAction, VisualAction, EndAction>;

// A visitor of a TypedAction from one lambda per kind: std::visit(ActionCases{...}, action).
template <typename... Cases>
struct ActionCases : Cases... {
    using Cases::operator()...;
};
template <typename... Cases>
ActionCases(Cases...) -> ActionCases<Cases...>;

// "command", "click", ... "camera" (both camera actions), as the scenario writes them.
const char* actionName(const TypedAction& action);

}  // namespace sim
