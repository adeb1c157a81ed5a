// What each key does in the session: in the view, in the custom command list, and in the
// quit prompt.

#include <algorithm>
#include <iterator>

#include "app/tui/session.h"
#include "host/keys.h"

namespace app::tui {

namespace {

// The longest name the prompt accepts, counted in bytes, not characters.
constexpr std::size_t kLongestFileName = 4096;  // [bytes]

bool isChar(const Key& key, char c)
{
    // The char is cast to unsigned char, so bytes above 127 compare as key.ch holds them.
    return key.kind == Key::Kind::Char && key.ch == static_cast<unsigned char>(c);
}

}  // namespace

void Session::press(const Key& key)
{
    // Keys that come after quitting are ignored.
    if (finished_)
        return;
    if (prompt_)
        pressInPrompt(key);
    else if (menu_)
        pressInMenu(key);
    else
        pressInView(key);
    run_.host().watchDebugLine();  // a key or a click may change it, as an action may
}

void Session::pressInView(const Key& key)
{
    switch (key.kind) {
    case Key::Kind::F4:
        menu_ = CommandMenu{};
        return;
    case Key::Kind::Enter:
        // Enter goes to the open dialog first; only when no dialog takes it does the focus vessel
        // get the key.
        if (!live_.pressEnterOnDialog())
            live_.tapVesselKey(OAPI_KEY_RETURN);
        return;
    case Key::Kind::Escape:
        if (!live_.pressEscapeOnDialog())
            live_.tapVesselKey(OAPI_KEY_ESCAPE);
        return;
    case Key::Kind::Tab:
    case Key::Kind::F3:
        live_.switchFocus();
        return;
    case Key::Kind::Char:
        break;
    // Other kinds of key are ignored; only Char keys go on to the checks below.
    default:
        return;
    }
    // Acceleration steps through 1, 10, 100 and 1000, clamped at both ends.
    const int last = static_cast<int>(std::size(kTimeAccelerations)) - 1;
    if (isChar(key, 'q') || isChar(key, 'Q'))
        prompt_ = QuitPrompt{options_.saveFile.string(), ""};
    else if (isChar(key, '+') || isChar(key, '='))
        acceleration_ = std::min(acceleration_ + 1, last);
    else if (isChar(key, '-') || isChar(key, '_'))
        acceleration_ = std::max(acceleration_ - 1, 0);
    else if (isChar(key, ' '))
        live_.setPaused(!live_.paused());
    else if (const auto code = vesselScanCode(key.ch))
        live_.tapVesselKey(*code);
    // Reapplied after every char key, even when the level did not change.
    live_.setTimeAcceleration(kTimeAccelerations[acceleration_]);
}

void Session::pressInMenu(const Key& key)
{
    const std::size_t count = run_.host().customCommands().list().size();
    switch (key.kind) {
    case Key::Kind::Up:
        menu_->selected = std::max(menu_->selected - 1, 0);
        return;
    case Key::Kind::Down:
        // Down stops at the last command, and stays at 0 when the list is empty.
        menu_->selected = std::min(menu_->selected + 1, std::max(static_cast<int>(count) - 1, 0));
        return;
    case Key::Kind::Enter: {
        const auto index = static_cast<std::size_t>(menu_->selected);
        // The menu closes before the command runs.
        menu_.reset();
        live_.runCommand(index);
        return;
    }
    case Key::Kind::Escape:
    case Key::Kind::F4:
        menu_.reset();
        return;
    default:
        return;
    }
}

void Session::pressInPrompt(const Key& key)
{
    std::string& file = prompt_->file;
    // While the overwrite question is open, only y, n and Esc act: y calls quit again, which now
    // skips the existence check and saves.
    if (prompt_->askingOverwrite) {
        if (isChar(key, 'y') || isChar(key, 'Y'))
            quit();
        else if (isChar(key, 'n') || isChar(key, 'N') || key.kind == Key::Kind::Escape)
            prompt_->askingOverwrite = false;
        return;
    }
    switch (key.kind) {
    case Key::Kind::Enter:
        quit();
        return;
    case Key::Kind::Escape:
        prompt_.reset();
        return;
    case Key::Kind::Backspace:
        // One character: its UTF-8 continuation bytes go with it.
        while (!file.empty() && (static_cast<unsigned char>(file.back()) & 0xC0) == 0x80)
            file.pop_back();
        if (!file.empty())
            file.pop_back();
        return;
    case Key::Kind::Char:
        if (key.ch == kCtrlU)
            file.clear();
        else if (key.ch >= 0x20 && key.ch != 0x7F && file.size() < kLongestFileName)
            file += static_cast<char>(key.ch);
        return;
    default:
        return;
    }
}

}  // namespace app::tui
