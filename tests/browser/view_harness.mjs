// What the page tests need around them: the program serving the view, and the browser.

import { spawn } from "node:child_process";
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
