// Figures the Veskar module and its release plug-in share.
#pragma once

#include <cstdint>

// Pi as these modules write it, 3.14159265358979, not the double nearest pi (which is
// 3.2e-15 larger). Every angle figure they hand out comes from it: the cockpit's tilt and
// rotation ranges, the payload angle's sign, which turns at half of it, and the degrees in
// the release dialog's text. Kept as written so that those figures stay what users see.
inline constexpr double kPi = 3.14159265358979;

// The port the payload hangs at: the catcher's outer end.
inline constexpr std::uint32_t kPayloadPort = 4;
