// What the fuzz targets share: a broken promise of a reader stops the run with a message,
// so that libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

inline void check(bool ok, const char* what)
{
    if (!ok)
        fail(what);
}

// An error message quotes input only as a short, escaped excerpt: it stays short and holds
// no control or non-ASCII byte, whatever the input.
inline void checkMessage(const std::string& problem)
{
    check(problem.size() <= 400, "an error message that quotes too much of the input");
    for (const char c : problem)
        check(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F,
              "an error message with a raw control or non-ASCII byte");
}

}  // namespace fuzz
