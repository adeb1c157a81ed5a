// The page's only way to the host: the frame stream, the meshes and the actions, with the
// token taken from the page's own address.

const token = new URLSearchParams(window.location.search).get("token") ?? "";

// Calls onFrame with each frame as it comes, onLink with whether the stream is up.
export function openFrames(onFrame, onLink) {
  const source = new EventSource("/api/frames?token=" + encodeURIComponent(token));
  source.onopen = () => onLink(true);
  source.onerror = () => onLink(false);
  source.onmessage = (message) => onFrame(JSON.parse(message.data));
  return source;
}

// GETs a JSON document of the interface; resolves to it, or to null when refused or
// unreachable.
export async function getJson(path) {
  try {
    const response = await fetch(path, { headers: { "X-Veskar-Token": token } });
    return response.ok ? await response.json() : null;
  } catch {
    return null;
  }
}

// Posts one action; resolves to null when done, else to the host's error message.
export async function act(action) {
  try {
    const response = await fetch("/api/action", {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Veskar-Token": token },
      body: JSON.stringify(action),
    });
    if (response.ok) return null;
    const answer = await response.json().catch(() => ({}));
    return answer.error ?? "HTTP " + response.status;
  } catch (failure) {
    return String(failure);
  }
}
