// The event list: the latest last, kept scrolled to the end while the person has not
// scrolled up.

import { seconds } from "./format.js";

export function eventList() {
  const list = document.getElementById("events");
  let shown = "";
  return (frame) => {
    const key = frame.events.map((e) => e.time + e.text).join("\n");
    if (key === shown) return;
    shown = key;
    const atEnd = list.scrollTop + list.clientHeight >= list.scrollHeight - 4;
    list.replaceChildren(
      ...frame.events.map((e) => {
        const item = document.createElement("li");
        item.className = "event " + e.kind;
        item.textContent = seconds(e.time) + "  " + e.text;
        return item;
      }),
    );
    if (atEnd) list.scrollTop = list.scrollHeight;
  };
}
