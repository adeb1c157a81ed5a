// What the page tests need around them: the program serving the view, and the browser.

import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { createInterface } from "node:readline";

import puppeteer from "puppeteer-core";

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (ctest sets it)`);
  return value;
}

// Starts `veskar-sim view` on a free port, with `options` after the command; resolves once it has printed its address.
// stop() sends SIGTERM and resolves to the exit status.
export function startView(options = []) {
  const child = spawn(required("VESKAR_SIM"), ["--root", required("VESKAR_ROOT"), "view", "--port", "0", ...options], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const exited = new Promise((resolve) => child.on("exit", (code, signal) => resolve(signal ?? code)));
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("veskar-sim view printed no address within 20 s")), 20000);
    child.on("error", reject);
    exited.then((status) => reject(new Error(`veskar-sim view ended (${status}) before printing its address`)));
    createInterface({ input: child.stdout }).once("line", (url) => {
      clearTimeout(timer);
      if (!/^http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]{32,}$/.test(url)) reject(new Error(`not an address: ${url}`));
      resolve({
        url,
        stop: () => {
          child.kill("SIGTERM");
          return exited;
        },
      });
    });
  });
}

// Headless Chromium with its software renderer for WebGL, which a machine without a
// graphics card needs.
export function launchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--window-size=1280,800"],
    defaultViewport: { width: 1280, height: 800 },
  });
}

// The program serving the view (started with `options`) and a page of the browser on it,
// gathering the page's console errors and uncaught exceptions in `problems`; with `live`,
// resolved once the page follows the run. close() closes the browser and stops the
// program, and resolves to the program's exit status.
export async function openView(options = [], { live = true } = {}) {
  const view = await startView(options);
  let browser;
  const close = async () => {
    await browser?.close();
    return view.stop();
  };
  try {
    browser = await launchBrowser();
    const page = await browser.newPage();
    const problems = [];
    page.on("console", (message) => {
      if (message.type() === "error") problems.push(message.text());
    });
    page.on("pageerror", (error) => problems.push(String(error)));
    await page.goto(view.url, { waitUntil: "load" });
    if (live) await page.waitForFunction(() => document.getElementById("link").textContent === "live", { timeout: 10000 });
    return { url: view.url, page, problems, close };
  } catch (error) {
    await close();
    throw error;
  }
}

// How many pixels of a screenshot of `selector` are beacon red, beacon green, and of the
// commonest colour, counted in the page (its security policy allows no data: address, so
// the PNG goes in as bytes). Also saves the screenshot as `file`.
export async function screenshotColours(page, selector, file) {
  const element = await page.$(selector);
  const png = Buffer.from(await element.screenshot());
  writeFileSync(file, png);
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const { data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    const counts = new Map();
    let red = 0;
    let green = 0;
    for (let i = 0; i < data.length; i += 4) {
      const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
      if (r > 170 && g < 110 && b < 110) ++red;
      if (g > 170 && r < 120 && b < 140) ++green;
      const key = (r >> 4) * 256 + (g >> 4) * 16 + (b >> 4);
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
    return { red, green, pixels: data.length / 4, commonest: Math.max(...counts.values()) };
  }, png.toString("base64"));
}
