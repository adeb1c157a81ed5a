// A vessel's beacon lights as the host's records give them (position in the vessel frame,
// colour, size, shape, on or off), drawn as discs (a star for shape 2) of their true size
// on the screen but never smaller than a few pixels, as renderers draw point lights, so
// that they read from afar. The sizes the module writes are drawn, not changed.

import * as THREE from "../vendor/three.module.js";
import { beaconPixels } from "./screen.js";

export const kFewestPixels = 6;

// With the logarithmic depth buffer of the scene (lengths from centimetres to the Earth).
const vertexShader = `
#include <common>
#include <logdepthbuf_pars_vertex>
attribute vec3 colour;
attribute float pixels;
attribute float shape;
attribute float radius;
varying vec3 vColour;
varying float vShape;
void main() {
  vColour = colour;
  vShape = shape;
  gl_PointSize = pixels;
  // Depth-tested as a glow of its radius, not as its centre: a light set on a surface is
  // not hidden by the surface it sits on, and one behind the Earth is.
  vec4 at = modelViewMatrix * vec4(position, 1.0);
  float distance = length(at.xyz);
  at.xyz *= max(0.01, distance - radius) / max(distance, 1e-6);
  gl_Position = projectionMatrix * at;
  #include <logdepthbuf_vertex>
}`;

// A bright core with a soft edge; the star (shape 2) adds rays along the axes.
const fragmentShader = `
#include <logdepthbuf_pars_fragment>
varying vec3 vColour;
varying float vShape;
void main() {
  #include <logdepthbuf_fragment>
  vec2 p = gl_PointCoord * 2.0 - 1.0;
  float r = length(p);
  float disc = 1.0 - smoothstep(0.55, 1.0, r);
  float rays = vShape > 1.5 ? max(1.0 - smoothstep(0.0, 0.18, abs(p.x)), 1.0 - smoothstep(0.0, 0.18, abs(p.y))) * (1.0 - r) : 0.0;
  float a = clamp(max(disc, rays), 0.0, 1.0);
  if (a < 0.02) discard;
  gl_FragColor = vec4(mix(vColour, vec3(1.0), 0.25 * (1.0 - smoothstep(0.0, 0.25, r))), a);
}`;

const material = new THREE.ShaderMaterial({ vertexShader, fragmentShader, transparent: true, depthWrite: false });

const at = new THREE.Vector3();

export class Beacons {
  constructor(parent) {
    this.geometry = new THREE.BufferGeometry();
    this.points = new THREE.Points(this.geometry, material);
    this.points.frustumCulled = false;
    this.points.renderOrder = 2;
    parent.add(this.points);
    this.records = [];
    this.count = -1;
  }

  // Takes the frame's beacon records of the vessel; returns how many are on. The white
  // lights are drawn first, so that where lights meet on the screen the coloured ones show.
  show(records) {
    const white = (b) => b.colour.every((c) => c >= 0.99);
    const placed = records.filter((b) => b.posLocal.every(Number.isFinite));
    this.records = [...placed.filter(white), ...placed.filter((b) => !white(b))];
    const n = this.records.length;
    if (n !== this.count) {
      this.count = n;
      for (const [name, size] of [["position", 3], ["colour", 3], ["pixels", 1], ["shape", 1], ["radius", 1]]) {
        this.geometry.setAttribute(name, new THREE.Float32BufferAttribute(new Float32Array(n * size), size));
      }
    }
    const position = this.geometry.getAttribute("position");
    const colour = this.geometry.getAttribute("colour");
    const shape = this.geometry.getAttribute("shape");
    const radius = this.geometry.getAttribute("radius");
    this.records.forEach((b, i) => {
      position.setXYZ(i, ...b.posLocal);
      radius.setX(i, Number.isFinite(b.size) ? b.size : 0);
      colour.setXYZ(i, ...b.colour.map((c) => (Number.isFinite(c) ? c : 1)));
      shape.setX(i, b.shape);
    });
    position.needsUpdate = colour.needsUpdate = shape.needsUpdate = radius.needsUpdate = true;
    return this.records.filter((b) => b.active).length;
  }

  // Sizes each light on the screen for the camera as it is now (0 for a light that is off).
  size(camera, height) {
    const pixels = this.geometry.getAttribute("pixels");
    if (!pixels) return;
    const matrix = this.points.matrixWorld;
    this.records.forEach((b, i) => {
      at.set(...b.posLocal).applyMatrix4(matrix);
      const size = Number.isFinite(b.size) ? b.size : 0;
      pixels.setX(i, b.active ? beaconPixels(size, at.distanceTo(camera.position), camera.fov, height, kFewestPixels) : 0);
    });
    pixels.needsUpdate = true;
  }
}
