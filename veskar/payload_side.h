// Which side of the upward normal the payload port is on: ahead of the superstructure's
// centre of gravity along the velocity while arccos(d) < kPi / 2, d the dot product of
// the unit vectors towards the port and along the velocity (clamped to -1..1).
#pragma once

#include <algorithm>
#include <cmath>

#include "veskar/constants.h"

namespace veskar {

// The largest d whose arc cosine is at least kPi / 2. The arc cosine falls as its
// argument grows, so arccos(d) < kPi / 2 holds exactly when d exceeds this. Found by
// bisection over the doubles with the same arc cosine, so that the side is decided as
// that arc cosine decides it.
inline double aheadThreshold()
{
    double notAhead = 0.0;  // arccos(0), the full pi / 2, is not less than kPi / 2
    double ahead = 1e-14;   // arccos(1e-14) is: kPi / 2 is 1.6e-15 short of pi / 2
    for (;;) {
        const double mid = notAhead + (ahead - notAhead) / 2.0;
        if (mid <= notAhead || mid >= ahead)
            return notAhead;  // the two are adjacent doubles
        (std::acos(mid) < kPi / 2 ? ahead : notAhead) = mid;
    }
}

// arccos(clamp(d, -1, 1)) < kPi / 2, with the arc cosine taken once per process rather
// than once per call. A NaN is not ahead either way.
inline bool portAhead(double d)
{
    static const double threshold = aheadThreshold();
    return std::clamp(d, -1.0, 1.0) > threshold;
}

}  // namespace veskar
