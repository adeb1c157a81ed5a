// Where the vessels go: each vessel's recent path (the positions the frames brought), each
// body's orbit about the Earth (a docked whole's, from its centre of gravity and velocity,
// as the reports give it) and, for a docked whole, its centre of gravity.

import * as THREE from "../vendor/three.module.js";
import { conicPoints } from "./orbit.js";
import { sceneAt } from "./space.js";

const kPathLength = 1500; // positions kept per vessel

function line(colour, opacity) {
  const l = new THREE.Line(new THREE.BufferGeometry(), new THREE.LineBasicMaterial({ color: colour, transparent: true, opacity }));
  l.frustumCulled = false;
  return l;
}

function place(lineObject, globals, origin) {
  const flat = new Float32Array(globals.length * 3);
  globals.forEach((p, i) => flat.set(sceneAt(p, origin), i * 3));
  lineObject.geometry.setAttribute("position", new THREE.BufferAttribute(flat, 3));
  lineObject.geometry.computeBoundingSphere();
}

export class Tracks {
  constructor(world) {
    this.world = world;
    this.paths = new Map(); // vessel name -> {line, points}
    this.orbits = new Map(); // body key -> line
    this.centres = new THREE.Points(
      new THREE.BufferGeometry(),
      new THREE.PointsMaterial({ size: 9, sizeAttenuation: false, color: 0xff66ff }),
    );
    this.centres.frustumCulled = false;
    world.add(this.centres);
    this.centreList = []; // global positions of the docked wholes' centres of gravity
  }

  show(frame, origin, mu) {
    const seen = new Set();
    const bodies = new Map();
    for (const v of frame.vessels) {
      seen.add(v.name);
      let path = this.paths.get(v.name);
      if (!path) {
        path = { line: line(0x6fa8ff, 0.7), points: [] };
        this.world.add(path.line);
        this.paths.set(v.name, path);
      }
      const last = path.points[path.points.length - 1];
      if (!last || last[0] !== v.posGlobal[0] || last[1] !== v.posGlobal[1] || last[2] !== v.posGlobal[2]) path.points.push(v.posGlobal);
      if (path.points.length > kPathLength) path.points.shift();
      place(path.line, path.points, origin);
      bodies.set(v.body.members.join("\n"), v.body);
    }
    for (const [name, path] of this.paths) {
      if (!seen.has(name)) {
        path.line.removeFromParent();
        this.paths.delete(name);
      }
    }
    this.showOrbits(bodies, origin, mu);
  }

  showOrbits(bodies, origin, mu) {
    for (const [key, orbit] of this.orbits) {
      if (!bodies.has(key)) {
        orbit.removeFromParent();
        this.orbits.delete(key);
      }
    }
    this.centreList = [];
    for (const [key, body] of bodies) {
      let orbit = this.orbits.get(key);
      if (!orbit) {
        orbit = line(0x5fd38d, 0.8);
        this.world.add(orbit);
        this.orbits.set(key, orbit);
      }
      place(orbit, conicPoints(body.cgPosGlobal, body.cgVelGlobal, mu, 512), origin);
      if (body.members.length > 1) this.centreList.push({ name: body.members.join(" + "), posGlobal: body.cgPosGlobal });
    }
    place(this.centres, this.centreList.map((c) => c.posGlobal), origin);
  }
}
