// How the page writes the host's numbers (null: not finite, or not known).

export function seconds(t) {
  return t === null ? "–" : t.toFixed(1) + " s";
}

export function kilometres(m) {
  if (m === null) return "∞";
  return (m / 1000).toFixed(1) + " km";
}

export function duration(s) {
  if (s === null) return "∞ (open)";
  const minutes = Math.floor(s / 60);
  return minutes + " min " + (s - minutes * 60).toFixed(0) + " s";
}

export function degrees(d) {
  return d === null ? "–" : d.toFixed(2) + "°";
}

export function fixed(x, digits) {
  return x === null ? "–" : x.toFixed(digits);
}
