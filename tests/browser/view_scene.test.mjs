// The web view's 3D scene in a real browser (Debian's Chromium, headless, WebGL through its
// software renderer): the tether and its lights drawn, the camera that is the host's
// camera, the L key in the scene, the cockpit stations. Run by ctest as view_page.test.mjs
// is; the screenshots go to SCREENSHOT_DIR.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";

import { openView, screenshotColours } from "./view_harness.mjs";

const shots = process.env.SCREENSHOT_DIR ?? ".";

async function hostState(page) {
  return page.evaluate(async () => {
    const token = new URLSearchParams(location.search).get("token");
    return (await fetch("/api/state?token=" + token)).json();
  });
}

const tether = (state) => state.vessels.find((v) => v.className === "Veskar");
const meanBeaconSize = (state) => tether(state).beacons.reduce((sum, b) => sum + b.size, 0) / 22;
const rotate = (rows, v) => rows.map((r) => r[0] * v[0] + r[1] * v[1] + r[2] * v[2]);

describe("the web view's scene", () => {
  let session;
  let page;
  let problems;

  before(async () => {
    session = await openView(["--no-actions"]);
    ({ page, problems } = session);
  });

  after(async () => {
    assert.equal(await session?.close(), 0);
  });

  it("draws the tether with its lamps lit and its beacons on, with no console error", async () => {
    await page.waitForFunction(() => {
      const d = document.getElementById("view").dataset;
      return d.beaconsOn === "22" && Number(d.lampsLit) > 0;
    }, { timeout: 20000 });
    await new Promise((resolve) => setTimeout(resolve, 1500)); // the meshes fetched and drawn
    // From the scenario's camera, 150 km off, each end's red and green lights share a
    // pixel, and the green, drawn over the white and the red, shows; the red shows from
    // close by (below).
    const colours = await screenshotColours(page, "#view", `${shots}/view-scene-default.png`);
    assert.ok(colours.green >= 10, `beacon green pixels: ${colours.green}`);
    assert.ok(colours.commonest < 0.97 * colours.pixels, "not one flat colour");
    await page.screenshot({ path: `${shots}/view-page-default.png` });
    assert.deepEqual(problems, []);
  });

  it("switches the beacons and the lamps off and on in the scene with the L key", async () => {
    const drawn = () => page.$eval("#view", (e) => [e.dataset.beaconsOn, e.dataset.lampsLit]);
    const [beacons, lamps] = await drawn();
    await page.keyboard.press("l");
    await page.waitForFunction(() => {
      const d = document.getElementById("view").dataset;
      return d.beaconsOn === "0" && d.lampsLit === "0";
    }, { timeout: 10000 });
    await page.keyboard.press("l");
    await page.waitForFunction((b, l) => {
      const d = document.getElementById("view").dataset;
      return d.beaconsOn === b && d.lampsLit === l;
    }, { timeout: 10000 }, beacons, lamps);
  });

  it("moves the host's camera with the mouse, and the host's beacons grow with the distance", async () => {
    const before = await hostState(page);
    const distance = (s) => Math.hypot(...s.camera.posGlobal.map((c, i) => c - tether(s).posGlobal[i]));
    const box = await (await page.$("#scene")).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    for (let i = 0; i < 6; ++i) await page.mouse.wheel({ deltaY: 400 });
    await page.waitForFunction(
      async (d0) => {
        const token = new URLSearchParams(location.search).get("token");
        const s = await (await fetch("/api/state?token=" + token)).json();
        const t = s.vessels.find((v) => v.className === "Veskar");
        return Math.hypot(...s.camera.posGlobal.map((c, i) => c - t.posGlobal[i])) > 1.5 * d0;
      },
      { timeout: 10000, polling: 200 },
      distance(before),
    );
    // The tether's step resizes its beacons from the new distance.
    await page.waitForFunction(
      async (size0) => {
        const token = new URLSearchParams(location.search).get("token");
        const s = await (await fetch("/api/state?token=" + token)).json();
        const t = s.vessels.find((v) => v.className === "Veskar");
        return t.beacons.reduce((sum, b) => sum + b.size, 0) / 22 > 1.1 * size0;
      },
      { timeout: 10000, polling: 200 },
      meanBeaconSize(before),
    );
    await page.$eval("#view", (e) => e.scrollIntoView());
    await (await page.$("#view")).screenshot({ path: `${shots}/view-scene-zoomed-out.png` });
  });

  it("sits the camera at either cockpit station where the module puts it", async () => {
    for (const [button, station] of [["#stationA", 0], ["#stationB", 1]]) {
      await page.click(button);
      await page.waitForFunction((n) => document.getElementById("view").dataset.cockpit === String(n), { timeout: 10000 }, station);
      const s = await hostState(page);
      assert.equal(s.cockpit.station, station);
      const t = tether(s);
      const expected = rotate(t.rotBodyToGlobal, s.cockpit.offsetLocal);
      const offset = s.camera.posGlobal.map((c, i) => c - t.posGlobal[i]);
      for (let i = 0; i < 3; ++i) assert.ok(Math.abs(offset[i] - expected[i]) < 1e-3, `camera offset ${offset} is not ${expected}`);
      await new Promise((resolve) => setTimeout(resolve, 500));
      const colours = await screenshotColours(page, "#view", `${shots}/view-scene-station-${station}.png`);
      assert.ok(colours.commonest < 0.97 * colours.pixels, "not one flat colour");
    }
  });

  it("shows the whole tether from the side and the orbit from above", async () => {
    await page.click("#side");
    await new Promise((resolve) => setTimeout(resolve, 800));
    const side = await hostState(page);
    assert.equal(side.cockpit, null, "a preset leaves the cockpit");
    const sideDistance = Math.hypot(...side.camera.posGlobal.map((c, i) => c - tether(side).posGlobal[i]));
    assert.ok(sideDistance > 100e3 && sideDistance < 300e3, `side view from ${sideDistance} m`);
    await (await page.$("#view")).screenshot({ path: `${shots}/view-scene-side.png` });
    // The 2 m payload is found by its focus: from its side, the catcher and its red light.
    await page.select("#focus", "Canister");
    await page.waitForFunction(() => document.getElementById("focus").value === "Canister", { timeout: 10000 });
    await new Promise((resolve) => setTimeout(resolve, 500));
    await page.click("#side");
    await new Promise((resolve) => setTimeout(resolve, 1200));
    const payload = await screenshotColours(page, "#view", `${shots}/view-scene-payload-side.png`);
    assert.ok(payload.red >= 10, `beacon red pixels: ${payload.red}`);
    const payloadState = await hostState(page);
    const canister = payloadState.vessels.find((v) => v.name === "Canister");
    const payloadDistance = Math.hypot(...payloadState.camera.posGlobal.map((c, i) => c - canister.posGlobal[i]));
    assert.ok(payloadDistance < 1000, `the payload seen from ${payloadDistance} m`);
    await page.select("#focus", "Veskar1");
    await page.click("#overview");
    await new Promise((resolve) => setTimeout(resolve, 800));
    await (await page.$("#view")).screenshot({ path: `${shots}/view-scene-overview.png` });
    assert.deepEqual(problems, []);
  });
});
