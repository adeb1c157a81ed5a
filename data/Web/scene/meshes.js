// The mesh files' geometry and materials, fetched once per file from the host
// (GET /api/mesh) and kept for every visual that shows the file; a frame says only which
// meshes a visual has and which of its materials differ from the file's.

import * as THREE from "../vendor/three.module.js";
import { getJson } from "../api.js";

const geometries = new Map(); // mesh name -> Promise of {groups, materials} or null

function groupGeometry(group) {
  const geometry = new THREE.BufferGeometry();
  geometry.setAttribute("position", new THREE.Float32BufferAttribute(group.positions, 3));
  geometry.setIndex(group.indices);
  if (group.normals.length === group.positions.length) {
    geometry.setAttribute("normal", new THREE.Float32BufferAttribute(group.normals, 3));
  } else {
    geometry.computeVertexNormals();
  }
  return { material: group.material, geometry };
}

// Mesh `name`: its groups, each its material number (from 1; 0 the default) and its
// geometry in the mesh frame, and the file's materials; null when the host no longer has
// the mesh.
export function meshFile(name) {
  if (!geometries.has(name)) {
    const loading = getJson("/api/mesh?name=" + encodeURIComponent(name)).then((mesh) =>
      mesh === null ? null : { groups: mesh.groups.map(groupGeometry), materials: mesh.materials },
    );
    geometries.set(name, loading);
    loading.then((file) => {
      if (file === null) geometries.delete(name); // asked again with the next visual
    });
  }
  return geometries.get(name);
}
