#include "sim/physics/capture_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>
#include <utility>

#include "sim/records/vessel_prefetch.h"
#include "sim/physics/docking.h"

namespace sim {

namespace {

std::size_t hashOf(std::int64_t x, std::int64_t y, std::int64_t z)
{
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

bool isFinite(const VECTOR3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

void CaptureSearch::find(VesselList vessels, double captureDistance, const PortPairFilter& suppressed,
                         std::vector<PortPair>& pairs, Method method)
{
    pairs.clear();
    const double limit2 = captureDistance * captureDistance;
    if (!(limit2 >= 0.0))
        return;  // a NaN distance: no gap compares within it

    // Free ports on one vessel at most (a tether with its payload docked): no pair can form.
    std::size_t withFreePorts = 0;
    for (std::size_t i = 0; i < vessels.size() && withFreePorts < 2; ++i)
        withFreePorts += std::any_of(vessels[i]->docks.begin(), vessels[i]->docks.end(), [](const auto& d) { return !d->mate; });
    if (withFreePorts < 2)
        return;

    // The free ports in list order: by vessel, then by port. A port at a non-finite
    // position is within no distance of another (its gap is infinite or NaN).
    ports_.clear();
    for (std::size_t i = 0; i < vessels.size(); ++i) {
        prefetchAhead(vessels, i);
        for (const auto& dock : vessels[i]->docks) {
            if (dock->mate)
                continue;
            const VECTOR3 p = portPosGlobal(*dock);
            if (isFinite(p))
                ports_.push_back({dock.get(), i, p});
        }
    }
    if (method == Method::Pairwise || (method == Method::Automatic && ports_.size() <= kPairwiseUpTo))
        pairwise(limit2, suppressed, pairs);
    else
        byCells(captureDistance, suppressed, pairs);
}

void CaptureSearch::pairwise(double limit2, const PortPairFilter& suppressed, std::vector<PortPair>& pairs) const
{
    // Ports come grouped by vessel; a's vessel, b's vessel, a's port, b's port is the order.
    const std::size_t n = ports_.size();
    for (std::size_t a0 = 0; a0 < n;) {
        std::size_t a1 = a0;
        while (a1 < n && ports_[a1].vessel == ports_[a0].vessel)
            ++a1;
        for (std::size_t b0 = a1; b0 < n;) {
            std::size_t b1 = b0;
            while (b1 < n && ports_[b1].vessel == ports_[b0].vessel)
                ++b1;
            for (std::size_t i = a0; i < a1; ++i) {
                for (std::size_t j = b0; j < b1; ++j) {
                    const VECTOR3 gap = ports_[i].posGlobal - ports_[j].posGlobal;
                    if (dotp(gap, gap) <= limit2 && !(suppressed && suppressed(*ports_[i].port, *ports_[j].port)))
                        pairs.push_back({ports_[i].port, ports_[j].port});
                }
            }
            b0 = b1;
        }
        a0 = a1;
    }
}

std::size_t CaptureSearch::slotOf(const Cell& c) const
{
    const std::size_t mask = table_.size() - 1;
    std::size_t s = hashOf(c.x, c.y, c.z) & mask;
    while (table_[s].used && !(table_[s].cell == c))
        s = (s + 1) & mask;
    return s;
}

void CaptureSearch::byCells(double captureDistance, const PortPairFilter& suppressed, std::vector<PortPair>& pairs)
{
    const double limit2 = captureDistance * captureDistance;
    double extent = 0.0;  // the largest |coordinate| of a free port [m]
    for (const FreePort& port : ports_) {
        const VECTOR3& p = port.posGlobal;
        extent = std::max({extent, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
    }
    // Reach r: two ports that pass the test below differ by at most d (1 + 4 eps) in each
    // coordinate, and x - r and x + r are rounded by at most eps (extent + r); r is larger
    // than the sum, so a port b within reach of a has x_a - r <= x_b <= x_a + r in the
    // rounded sums as well, and its cell lies between theirs (rounded products and floor
    // keep the order). The cells are kCellReaches reaches wide, so a port's reach overlaps
    // at most two cells along each axis; the width also keeps |x / w| < 1e14, within int64.
    double reach = std::abs(captureDistance) * (1.0 + 1e-9) + extent * 1e-15;
    if (!(reach > 0.0))
        reach = 1.0 / kCellReaches;  // a zero distance with every port at the origin
    if (!std::isfinite(kCellReaches * reach)) {
        pairwise(limit2, suppressed, pairs);  // a distance beyond any grid: every port in one cell
        return;
    }
    const double perWidth = 1.0 / (kCellReaches * reach);  // cells per metre, finite and positive
    // x +- reach may overflow to an infinity near the largest doubles: the index is clamped,
    // which keeps its order (and the search below keeps to the neighbouring cells).
    const auto cellOf = [perWidth](double x) {
        constexpr double kLimit = 0x1p62;
        return static_cast<std::int64_t>(std::clamp(std::floor(x * perWidth), -kLimit, kLimit));
    };

    // Open addressing, at most half full, so that a probe ends soon at an empty slot.
    std::size_t size = 16;
    while (size < 2 * ports_.size())
        size *= 2;
    table_.assign(size, Slot{});
    cells_.resize(ports_.size());
    next_.assign(ports_.size(), kNone);
    for (std::size_t k = 0; k < ports_.size(); ++k) {
        const VECTOR3& p = ports_[k].posGlobal;
        cells_[k] = {cellOf(p.x), cellOf(p.y), cellOf(p.z)};
        Slot& slot = table_[slotOf(cells_[k])];
        if (slot.used)
            next_[k] = slot.first;
        slot = {cells_[k], k, true};
    }

    // The pairs found for the ports of one vessel, as indices into `ports_` (a, b); put in
    // the exhaustive search's order once that vessel's ports are done.
    found_.clear();
    const auto flush = [&] {
        std::sort(found_.begin(), found_.end(), [&](const auto& x, const auto& y) {
            return std::tuple(ports_[x.second].vessel, x.first, x.second) < std::tuple(ports_[y.second].vessel, y.first, y.second);
        });
        for (const auto& [a, b] : found_)
            pairs.push_back({ports_[a].port, ports_[b].port});
        found_.clear();
    };
    for (std::size_t k = 0; k < ports_.size(); ++k) {
        const FreePort& a = ports_[k];
        if (k > 0 && a.vessel != ports_[k - 1].vessel)
            flush();
        // The cells the port's reach overlaps; never beyond the neighbours, however the
        // sums rounded or overflowed.
        const VECTOR3& p = a.posGlobal;
        const Cell& own = cells_[k];
        const auto below = [&](double x, std::int64_t c) { return std::max(cellOf(x - reach), c - 1); };
        const auto above = [&](double x, std::int64_t c) { return std::min(cellOf(x + reach), c + 1); };
        const Cell lo{below(p.x, own.x), below(p.y, own.y), below(p.z, own.z)};
        const Cell hi{above(p.x, own.x), above(p.y, own.y), above(p.z, own.z)};
        for (std::int64_t x = lo.x; x <= hi.x; ++x) {
            for (std::int64_t y = lo.y; y <= hi.y; ++y) {
                for (std::int64_t z = lo.z; z <= hi.z; ++z) {
                    const Slot& slot = table_[slotOf({x, y, z})];
                    if (!slot.used)
                        continue;
                    for (std::size_t q = slot.first; q != kNone; q = next_[q]) {
                        const FreePort& b = ports_[q];
                        if (b.vessel <= a.vessel)
                            continue;  // the pair is met from its earlier vessel only
                        const VECTOR3 gap = a.posGlobal - b.posGlobal;
                        if (dotp(gap, gap) <= limit2 && !(suppressed && suppressed(*a.port, *b.port)))
                            found_.emplace_back(k, q);
                    }
                }
            }
        }
    }
    flush();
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

const std::vector<PortPair>& CaptureMonitor::pairsToJoin(VesselList vessels, double now, double captureDistance)
{
    std::erase_if(until_, [&](const auto& entry) { return entry.second <= now; });
    // Without separations to honour (nearly every step) the search is given no filter.
    PortPairFilter filter;
    if (!until_.empty())
        filter = [&](const HostDock& a, const HostDock& b) { return suppressed(a, b, now); };
    search_.find(vessels, captureDistance, filter, pairs_);
    return pairs_;
}

void CaptureMonitor::forget(const VesselRecord& vessel)
{
    std::erase_if(until_, [&](const auto& entry) {
        return entry.first.first->owner == &vessel || entry.first.second->owner == &vessel;
    });
}

}  // namespace sim
