#include "sim/core/current_host.h"

#include <algorithm>
#include <vector>

namespace sim {

namespace {
std::vector<Host*> g_hosts;   // the hosts that exist, oldest first
Host* g_current = nullptr;    // g_hosts.back(), kept for the host calls' sake
}  // namespace

Host* currentHost()
{
    return g_current;
}

void enterHost(Host* host)
{
    g_hosts.push_back(host);
    g_current = host;
}

void leaveHost(Host* host)
{
    g_hosts.erase(std::remove(g_hosts.begin(), g_hosts.end(), host), g_hosts.end());
    g_current = g_hosts.empty() ? nullptr : g_hosts.back();
}

}  // namespace sim
