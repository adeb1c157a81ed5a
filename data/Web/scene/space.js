// From the host's frames to the scene's: the host's global and vessel frames are
// left-handed (+x right, +y up, +z forward), the scene's right-handed, so a vector changes
// frame by the sign of its z. The scene's origin is the focus vessel's centre (positions
// near ~7e6 m from the Earth's centre would lose metres in single precision): every global
// position is taken relative to it in double precision first. Plain arrays; no library.

// A global-frame vector [m] as a scene vector, and back (the same mirror both ways).
export const toScene = (v) => [v[0], v[1], -v[2]];
export const toHost = toScene;

export const minus = (a, b) => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];

// A global position [m] in the scene, whose origin lies at the global position `origin`.
export const sceneAt = (posGlobal, origin) => toScene(minus(posGlobal, origin));

// R v, with R given by its rows (a vessel's rotBodyToGlobal).
export function rotate(rows, v) {
  return rows.map((r) => r[0] * v[0] + r[1] * v[1] + r[2] * v[2]);
}

// The sixteen numbers, row by row, of the matrix that takes a vessel-frame point [m] into
// the scene: the vessel's rotation, the mirror, and its place relative to `origin`.
export function vesselMatrix(rows, posGlobal, origin) {
  const t = sceneAt(posGlobal, origin);
  const [a, b, c] = rows;
  return [a[0], a[1], a[2], t[0], b[0], b[1], b[2], t[1], -c[0], -c[1], -c[2], t[2], 0, 0, 0, 1];
}
