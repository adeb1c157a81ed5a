// What is written over the scene: a label by each vessel and docked whole's centre of
// gravity, set off up and to the right of its point so that it never covers the tether,
// and the scale bar for the distance to the focus.

import * as THREE from "../vendor/three.module.js";
import { metresPerPixel, scaleBar } from "./screen.js";

const at = new THREE.Vector3();
const kLineHeight = 15; // [px] of a label

export class Overlay {
  constructor(element) {
    this.element = element;
    this.labels = new Map(); // text -> element
    this.bar = element.querySelector(".scale-bar");
  }

  // `points`: [{text, position (THREE.Vector3, scene), kind}] to label this time; a label
  // that would cover one already placed goes below it.
  draw(points, camera, width, height, focusDistance) {
    const seen = new Set();
    const placed = [];
    for (const p of points) {
      seen.add(p.text);
      let label = this.labels.get(p.text);
      if (!label) {
        label = document.createElement("span");
        label.className = "label " + p.kind;
        label.textContent = p.text;
        this.element.append(label);
        this.labels.set(p.text, label);
      }
      at.copy(p.position).project(camera);
      const visible = at.z < 1 && Math.abs(at.x) <= 1.2 && Math.abs(at.y) <= 1.2;
      label.hidden = !visible;
      if (visible) {
        const x = ((at.x + 1) / 2) * width + 8;
        let y = ((1 - at.y) / 2) * height - 22;
        const w = label.offsetWidth;
        while (placed.some((r) => x < r.x + r.w && r.x < x + w && Math.abs(y - r.y) < kLineHeight)) y += kLineHeight;
        placed.push({ x, y, w });
        label.style.transform = `translate(${x}px, ${y}px)`;
      }
    }
    for (const [text, label] of this.labels) {
      if (!seen.has(text)) {
        label.remove();
        this.labels.delete(text);
      }
    }
    const bar = scaleBar(metresPerPixel(focusDistance, camera.fov, height));
    this.bar.hidden = bar === null;
    if (bar) {
      this.bar.style.width = bar.pixels + "px";
      this.bar.textContent = bar.text;
    }
  }
}
