// The angle of a point, atan2(y, x) [rad, -pi..pi], for the attitude angles
// every status record carries.
#pragma once

namespace sim {

double angleOfPoint(double y, double x);

}  // namespace sim
