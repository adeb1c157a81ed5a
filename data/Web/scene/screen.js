// What the scene's sizes on the screen come to: metres per pixel at a distance, the beacon
// lights' drawn size (never smaller than a few pixels, so that they read from afar), and
// the scale bar's length. Plain numbers; no library.

// Metres one pixel spans at `distance` [m] from a perspective camera of vertical field of
// view `fovDegrees` over a viewport `height` pixels high.
export function metresPerPixel(distance, fovDegrees, height) {
  return (2 * distance * Math.tan((fovDegrees * Math.PI) / 360)) / height;
}

// The diameter in pixels a beacon of radius `size` [m] is drawn with at `distance`: its
// true size on the screen, but at least `fewest` pixels; 0 when it is behind the camera.
export function beaconPixels(size, distance, fovDegrees, height, fewest = 4) {
  if (!(distance > 0)) return 0;
  const truePixels = (2 * size) / metresPerPixel(distance, fovDegrees, height);
  return Math.max(fewest, Number.isFinite(truePixels) ? truePixels : fewest);
}

// The scale bar: the longest round length (1, 2 or 5 times a power of ten metres) that
// is drawn no longer than `longest` pixels, with its length in pixels and its text.
export function scaleBar(metresPerPx, longest = 150) {
  if (!(metresPerPx > 0) || !Number.isFinite(metresPerPx)) return null;
  const most = metresPerPx * longest;
  const power = 10 ** Math.floor(Math.log10(most));
  const metres = [5, 2, 1].map((k) => k * power).find((m) => m <= most);
  return { metres, pixels: metres / metresPerPx, text: lengthText(metres) };
}

export function lengthText(metres) {
  if (metres >= 1000) return `${+(metres / 1000).toPrecision(3)} km`;
  if (metres >= 1) return `${+metres.toPrecision(3)} m`;
  if (metres >= 0.01) return `${+(metres * 100).toPrecision(3)} cm`;
  return `${+(metres * 1000).toPrecision(3)} mm`;
}
