#!/usr/bin/env node
// Two builds of the web page side by side, the new one opened both in
// Finnish and in English (by a browser whose language is English): the
// bytes each page transfers (every file it loads, as is and gzipped) and
// the time from navigation to the first question on the screen ("Anna
// pelaajan 1 nimi:", "Enter the name of player 1:") in headless Chromium,
// under the mobile profile of web performance audits (a 412 x 823 touch
// screen, 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up, CPU slowed
// 4x). Each site is served from 127.0.0.1, gzipped (zlib level 6, as
// common servers do) unless --uncompressed; every run has a fresh browser
// context and so an empty cache, and the runs of the pages take turns. The
// median of the runs is reported.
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

// The pages measured: the old site in Finnish (the only language it
// has), the new one in each language; the browser's language chooses.
const PAGES = [
  { site: 0, name: "old", languages: ["fi"], question: "Anna pelaajan 1 nimi:" },
  { site: 1, name: "new fi", languages: ["fi"], question: "Anna pelaajan 1 nimi:" },
  { site: 1, name: "new en", languages: ["en-GB"], question: "Enter the name of player 1:" },
];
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

// Serves a folder, gzipped or not, and notes in served() (the page being
// measured) every file asked for with its size as is and gzipped.
function serve(folder, gzip, served) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(folder, name === "/" ? "index.html" : name);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    const packed = zlib.gzipSync(body, { level: 6 });
    served().set(path.relative(folder, file), { raw: body.length, gzip: packed.length });
    const headers = { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                      "Cache-Control": "no-store" };
    if (gzip) headers["Content-Encoding"] = "gzip";
    response.writeHead(200, headers);
    response.end(gzip ? packed : body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Milliseconds from navigation to the first question in the terminal's
// rows, checked at every animation frame from the document's start (a
// check set up once the document has loaded would miss a question drawn
// before it), in a browser speaking languages.
async function firstQuestion(browser, address, throttle, languages, question) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.evaluateOnNewDocument((languages, question) => {
      Object.defineProperty(Navigator.prototype, "languages", { get: () => languages });
      const check = () => {
        const rows = document.querySelector(".xterm-rows");
        if (rows && rows.textContent.includes(question)) window.rerizevFirstQuestion = performance.now();
        else requestAnimationFrame(check);
      };
      requestAnimationFrame(check);
    }, languages, question);
    await page.setViewport(throttle ? PHONE : DESKTOP);
    const session = await page.createCDPSession();
    await session.send("Network.enable");
    if (throttle) {
      await session.send("Network.emulateNetworkConditions", { offline: false, ...MOBILE });
      await session.send("Emulation.setCPUThrottlingRate", { rate: CPU_SLOWDOWN });
    }
    await page.goto(address, { waitUntil: "domcontentloaded", timeout: 120000 });
    const shown = await page.waitForFunction(() => window.rerizevFirstQuestion,
                                             { polling: 50, timeout: 120000 });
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
  console.log(`${"file".padEnd(16)}${results.map((result) => columns.map((c) =>
    pad(`${result.name} ${c}`, 16)).join("")).join("")}`);
  const totals = results.map(() => [0, 0]);
  for (const name of names) {
    let line = name.padEnd(16);
    results.forEach((result, i) => {
      const sizes = result.served.get(name);
      line += sizes ? pad(sizes.raw, 16) + pad(sizes.gzip, 16) : pad("-", 16) + pad("-", 16);
      if (sizes) {
        totals[i][0] += sizes.raw;
        totals[i][1] += sizes.gzip;
      }
    });
    console.log(line);
  }
  console.log("total".padEnd(16) + totals.map(([raw, gzip]) => pad(raw, 16) + pad(gzip, 16)).join(""));
  const profile = options.throttle
    ? `mobile profile (412 x 823 touch screen, 150 ms, 1.6 Mbit/s down, 750 kbit/s up, ` +
      `CPU ${CPU_SLOWDOWN}x slower)`
    : "1350 x 940 window, no throttling";
  console.log(`\nfirst question on screen, served ${options.gzip ? "gzipped" : "uncompressed"}, ` +
              `${profile}, median of ${options.runs}:`);
  for (const result of results) {
    const seconds = result.times.map((time) => (time / 1000).toFixed(2)).join(", ");
    console.log(`  ${result.name}: ${(median(result.times) / 1000).toFixed(2)} s  ` +
                `(runs: ${seconds}; ${options.sites[result.site]})`);
  }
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
  const results = PAGES.map((page) => ({ ...page, served: new Map(), times: [] }));
  let measured = null;
  const servers = [];
  try {
    for (const site of options.sites) servers.push(await serve(site, options.gzip, () => measured.served));
    for (let run = 0; run < options.runs; ++run) {
      for (const result of results) {
        measured = result;
        const address = `http://127.0.0.1:${servers[result.site].address().port}/`;
        result.times.push(await firstQuestion(browser, address, options.throttle, result.languages,
                                              result.question));
      }
    }
    report(options, results);
  } finally {
    await browser.close();
    for (const server of servers) server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error.message || error);
  process.exit(1);
});
