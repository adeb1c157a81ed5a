// The sweep commands on the command line (CLI11): `sweep FILE --out DIR [--jobs N]
// [--shard K/N] [--resume]` and `sweep merge DIR... --out DIR`.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "app/cli/command_line.h"

namespace app {

inline constexpr const char* kSweepUsage =
    "veskar-sim [--root DIR] sweep FILE --out DIR [--jobs N] [--shard K/N] [--resume]; "
    "veskar-sim sweep merge DIR... --out DIR";

class SweepCommandLine {
public:
    SweepCommandLine(CLI::App& cli, SweepOptions& options);
    // After parsing: true (and `inv.command` set) when a sweep command was given. Throws
    // UsageError for options that do not go together.
    bool take(Invocation& inv, bool json);

private:
    CLI::App* sweep_;
    CLI::App* merge_;
    std::string shard_;
    std::string mergeOut_;
};

}  // namespace app
