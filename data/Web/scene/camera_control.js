// The scene's camera is the host's camera. The person orbits, zooms and pans around the
// focus vessel (OrbitControls); where the camera then is goes to the host as its offset
// from the focus in the global frame ({"type": "camera"}), at most a few times a second,
// so that the host resizes the beacons and makes visuals from where the person looks.
// Presets: a virtual-cockpit station of the focus (the host's request; the camera then
// sits where the module put it and looks the way it set), the whole tether from the side,
// and the orbit from above.

import * as THREE from "../vendor/three.module.js";
import { OrbitControls } from "../vendor/OrbitControls.js";
import { conic } from "./orbit.js";
import { minus, rotate, sceneAt, toHost, toScene } from "./space.js";

const kSendGap = 150; // [ms] between two camera offsets sent

const unit = (v) => {
  const n = Math.hypot(...v);
  return v.map((x) => x / n);
};
const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];

export class CameraControl {
  constructor(camera, element, act) {
    this.camera = camera;
    this.act = act;
    this.controls = new OrbitControls(camera, element);
    this.controls.minDistance = 0.5;
    this.controls.maxDistance = 2e8;
    this.controls.zoomSpeed = 2;
    this.mode = "start"; // start, focus (orbit the focus), earth (orbit the Earth), cockpit
    this.station = null;
    this.lastSent = 0;
    this.pending = null;
    this.earthAt = new THREE.Vector3();
    this.controls.addEventListener("start", () => {
      if (this.mode === "cockpit") this.orbitFocus();
    });
    this.controls.addEventListener("change", () => this.send());
  }

  // Where the host's camera is, as the frame says, and the presets' data.
  show(frame, focus, earthScene) {
    const shift = earthScene.clone().sub(this.earthAt);
    this.earthAt.copy(earthScene);
    this.frame = frame;
    this.focus = focus;
    if (!focus) return;
    if (this.mode === "start") {
      // The host's camera as the scenario placed it.
      this.camera.position.set(...sceneAt(frame.camera.posGlobal, focus.posGlobal));
      this.camera.lookAt(0, 0, 0);
      this.orbitFocus();
    } else if (this.mode === "earth") {
      this.camera.position.add(shift);
      this.controls.target.copy(earthScene);
      this.controls.update();
    } else if (this.mode === "cockpit") {
      this.sitAtStation(frame, focus);
    }
  }

  orbitFocus() {
    this.mode = "focus";
    this.controls.target.set(0, 0, 0);
    this.controls.update();
  }

  // The offset of the camera from the focus goes to the host, not more often than kSendGap.
  send() {
    if (this.mode === "cockpit" || this.mode === "start") return;
    clearTimeout(this.pending);
    const wait = this.lastSent + kSendGap - performance.now();
    if (wait > 0) {
      this.pending = setTimeout(() => this.send(), wait);
      return;
    }
    this.lastSent = performance.now();
    this.act({ type: "camera", offset: toHost(this.camera.position.toArray()) });
  }

  // Asks the host for cockpit station `n` of the focus vessel; the camera goes there once
  // a frame says the host has it.
  enterStation(n) {
    this.station = n;
    this.mode = "cockpit";
    this.act({ type: "cockpit", station: n });
  }

  sitAtStation(frame, focus) {
    const c = frame.cockpit;
    if (!c || c.vessel !== focus.name || c.station !== this.station) return;
    const rows = focus.rotBodyToGlobal;
    const direction = rotate(rows, c.directionLocal);
    // The view's up: the vessel's +y turned about the direction by the station's tilt.
    const y = rotate(rows, [0, 1, 0]);
    const side = cross(direction, y);
    const up = y.map((u, i) => Math.cos(c.tilt) * u + Math.sin(c.tilt) * side[i]);
    const position = rotate(rows, c.offsetLocal);
    this.camera.position.set(...toScene(position));
    this.camera.up.set(...toScene(up));
    this.camera.lookAt(...toScene(position.map((p, i) => p + direction[i])));
    this.camera.up.set(0, 1, 0);
    this.controls.target.set(...toScene(position.map((p, i) => p + direction[i] * 1e-3)));
  }

  // The whole of the focus vessel from its side, `length` [m] its longest extent.
  sideView(length) {
    const f = this.focus;
    if (!f) return;
    const axis = rotate(f.rotBodyToGlobal, [0, 0, 1]);
    let side = cross(axis, unit(f.posGlobal));
    if (Math.hypot(...side) < 1e-6) side = cross(axis, [0, 1, 0]);
    side = unit(side);
    this.camera.position.set(...toScene(side.map((s) => s * 1.3 * length)));
    this.orbitFocus();
  }

  // The focus's orbit from above its plane, the Earth at the middle.
  overview() {
    const f = this.focus;
    if (!f) return;
    const c = conic(f.body.cgPosGlobal, f.body.cgVelGlobal, this.frame.earth.mu);
    const normal = c ? unit(cross(c.P, c.Q)) : [0, 1, 0];
    const radius = Math.hypot(...f.posGlobal);
    const camera = normal.map((n) => n * 4 * radius);
    this.camera.position.set(...toScene(minus(camera, f.posGlobal)));
    this.mode = "earth";
    this.controls.target.copy(this.earthAt);
    this.controls.update();
  }
}
