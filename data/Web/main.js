// The page: frames from the host drawn by each part (the 3D view among them); the L key
// and the parts' controls sent back as actions.

import { act, openFrames } from "./api.js";
import { cockpit } from "./cockpit.js";
import { commandsAndDialog } from "./dialog.js";
import { eventList } from "./events.js";
import { sceneView } from "./scene/view.js";

const actionError = document.getElementById("actionError");

async function send(action) {
  const error = await act(action);
  actionError.hidden = error === null;
  actionError.textContent = error ?? "";
}

const view = sceneView(document.getElementById("view"), send);
const presets = {
  stationA: () => view.station(0),
  stationB: () => view.station(1),
  side: () => view.side(),
  overview: () => view.overview(),
};
for (const [id, preset] of Object.entries(presets)) document.getElementById(id).onclick = preset;
function showPresets() {
  const stations = view.hasStations();
  for (const id of ["stationA", "stationB"]) document.getElementById(id).hidden = !stations;
}

const parts = [cockpit(send), eventList(), commandsAndDialog(send), view.show, showPresets];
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
