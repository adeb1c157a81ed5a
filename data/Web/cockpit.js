// The cockpit numbers: time, acceleration, pause, focus with its orbit, payload angle,
// lights, debug line, and why the run stopped.

import * as format from "./format.js";

const kAccelerations = [1, 10, 100, 1000, 10000, 100000];

function byId(id) {
  return document.getElementById(id);
}

function text(id, value) {
  const element = byId(id);
  if (element.textContent !== value) element.textContent = value;
}

// Wires the controls to `act` (api.js); returns the function that shows a frame.
export function cockpit(act) {
  let paused = false;
  const buttons = byId("accelerationButtons");
  for (const value of kAccelerations) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = value + "×";
    button.dataset.value = String(value);
    button.onclick = () => act({ type: "timeAcceleration", value });
    buttons.append(button);
  }
  byId("pause").onclick = () => act({ type: "pause", value: !paused });
  byId("focus").onchange = (e) => act({ type: "focus", vessel: e.target.value });
  byId("lights").onclick = () => act({ type: "key", key: 0x26 });

  return (frame) => {
    paused = frame.paused;
    text("simTime", format.seconds(frame.simTime));
    // The value in words only when no button shows it (a script may set any value).
    let shown = false;
    for (const b of buttons.children) {
      const on = Number(b.dataset.value) === frame.timeAcceleration;
      b.classList.toggle("on", on);
      shown ||= on;
    }
    text("acceleration", shown ? "" : frame.timeAcceleration + "×");
    text("pause", paused ? "resume" : "pause");
    text("behind", frame.behind ? "falling behind" : "");
    showFocus(frame);
    text("payloadAngle", format.degrees(frame.payloadAngle));
    text("debugLine", frame.debugLine);
    byId("runError").hidden = frame.runError === null;
    text("runError", frame.runError === null ? "" : "The run stopped: " + frame.runError);
  };
}

function showFocus(frame) {
  const select = byId("focus");
  const names = frame.vessels.map((v) => v.name);
  if ([...select.options].map((o) => o.value).join("\n") !== names.join("\n")) {
    select.replaceChildren(...names.map((n) => new Option(n, n)));
  }
  if (frame.focus !== null && select.value !== frame.focus) select.value = frame.focus;
  const vessel = frame.vessels.find((v) => v.name === frame.focus);
  if (!vessel) return;
  const orbit = vessel.body.orbit;
  text("orbitOf", vessel.body.members.join(" + "));
  text("periapsis", format.kilometres(orbit.periapsisAltitude));
  text("apoapsis", format.kilometres(orbit.apoapsisAltitude));
  text("eccentricity", format.fixed(orbit.eccentricity, 5));
  text("period", format.duration(orbit.period));
  const on = vessel.beacons.filter((b) => b.active).length;
  text("lightsOn", on + " of " + vessel.beacons.length + " on");
}
