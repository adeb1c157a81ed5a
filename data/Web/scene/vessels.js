// Each vessel in the scene: placed and turned as the frame says (relative to the focus),
// the meshes of its visual with the materials the visual holds now (the lamps the module
// lit glow with their emission), its beacon lights, and a marker that keeps a small
// vessel findable when its meshes are smaller than a pixel.

import * as THREE from "../vendor/three.module.js";
import { Beacons } from "./beacons.js";
import { meshFile } from "./meshes.js";
import { vesselMatrix } from "./space.js";

const markerGeometry = new THREE.BufferGeometry().setAttribute("position", new THREE.Float32BufferAttribute([0, 0, 0], 3));
// Drawn before the beacons and under them, so that a vessel's marker never hides a light.
const markerMaterial = new THREE.PointsMaterial({ size: 5, sizeAttenuation: false, color: 0xffd27a, depthWrite: false });

// A lamp the module lit glows; the mesh files' own emission is faint.
const lit = (c) => Math.max(c[0], c[1], c[2]) >= 0.5;
const rgb = (c) => new THREE.Color(c[0] ?? 0, c[1] ?? 0, c[2] ?? 0);

// A mesh group's surfaces and, so that a rod thinner than a pixel still shows, its edges.
// The mesh files' front faces turn clockwise in the host's left-handed frames; through the
// mirror into the scene they turn anticlockwise under a matrix of negative determinant,
// for which the renderer takes clockwise faces as the front: so they are its back faces.
function groupObjects(geometry) {
  const surface = new THREE.Mesh(geometry, new THREE.MeshLambertMaterial({ side: THREE.BackSide }));
  const edges = new THREE.LineSegments(new THREE.EdgesGeometry(geometry, 30), new THREE.LineBasicMaterial());
  return { surface, edges };
}

export class Vessel {
  constructor(world, name) {
    this.name = name;
    this.object = new THREE.Group();
    this.object.matrixAutoUpdate = false;
    world.add(this.object);
    this.meshes = new THREE.Group();
    this.object.add(this.meshes);
    this.beacons = new Beacons(this.object);
    this.marker = new THREE.Points(markerGeometry, markerMaterial);
    this.marker.renderOrder = 1;
    this.object.add(this.marker);
    this.visualKey = null;
    this.groups = []; // per mesh of the visual: [{material, surface, edges}]
    this.fileMaterials = []; // per mesh of the visual: the file's materials
    this.beaconsOn = 0;
    this.lampsLit = 0;
  }

  // Shows the vessel as `frameVessel` has it, the scene's origin at global `origin`.
  show(frameVessel, origin) {
    this.object.matrix.set(...vesselMatrix(frameVessel.rotBodyToGlobal, frameVessel.posGlobal, origin));
    this.object.matrixWorldNeedsUpdate = true;
    this.beaconsOn = this.beacons.show(frameVessel.beacons);
    this.showVisual(frameVessel.visual);
  }

  showVisual(visual) {
    this.visual = visual;
    const key = visual === null ? null : JSON.stringify(visual.meshes.map((m) => m && [m.name, m.offset]));
    if (key !== this.visualKey) this.build(visual, key);
    let lamps = 0;
    visual?.meshes.forEach((mesh, i) => {
      if (mesh === null) return;
      // The visual's materials: the file's, but for those the frame says differ now.
      const changed = new Map(mesh.materials.map((m) => [m.material, m]));
      for (const g of this.groups[i] ?? []) {
        const m = changed.get(g.material) ?? this.fileMaterials[i]?.[g.material - 1];
        if (!m) continue;
        g.surface.material.color.copy(rgb(m.diffuse));
        g.surface.material.emissive.copy(rgb(m.emissive));
        g.edges.material.color.copy(lit(m.emissive) ? rgb(m.emissive) : rgb(m.diffuse).lerp(new THREE.Color(1, 1, 1), 0.3));
      }
      lamps += mesh.materials.filter((m) => lit(m.emissive)).length;
    });
    this.lampsLit = lamps;
  }

  // The visual's meshes anew (created, destroyed, or its mesh list changed).
  build(visual, key) {
    this.visualKey = key;
    this.meshes.clear();
    this.groups = [];
    this.fileMaterials = [];
    visual?.meshes.forEach((mesh, i) => {
      this.groups[i] = [];
      if (mesh === null) return;
      const holder = new THREE.Group();
      holder.position.set(...mesh.offset);
      this.meshes.add(holder);
      meshFile(mesh.name).then((file) => {
        if (this.visualKey !== key || file === null) return;
        this.fileMaterials[i] = file.materials;
        for (const g of file.groups) {
          const objects = groupObjects(g.geometry);
          holder.add(objects.surface, objects.edges);
          this.groups[i].push({ material: g.material, ...objects });
        }
        this.showVisual(this.visual);
      });
    });
  }

  // Sizes the beacons for the camera as it is now.
  sizeBeacons(camera, height) {
    this.beacons.size(camera, height);
  }

  remove() {
    this.object.removeFromParent();
  }
}
