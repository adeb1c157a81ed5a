// The page: frames from the host drawn by each part; the L key and the parts' controls
// sent back as actions.

import { act, openFrames } from "./api.js";
import { cockpit } from "./cockpit.js";
import { commandsAndDialog } from "./dialog.js";
import { eventList } from "./events.js";

const actionError = document.getElementById("actionError");

async function send(action) {
  const error = await act(action);
  actionError.hidden = error === null;
  actionError.textContent = error ?? "";
}

const parts = [cockpit(send), eventList(), commandsAndDialog(send)];
const link = document.getElementById("link");

openFrames(
  (frame) => parts.forEach((show) => show(frame)),
  (up) => {
    link.textContent = up ? "live" : "disconnected";
    link.classList.toggle("down", !up);
  },
);

document.addEventListener("keydown", (e) => {
  if (e.target instanceof HTMLInputElement || e.target instanceof HTMLSelectElement) return;
  if ((e.key === "l" || e.key === "L") && !e.ctrlKey && !e.metaKey && !e.altKey) send({ type: "key", key: 0x26 });
});
