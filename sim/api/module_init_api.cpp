// The host's side of the support code every module carries: InitLib, which the module's
// library entry point calls as the module is loaded, and Date2Int, with which the module
// turns its build date into its version.

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "host/module.h"
#include "sim/core/current_host.h"
#include "sim/core/host.h"
#include "sim/modules/module_exports.h"

void InitLib(HINSTANCE instance)
{
    const std::string file = sim::moduleFile(instance);
    if (file.empty())
        return;  // not the load address of a module
    const auto version = reinterpret_cast<GetModuleVersionFunc>(sim::moduleExport(instance, "GetModuleVersion"));
    if (sim::Host* host = sim::currentHost())
        host->noteModule(file, version ? version() : 0);
    auto init = reinterpret_cast<InitModuleFunc>(sim::moduleExport(instance, "InitModule"));
    if (!init)
        init = reinterpret_cast<InitModuleFunc>(sim::moduleExport(instance, "opcDLLInit"));
    if (init)
        init(instance);
}

int Date2Int(char* date)
{
    // "Mmm dd yyyy", the day padded with a space when it has one digit.
    static constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (!date || std::strlen(date) != 11 || date[3] != ' ' || date[6] != ' ')
        return 0;
    const std::string_view text(date, 11);
    int month = 0;
    while (month < 12 && text.substr(0, 3) != kMonths[static_cast<std::size_t>(month)])
        ++month;
    const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1; };
    const int dayTens = text[4] == ' ' ? 0 : digit(4);
    const int dayOnes = digit(5);
    const int year[4] = {digit(7), digit(8), digit(9), digit(10)};
    if (month == 12 || dayTens < 0 || dayOnes < 0 || year[0] < 0 || year[1] < 0 || year[2] < 0 || year[3] < 0)
        return 0;
    const int day = dayTens * 10 + dayOnes;
    if (day < 1 || day > 31)
        return 0;
    return (year[2] * 10 + year[3]) * 10000 + (month + 1) * 100 + day;
}
