#include "sim/records/vessel_record.h"

#include <algorithm>
#include <cmath>

void HostPropellant::setMass(double kg)
{
    mass_ = kg;
    owner_->noteChange();
}

namespace sim {

void setThrusterGroupLevel(VesselRecord& v, THGROUP_TYPE type, double level)
{
    if (std::isnan(level))
        return;  // not a level: the groups keep theirs rather than carry NaN into the thrust
    level = std::clamp(level, 0.0, 1.0);
    for (auto& g : v.thrusterGroups) {
        if (g->type != type)
            continue;
        g->level = level;
        for (HostThruster* t : g->thrusters)
            t->level = level;
    }
}

double thrusterGroupLevel(const VesselRecord& v, THGROUP_TYPE type)
{
    for (const auto& g : v.thrusterGroups) {
        if (g->type == type)
            return g->level;
    }
    return 0.0;
}

}  // namespace sim
