#include "sim/physics/capture_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>
#include <utility>

#include "sim/physics/docking.h"

namespace sim {

namespace {

struct FreePort {
    HostDock* port = nullptr;
    std::size_t vessel = 0;  // index in the vessel list
    VECTOR3 posGlobal{};     // [m]
};

struct Cell {
    std::int64_t x, y, z;
    bool operator==(const Cell&) const = default;
};

struct CellHash {
    std::size_t operator()(const Cell& c) const
    {
        std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

bool isFinite(const VECTOR3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

std::vector<PortPair> findCapturePairs(VesselList vessels, double captureDistance, const PortPairFilter& suppressed)
{
    std::vector<PortPair> pairs;
    const double limit2 = captureDistance * captureDistance;
    if (!(limit2 >= 0.0))
        return pairs;  // a NaN distance: no gap compares within it

    // The free ports in list order: by vessel, then by port. A port at a non-finite
    // position is within no distance of another (its gap is infinite or NaN).
    std::vector<FreePort> ports;
    double extent = 0.0;  // the largest |coordinate| of a free port [m]
    for (std::size_t i = 0; i < vessels.size(); ++i) {
        for (const auto& dock : vessels[i]->docks) {
            if (dock->mate)
                continue;
            const VECTOR3 p = portGlobalPos(*dock);
            if (!isFinite(p))
                continue;
            ports.push_back({dock.get(), i, p});
            extent = std::max({extent, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
        }
    }

    // Cell width w: two ports that pass the test below differ by at most d (1 + 4 eps) in
    // each coordinate, and each quotient x / w is off by at most eps |x| / w, so their
    // cells differ by at most one when w >= d (1 + 4 eps) + 2 eps * extent. The margins
    // here are larger than that; the second also keeps |x / w| <= 1e15, within int64.
    double width = std::abs(captureDistance) * (1.0 + 1e-9) + extent * 1e-15;
    if (!(width > 0.0))
        width = 1.0;  // a zero distance with every port at the origin
    std::vector<Cell> cells(ports.size());
    std::unordered_map<Cell, std::size_t, CellHash> firstInCell;  // then `next` links the cell's ports
    std::vector<std::size_t> next(ports.size(), kNone);
    firstInCell.reserve(ports.size());
    for (std::size_t k = 0; k < ports.size(); ++k) {
        const VECTOR3& p = ports[k].posGlobal;
        cells[k] = {static_cast<std::int64_t>(std::floor(p.x / width)), static_cast<std::int64_t>(std::floor(p.y / width)),
                    static_cast<std::int64_t>(std::floor(p.z / width))};
        const auto [it, first] = firstInCell.try_emplace(cells[k], k);
        if (!first) {
            next[k] = it->second;
            it->second = k;
        }
    }

    // The pairs found for the ports of one vessel, as indices into `ports` (a, b); put in
    // the exhaustive search's order once that vessel's ports are done.
    std::vector<std::pair<std::size_t, std::size_t>> found;
    const auto flush = [&] {
        std::sort(found.begin(), found.end(), [&](const auto& x, const auto& y) {
            return std::tuple(ports[x.second].vessel, x.first, x.second) < std::tuple(ports[y.second].vessel, y.first, y.second);
        });
        for (const auto& [a, b] : found)
            pairs.push_back({ports[a].port, ports[b].port});
        found.clear();
    };
    for (std::size_t k = 0; k < ports.size(); ++k) {
        const FreePort& a = ports[k];
        if (k > 0 && a.vessel != ports[k - 1].vessel)
            flush();
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                for (std::int64_t dz = -1; dz <= 1; ++dz) {
                    const auto it = firstInCell.find({cells[k].x + dx, cells[k].y + dy, cells[k].z + dz});
                    if (it == firstInCell.end())
                        continue;
                    for (std::size_t q = it->second; q != kNone; q = next[q]) {
                        const FreePort& b = ports[q];
                        if (b.vessel <= a.vessel)
                            continue;  // the pair is met from its earlier vessel only
                        const VECTOR3 gap = a.posGlobal - b.posGlobal;
                        if (dotp(gap, gap) <= limit2 && !(suppressed && suppressed(*a.port, *b.port)))
                            found.emplace_back(k, q);
                    }
                }
            }
        }
    }
    flush();
    return pairs;
}

CaptureMonitor::Key CaptureMonitor::keyOf(const HostDock& a, const HostDock& b)
{
    return std::less<const HostDock*>{}(&a, &b) ? Key{&a, &b} : Key{&b, &a};
}

std::size_t CaptureMonitor::KeyHash::operator()(const Key& k) const
{
    const std::uint64_t h = std::hash<const HostDock*>{}(k.first);
    return static_cast<std::size_t>(h ^ (std::hash<const HostDock*>{}(k.second) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2)));
}

void CaptureMonitor::separated(const HostDock& a, const HostDock& b, double until)
{
    // One entry a pair: the pair is kept apart while any of its separations lasts.
    const auto [it, added] = until_.try_emplace(keyOf(a, b), until);
    if (!added)
        it->second = std::max(it->second, until);
}

bool CaptureMonitor::suppressed(const HostDock& a, const HostDock& b, double now) const
{
    const auto it = until_.find(keyOf(a, b));
    return it != until_.end() && it->second > now;
}

std::vector<PortPair> CaptureMonitor::pairsToJoin(VesselList vessels, double now, double captureDistance)
{
    std::erase_if(until_, [&](const auto& entry) { return entry.second <= now; });
    return findCapturePairs(vessels, captureDistance,
                            [&](const HostDock& a, const HostDock& b) { return suppressed(a, b, now); });
}

void CaptureMonitor::forget(const VesselRecord& vessel)
{
    std::erase_if(until_, [&](const auto& entry) {
        return entry.first.first->owner == &vessel || entry.first.second->owner == &vessel;
    });
}

}  // namespace sim
