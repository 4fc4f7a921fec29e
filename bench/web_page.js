#!/usr/bin/env node
// Two builds of the web page side by side: the bytes each one transfers
// (every file it loads, as is and gzipped) and the time from navigation to
// the first question on the screen ("Anna pelaajan 1 nimi:") in headless
// Chromium, under the mobile profile of web performance audits (a 412 x 823
// touch screen, 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up, CPU
// slowed 4x). Each site is
// served from 127.0.0.1, gzipped (zlib level 6, as common servers do)
// unless --uncompressed; every run has a fresh browser context and so an
// empty cache, and the runs of the two sites take turns. The median of the
// runs is reported.
//
// Usage: node bench/web_page.js OLD_SITE NEW_SITE [--runs N] [--uncompressed]
//            [--desktop] [--chromium PATH]
//   --desktop  a 1350 x 940 window, no network or CPU throttling
"use strict";

const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const { createRequire } = require("node:module");

const webRequire = createRequire(path.join(__dirname, "..", "web", "package.json"));
const puppeteer = webRequire("puppeteer-core");

const QUESTION = "Anna pelaajan 1 nimi:";
const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
                ".wasm": "application/wasm", ".json": "application/json", ".png": "image/png" };
const MOBILE = { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const CPU_SLOWDOWN = 4;
// The audits' phone: a touch screen of 412 x 823 CSS pixels.
const PHONE = { width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true };
const DESKTOP = { width: 1350, height: 940 };

function parseArguments(argv) {
  const options = { sites: [], runs: 5, gzip: true, throttle: true, chromium: "/usr/bin/chromium" };
  for (let i = 0; i < argv.length; ++i) {
    const argument = argv[i];
    if (argument === "--runs") options.runs = Number(argv[++i]);
    else if (argument === "--uncompressed") options.gzip = false;
    else if (argument === "--desktop") options.throttle = false;
    else if (argument === "--chromium") options.chromium = argv[++i];
    else if (argument.startsWith("--")) throw new Error(`unknown option ${argument}`);
    else options.sites.push(path.resolve(argument));
  }
  if (options.sites.length !== 2 || !(options.runs >= 1)) {
    throw new Error("usage: node bench/web_page.js OLD_SITE NEW_SITE [--runs N] [--uncompressed] " +
                    "[--desktop] [--chromium PATH]");
  }
  for (const site of options.sites) {
    if (!fs.existsSync(path.join(site, "index.html"))) throw new Error(`no index.html in ${site}`);
  }
  return options;
}

// Serves a folder, gzipped or not, and notes every file asked for with its
// size as is and gzipped.
function serve(folder, gzip) {
  const served = new Map();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(folder, name === "/" ? "index.html" : name);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    const packed = zlib.gzipSync(body, { level: 6 });
    served.set(path.relative(folder, file), { raw: body.length, gzip: packed.length });
    const headers = { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                      "Cache-Control": "no-store" };
    if (gzip) headers["Content-Encoding"] = "gzip";
    response.writeHead(200, headers);
    response.end(gzip ? packed : body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({ server, served })));
}

// Milliseconds from navigation to the first question in the terminal's
// rows, checked at every animation frame.
async function firstQuestion(browser, address, throttle) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(throttle ? PHONE : DESKTOP);
    const session = await page.createCDPSession();
    await session.send("Network.enable");
    if (throttle) {
      await session.send("Network.emulateNetworkConditions", { offline: false, ...MOBILE });
      await session.send("Emulation.setCPUThrottlingRate", { rate: CPU_SLOWDOWN });
    }
    await page.goto(address, { waitUntil: "domcontentloaded", timeout: 120000 });
    const shown = await page.waitForFunction((question) => {
      const rows = document.querySelector(".xterm-rows");
      return rows && rows.textContent.includes(question) ? performance.now() : false;
    }, { polling: "raf", timeout: 120000 }, QUESTION);
    return await shown.jsonValue();
  } finally {
    await context.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const pad = (text, width) => String(text).padStart(width);

function report(options, results) {
  const names = [...new Set(results.flatMap((result) => [...result.served.keys()]))].sort();
  const columns = ["as is", "gzipped"];
  console.log(`${"file".padEnd(16)}${results.map((_, i) => columns.map((c) =>
    pad(`${i ? "new" : "old"} ${c}`, 14)).join("")).join("")}`);
  const totals = results.map(() => [0, 0]);
  for (const name of names) {
    let line = name.padEnd(16);
    results.forEach((result, i) => {
      const sizes = result.served.get(name);
      line += sizes ? pad(sizes.raw, 14) + pad(sizes.gzip, 14) : pad("-", 14) + pad("-", 14);
      if (sizes) {
        totals[i][0] += sizes.raw;
        totals[i][1] += sizes.gzip;
      }
    });
    console.log(line);
  }
  console.log("total".padEnd(16) + totals.map(([raw, gzip]) => pad(raw, 14) + pad(gzip, 14)).join(""));
  const profile = options.throttle
    ? `mobile profile (412 x 823 touch screen, 150 ms, 1.6 Mbit/s down, 750 kbit/s up, ` +
      `CPU ${CPU_SLOWDOWN}x slower)`
    : "1350 x 940 window, no throttling";
  console.log(`\nfirst question on screen, served ${options.gzip ? "gzipped" : "uncompressed"}, ` +
              `${profile}, median of ${options.runs}:`);
  results.forEach((result, i) => {
    const seconds = result.times.map((time) => (time / 1000).toFixed(2)).join(", ");
    console.log(`  ${i ? "new" : "old"}: ${(median(result.times) / 1000).toFixed(2)} s  ` +
                `(runs: ${seconds}; ${result.site})`);
  });
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "rerizev-bench-"));
  const browser = await puppeteer.launch({
    executablePath: options.chromium,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  const results = [];
  try {
    for (const site of options.sites) {
      const { server, served } = await serve(site, options.gzip);
      results.push({ site, server, served, times: [],
                     address: `http://127.0.0.1:${server.address().port}/` });
    }
    for (let run = 0; run < options.runs; ++run) {
      for (const result of results) {
        result.times.push(await firstQuestion(browser, result.address, options.throttle));
      }
    }
    report(options, results);
  } finally {
    await browser.close();
    for (const result of results) result.server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error.message || error);
  process.exit(1);
});
