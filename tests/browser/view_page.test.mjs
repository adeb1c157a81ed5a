// The web view's page in a real browser: Debian's Chromium, headless, driven through its
// DevTools protocol (puppeteer-core), against `veskar-sim view` on the bundled scenario.
// Run by ctest: VESKAR_SIM (the program), VESKAR_ROOT (its installation tree), CHROMIUM
// (the browser) and SCREENSHOT_DIR (where the screenshots go, for a person to look at).

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";

import { openView } from "./view_harness.mjs";

describe("the web view's page", () => {
  let session;
  let page;
  let problems;  // console errors and uncaught exceptions, which no test may leave

  before(async () => {
    session = await openView([], { live: false });
    ({ page, problems } = session);
  });

  after(async () => {
    assert.equal(await session?.close(), 0, "the program ends with status 0 on SIGTERM");
  });

  it("follows the run live with no console error", async () => {
    await page.waitForFunction(() => document.getElementById("link").textContent === "live", { timeout: 10000 });
    const first = await page.$eval("#simTime", (e) => e.textContent);
    await page.waitForFunction((seen) => document.getElementById("simTime").textContent !== seen, { timeout: 10000 }, first);
    assert.deepEqual(problems, []);
  });

  it("switches the tether's lights with the L key", async () => {
    const lights = () => page.$eval("#lightsOn", (e) => e.textContent);
    await page.waitForFunction(() => /^\d+ of 22 on$/.test(document.getElementById("lightsOn").textContent), {
      timeout: 10000,
    });
    const before = await lights();
    await page.keyboard.press("l");
    await page.waitForFunction((seen) => document.getElementById("lightsOn").textContent !== seen, { timeout: 10000 }, before);
    const switched = await lights();
    await page.keyboard.press("l");
    await page.waitForFunction((seen) => document.getElementById("lightsOn").textContent === seen, { timeout: 10000 }, before);
    assert.notEqual(switched, before);
    assert.deepEqual(problems, []);
  });

  it("shows the scripted throw in its event list", async () => {
    await page.click('#accelerationButtons button[data-value="100"]');
    await page.waitForFunction(
      () => [...document.querySelectorAll("#events li")].some((li) => li.textContent.includes("release:")),
      { timeout: 60000 },
    );
    const releases = await page.$$eval("#events li", (items) => items.filter((li) => li.textContent.includes("release:")).length);
    assert.equal(releases, 1);
    await page.screenshot({ path: `${process.env.SCREENSHOT_DIR ?? "."}/view-page-after-release.png`, fullPage: true });
    assert.deepEqual(problems, []);
  });

  it("is refused, and changes nothing, without its token", async () => {
    const answer = await page.evaluate(async () => {
      const pause = await fetch("/api/action", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ type: "pause", value: true }),
      });
      const state = await fetch("/api/state?token=" + new URLSearchParams(location.search).get("token"));
      return { status: pause.status, paused: (await state.json()).paused };
    });
    assert.equal(answer.status, 401);
    assert.equal(answer.paused, false);
  });
});

describe("the release done from the page", () => {
  let session;
  let page;

  before(async () => {
    session = await openView(["--no-actions"]);
    ({ page } = session);
  });

  after(async () => {
    assert.equal(await session?.close(), 0);
  });

  it("opens the dialog by its command, arms it, and the throw shows as the release", async () => {
    const buttonNamed = (label) =>
      page.waitForFunction(
        (text) => [...document.querySelectorAll("button")].find((b) => b.textContent === text),
        { timeout: 10000 },
        label,
      );
    await (await buttonNamed("Veskar Payload Release")).click();
    await (await buttonNamed("Arm Payload Release")).click();
    await buttonNamed("Disarm Payload Release");  // the dialog procedure ran and changed the caption
    await page.click('#accelerationButtons button[data-value="100"]');
    await page.waitForFunction(
      () => [...document.querySelectorAll("#events li")].some((li) => li.textContent.includes("release: Veskar1 port 4")),
      { timeout: 90000 },
    );
    await page.screenshot({ path: `${process.env.SCREENSHOT_DIR ?? "."}/view-page-released-from-the-page.png` });
  });
});
