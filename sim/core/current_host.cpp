#include "sim/core/current_host.h"

#include <algorithm>
#include <vector>

namespace sim {

namespace {
std::vector<Host*> g_hosts;  // the hosts that exist, oldest first
}  // namespace

Host* detail::g_currentHost = nullptr;  // g_hosts.back(), kept for the host calls' sake

void enterHost(Host* host)
{
    g_hosts.push_back(host);
    detail::g_currentHost = host;
}

void leaveHost(Host* host)
{
    g_hosts.erase(std::remove(g_hosts.begin(), g_hosts.end(), host), g_hosts.end());
    detail::g_currentHost = g_hosts.empty() ? nullptr : g_hosts.back();
}

}  // namespace sim
