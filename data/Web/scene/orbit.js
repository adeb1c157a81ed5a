// The conic a body follows about the Earth, from its position and velocity (two-body
// motion): points along it for drawing. Plain numbers in, plain arrays out; no library.
// Vectors are [x, y, z] in the host's global frame [m, m/s]; the maths uses only dot
// products and the triple product r×v×r, so the frame's handedness does not matter.

const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const scale = (a, k) => [a[0] * k, a[1] * k, a[2] * k];
const add = (a, b) => [a[0] + b[0], a[1] + b[1], a[2] + b[2]];
const norm = (a) => Math.sqrt(dot(a, a));

// The orbit's shape: semi-latus rectum p [m], eccentricity e, and the unit vectors P
// (towards periapsis) and Q (90° on along the motion) in the orbit's plane. Null when the
// motion is radial or a number is not finite.
export function conic(r, v, mu) {
  const rn = norm(r);
  const rv = dot(r, v);
  const v2 = dot(v, v);
  const h2 = rn * rn * v2 - rv * rv; // |r × v|²
  if (!(h2 > 0) || !(rn > 0) || !(mu > 0)) return null;
  // The eccentricity vector: ((v² − μ/r) r − (r·v) v) / μ.
  const eVec = scale(add(scale(r, v2 - mu / rn), scale(v, -rv)), 1 / mu);
  const e = norm(eVec);
  // In the plane: the direction along the motion perpendicular to r, (r×v)×r / |…|.
  const along = add(scale(v, rn * rn), scale(r, -rv));
  const alongUnit = scale(along, 1 / norm(along));
  const rUnit = scale(r, 1 / rn);
  let P;
  let Q;
  if (e > 1e-9) {
    P = scale(eVec, 1 / e);
    // Q: P turned 90° along the motion, in the plane of r and along.
    const c = dot(P, rUnit);
    const s = dot(P, alongUnit);
    Q = add(scale(rUnit, -s), scale(alongUnit, c));
  } else {
    P = rUnit;
    Q = alongUnit;
  }
  return { p: h2 / mu, e, P, Q };
}

// The true anomaly of position r on the conic [rad].
export function trueAnomaly(c, r) {
  return Math.atan2(dot(r, c.Q), dot(r, c.P));
}

// `count` + 1 points on the conic [m, global frame]: the whole ellipse for a bound orbit,
// from r round to r (so that the line passes exactly through the body), else the branch
// out to `farthest` metres from the centre. Empty when there is none.
export function conicPoints(r, v, mu, count = 256, farthest = 1e9) {
  const c = conic(r, v, mu);
  if (!c) return [];
  let from = trueAnomaly(c, r);
  let to = from + 2 * Math.PI;
  if (c.e >= 1) {
    // r(θ) = p / (1 + e cos θ) up to `farthest`.
    const limit = Math.acos(Math.max(-1, Math.min(1, (c.p / farthest - 1) / c.e)));
    from = -limit;
    to = limit;
  }
  const points = [];
  for (let i = 0; i <= count; ++i) {
    const theta = from + ((to - from) * i) / count;
    const radius = c.p / (1 + c.e * Math.cos(theta));
    if (!(radius > 0) || !Number.isFinite(radius)) continue;
    points.push(add(scale(c.P, radius * Math.cos(theta)), scale(c.Q, radius * Math.sin(theta))));
  }
  return points;
}
