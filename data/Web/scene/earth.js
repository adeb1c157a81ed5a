// The Earth to scale (the host's radius) with a day side: lit by a sun far along a fixed
// direction of the global frame (the host models no sun), with a faint graticule every
// 15° so that its curve and the motion over it show from close by.

import * as THREE from "../vendor/three.module.js";
import { toScene } from "./space.js";

// Where the sunlight comes from, in the global frame (unit): from above the orbits that
// start along +x moving along +y, a little ahead, so that the views from above them look
// on the day side.
export const kSunGlobal = [0.72, 0.2, 0.66];

function graticule(radius) {
  const points = [];
  const at = (lat, lon) =>
    new THREE.Vector3(Math.cos(lat) * Math.cos(lon), Math.sin(lat), Math.cos(lat) * Math.sin(lon)).multiplyScalar(radius * 1.0005);
  const step = Math.PI / 12;
  const fine = Math.PI / 180;
  for (let lat = -5 * step; lat <= 5 * step + 1e-9; lat += step)
    for (let lon = 0; lon < 2 * Math.PI; lon += fine) points.push(at(lat, lon), at(lat, lon + fine));
  for (let lon = 0; lon < 2 * Math.PI - 1e-9; lon += step)
    for (let lat = -Math.PI / 2; lat < Math.PI / 2; lat += fine) points.push(at(lat, lon), at(lat + fine, lon));
  return new THREE.LineSegments(
    new THREE.BufferGeometry().setFromPoints(points),
    new THREE.LineBasicMaterial({ color: 0x9fc4ff, transparent: true, opacity: 0.18 }),
  );
}

export class Earth {
  constructor(scene, radius) {
    this.object = new THREE.Group();
    const surface = new THREE.Mesh(
      new THREE.SphereGeometry(radius, 192, 96),
      new THREE.MeshPhongMaterial({ color: 0x2f6fb5, emissive: 0x050a14, specular: 0x334455, shininess: 12 }),
    );
    this.object.add(surface, graticule(radius));
    scene.add(this.object);
    this.sun = new THREE.DirectionalLight(0xffffff, 2.2);
    this.sun.position.set(...toScene(kSunGlobal));
    scene.add(this.sun, new THREE.AmbientLight(0x8090b0, 0.35));
  }

  // The Earth's centre (the global origin) in a scene whose origin lies at global `origin`.
  place(origin) {
    this.object.position.set(...toScene(origin.map((x) => -x)));
  }
}
