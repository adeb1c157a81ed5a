// The angle of a point, atan2(y, x) [rad, -pi..pi], for the attitude angles every status
// record carries: within 2 ulp of atan2 and most often the very same double, in fewer
// instructions than the C library's arc tangent and the turns around it.
#pragma once

namespace sim {

double angleOfPoint(double y, double x);

}  // namespace sim
