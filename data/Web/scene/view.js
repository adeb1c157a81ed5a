// The 3D view: the renderer and the scene, built from each frame the host sends. The
// scene's origin is the focus vessel's centre; the Earth, the vessels, their paths and
// orbits are placed relative to it.

import * as THREE from "../vendor/three.module.js";
import { CameraControl } from "./camera_control.js";
import { Earth } from "./earth.js";
import { Overlay } from "./overlay.js";
import { sceneAt } from "./space.js";
import { Tracks } from "./tracks.js";
import { Vessel } from "./vessels.js";

// The longest extent [m] of a vessel as its beacons give it (the tether's 120 km).
function extent(vessel) {
  const z = vessel.beacons.map((b) => b.posLocal[2]).filter(Number.isFinite);
  return z.length > 1 ? Math.max(...z) - Math.min(...z) : 100;
}

export function sceneView(element, act) {
  const canvas = element.querySelector("canvas");
  const renderer = new THREE.WebGLRenderer({ canvas, antialias: true, logarithmicDepthBuffer: true });
  renderer.setPixelRatio(window.devicePixelRatio);
  const scene = new THREE.Scene();
  scene.background = new THREE.Color(0x02040a);
  const camera = new THREE.PerspectiveCamera(50, 1, 0.05, 5e9);
  const world = new THREE.Group(); // everything placed relative to the focus
  scene.add(world);
  let earth = null;
  let tracks = null;
  const vessels = new Map();
  const control = new CameraControl(camera, canvas, act);
  const overlay = new Overlay(element.querySelector(".overlay"));
  let frame = null;

  function size() {
    const width = canvas.clientWidth;
    const height = canvas.clientHeight;
    if (canvas.width !== Math.floor(width * renderer.getPixelRatio()) || canvas.height !== Math.floor(height * renderer.getPixelRatio())) {
      renderer.setSize(width, height, false);
      camera.aspect = width / Math.max(1, height);
      camera.updateProjectionMatrix();
    }
    return { width, height };
  }

  function show(next) {
    frame = next;
    const focus = frame.vessels.find((v) => v.name === frame.focus) ?? frame.vessels[0];
    const origin = focus ? focus.posGlobal : [0, 0, 0];
    earth ??= new Earth(scene, frame.earth.radius);
    tracks ??= new Tracks(world);
    earth.place(origin);
    tracks.show(frame, origin, frame.earth.mu);
    const seen = new Set();
    let beaconsOn = 0;
    let lampsLit = 0;
    for (const v of frame.vessels) {
      seen.add(v.name);
      if (!vessels.has(v.name)) vessels.set(v.name, new Vessel(world, v.name));
      const drawn = vessels.get(v.name);
      drawn.show(v, origin);
      beaconsOn += drawn.beaconsOn;
      lampsLit += drawn.lampsLit;
    }
    for (const [name, drawn] of vessels) {
      if (!seen.has(name)) {
        drawn.remove();
        vessels.delete(name);
      }
    }
    control.show(frame, focus, earth.object.position);
    // What the page draws, for a script or a test to read.
    element.dataset.beaconsOn = String(beaconsOn);
    element.dataset.lampsLit = String(lampsLit);
    element.dataset.cockpit = control.mode === "cockpit" && frame.cockpit ? String(frame.cockpit.station) : "";
  }

  function labels() {
    const points = [];
    if (!frame) return points;
    const focus = frame.vessels.find((v) => v.name === frame.focus) ?? frame.vessels[0];
    for (const v of frame.vessels) {
      points.push({ text: v.name, kind: v.name === frame.focus ? "focus" : "vessel", position: new THREE.Vector3(...sceneAt(v.posGlobal, focus.posGlobal)) });
    }
    for (const c of tracks?.centreList ?? []) {
      points.push({ text: "CG " + c.name, kind: "centre", position: new THREE.Vector3(...sceneAt(c.posGlobal, focus.posGlobal)) });
    }
    return points;
  }

  function draw() {
    const { width, height } = size();
    world.updateMatrixWorld(true);
    for (const drawn of vessels.values()) drawn.sizeBeacons(camera, height);
    renderer.render(scene, camera);
    // In the cockpit nothing is looked at from a known distance: no scale bar there.
    const scaleAt = control.mode === "cockpit" ? NaN : camera.position.distanceTo(control.controls.target);
    overlay.draw(labels(), camera, width, height, scaleAt);
    requestAnimationFrame(draw);
  }
  requestAnimationFrame(draw);

  const focusExtent = () => {
    const focus = frame?.vessels.find((v) => v.name === frame.focus);
    return focus ? extent(focus) : 100;
  };
  return {
    show,
    station: (n) => control.enterStation(n),
    side: () => control.sideView(focusExtent()),
    overview: () => control.overview(),
    hasStations: () => frame?.vessels.find((v) => v.name === frame.focus)?.className === "Veskar",
  };
}
