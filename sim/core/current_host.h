// The one seam between the global host functions and a host instance: the current host.
#pragma once

namespace sim {

class Host;

namespace detail {
extern Host* g_currentHost;  // kept by enterHost and leaveHost
}

// The host that global functions (oapi..., VESSEL methods) act on: the newest host that
// still exists; null when none does. Inline: every host call asks for it.
inline Host* currentHost()
{
    return detail::g_currentHost;
}
// A new host becomes current.
void enterHost(Host* host);
// A host that goes: the newest of those left becomes current, whatever order hosts are
// destroyed in (a test may make a new host before the old one goes).
void leaveHost(Host* host);

}  // namespace sim
