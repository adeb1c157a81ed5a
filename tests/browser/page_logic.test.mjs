// The page's own arithmetic, without a browser: the orbit drawn from a position and
// velocity, the beacons' smallest size on the screen, the scale bar, the frames' mirror.

import assert from "node:assert/strict";
import { describe, it } from "node:test";

import { conic, conicPoints } from "../../data/Web/scene/orbit.js";
import { beaconPixels, lengthText, metresPerPixel, scaleBar } from "../../data/Web/scene/screen.js";
import { sceneAt, toHost, toScene, vesselMatrix } from "../../data/Web/scene/space.js";

const mu = 3.986004418e14;
const norm = (v) => Math.hypot(...v);
const near = (a, b, tolerance, what) => assert.ok(Math.abs(a - b) <= tolerance, `${what}: ${a} is not within ${tolerance} of ${b}`);

describe("the orbit drawn", () => {
  it("is a circle through the body for circular speed", () => {
    const r = [6.8e6, 0, 0];
    const v = [0, 0, Math.sqrt(mu / 6.8e6)];
    const points = conicPoints(r, v, mu, 64);
    assert.equal(points.length, 65);
    for (const p of points) near(norm(p), 6.8e6, 1, "radius");
    assert.deepEqual(points[0].map(Math.round), r);
  });

  it("has its periapsis and apoapsis where the energy puts them, starting at the body", () => {
    // Leaving at apoapsis 8000 km with less than circular speed: a = (8000 + 6600) / 2 km.
    const ra = 8.0e6;
    const rp = 6.6e6;
    const a = (ra + rp) / 2;
    const speed = Math.sqrt(mu * (2 / ra - 1 / a));
    const r = [0, -ra * 0.6, ra * 0.8];
    const v = [speed, 0, 0];
    const c = conic(r, v, mu);
    near(c.e, (ra - rp) / (ra + rp), 1e-9, "eccentricity");
    const radii = conicPoints(r, v, mu, 720).map(norm);
    near(Math.max(...radii), ra, 1, "apoapsis");
    near(Math.min(...radii), rp, 200, "periapsis"); // sampled every half degree
    near(norm(conicPoints(r, v, mu, 8)[0].map((x, i) => x - r[i])), 0, 1e-3, "first point at the body");
  });

  it("draws only the branch out to the farthest distance when unbound, and nothing for radial motion", () => {
    const r = [7e6, 0, 0];
    const v = [0, 1.5 * Math.sqrt((2 * mu) / 7e6), 0];
    const radii = conicPoints(r, v, mu, 100, 5e7).map(norm);
    assert.ok(radii.length > 50);
    assert.ok(Math.max(...radii) <= 5e7 * 1.0001, "the branch ends at the farthest distance");
    assert.deepEqual(conicPoints(r, [100, 0, 0], mu), []);
    assert.deepEqual(conicPoints([NaN, 0, 0], v, mu), []);
  });
});

describe("sizes on the screen", () => {
  it("draws a beacon at its true size near by and never below the fewest pixels far away", () => {
    const cases = [
      // size [m], distance [m], expected pixels
      { size: 0.7, distance: 10, pixels: (1.4 / metresPerPixel(10, 50, 800)) },
      { size: 0.7, distance: 1e5, pixels: 4 },
      { size: 20, distance: 1e5, pixels: 4 }, // 40 m at 100 km is under a pixel
      { size: 2000, distance: 1e5, pixels: 4000 / metresPerPixel(1e5, 50, 800) },
    ];
    for (const c of cases) near(beaconPixels(c.size, c.distance, 50, 800, 4), c.pixels, 1e-9, `${c.size} m at ${c.distance} m`);
    assert.equal(beaconPixels(1, 0, 50, 800), 0);
    assert.equal(beaconPixels(1, -5, 50, 800), 0);
  });

  it("chooses a round scale bar no longer than it may be", () => {
    const cases = [
      { mpp: 1, metres: 100, text: "100 m" },
      { mpp: 1000, metres: 100000, text: "100 km" },
      { mpp: 2, metres: 200, text: "200 m" },
      { mpp: 4, metres: 500, text: "500 m" },
      { mpp: 0.001, metres: 0.1, text: "10 cm" },
    ];
    for (const c of cases) {
      const bar = scaleBar(c.mpp, 150);
      near(bar.metres, c.metres, c.metres * 1e-12, `${c.mpp} m a pixel`);
      assert.equal(bar.text, c.text);
      assert.ok(bar.pixels <= 150 && bar.pixels > 150 / 5);
    }
    assert.equal(scaleBar(0), null);
    assert.equal(scaleBar(Infinity), null);
    assert.equal(lengthText(120000), "120 km");
  });
});

describe("the scene's frame", () => {
  it("mirrors z, both ways, and takes positions relative to the focus in double precision", () => {
    assert.deepEqual(toScene([1, 2, 3]), [1, 2, -3]);
    assert.deepEqual(toHost(toScene([1, 2, 3])), [1, 2, 3]);
    // 2 m apart at 6.8e6 m from the centre: single precision alone would lose it.
    assert.deepEqual(sceneAt([6.8e6 + 2.25, 1e6, -3e6 + 0.5], [6.8e6, 1e6, -3e6]), [2.25, 0, -0.5]);
  });

  it("takes a vessel-frame point through the vessel's rotation and place into the scene", () => {
    const rows = [[0, -1, 0], [1, 0, 0], [0, 0, 1]]; // a quarter turn about z
    const m = vesselMatrix(rows, [7e6 + 5, 0, 10], [7e6, 0, 0]);
    const apply = (p) => [0, 1, 2].map((r) => m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3]);
    // (1, 0, 2) local -> (0, 1, 2) global turned, + (5, 0, 10) placed -> (5, 1, 12), mirrored.
    assert.deepEqual(apply([1, 0, 2]), [5, 1, -12]);
  });
});
