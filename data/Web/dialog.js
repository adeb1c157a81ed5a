// The custom-command menu and the open dialog, drawn from its controls at their template
// positions (dialog units, scaled), its buttons going to the dialog procedure.

const kScale = 2; // pixels per dialog unit

function button(label, onClick) {
  const b = document.createElement("button");
  b.type = "button";
  b.textContent = label;
  b.onclick = onClick;
  return b;
}

function place(element, c) {
  element.classList.add("control");
  element.style.left = c.x * kScale + "px";
  element.style.top = c.y * kScale + "px";
  element.style.width = c.cx * kScale + "px";
  element.style.height = c.cy * kScale + "px";
  return element;
}

// A button control of the group-box kind (BS_GROUPBOX, the low four bits of its style) is a
// frame with a caption around other controls, drawn behind them and never clicked.
const kGroupBox = 7;
// A static control's text centred (SS_CENTER, its low two bits of style).
const kCentred = 1;

function groupBox(c) {
  const frame = document.createElement("div");
  frame.classList.add("group");
  const caption = document.createElement("span");
  caption.className = "caption";
  caption.textContent = c.text;
  frame.append(caption);
  return place(frame, c);
}

function control(c, act) {
  if (c.class === "button" && (c.style & 0xf) === kGroupBox) return groupBox(c);
  if (c.class === "button") return place(button(c.text, () => act({ type: "click", control: c.id })), c);
  const span = document.createElement("span");
  span.textContent = c.text;
  if (c.class === "static" && (c.style & 0x3) === kCentred) span.classList.add("centred");
  return place(span, c);
}

function drawDialog(dialog, act) {
  const box = document.createElement("div");
  box.className = "dialog";
  box.style.width = dialog.cx * kScale + "px";
  const title = document.createElement("div");
  title.className = "title";
  title.textContent = dialog.title;
  const client = document.createElement("div");
  client.className = "client";
  client.style.height = dialog.cy * kScale + "px";
  client.append(...dialog.controls.map((c) => control(c, act)));
  box.append(title, client);
  return box;
}

// The controls' texts now, in the drawn dialog (its controls in template order).
function showTexts(area, dialog) {
  const drawn = area.querySelectorAll(".client > .control");
  dialog.controls.forEach((c, i) => {
    const element = drawn[i];
    const target = element?.classList.contains("group") ? element.querySelector(".caption") : element;
    if (target && target.textContent !== c.text) target.textContent = c.text;
  });
}

export function commandsAndDialog(act) {
  const commands = document.getElementById("commands");
  const dialogArea = document.getElementById("dialog");
  let shownCommands = "";
  let shownDialog = "";
  return (frame) => {
    const labels = frame.commands.join("\n");
    if (labels !== shownCommands) {
      shownCommands = labels;
      commands.replaceChildren(...frame.commands.map((label) => button(label, () => act({ type: "command", label }))));
    }
    // Drawn afresh only when its make-up changes; texts (a live angle, a caption) are
    // changed in place, so that a control is never replaced under a person's click.
    const makeUp = JSON.stringify(frame.dialog && { ...frame.dialog, controls: frame.dialog.controls.map(({ text, ...c }) => c) });
    if (makeUp !== shownDialog) {
      shownDialog = makeUp;
      dialogArea.replaceChildren(...(frame.dialog ? [drawDialog(frame.dialog, act)] : []));
    } else if (frame.dialog) {
      showTexts(dialogArea, frame.dialog);
    }
  };
}
