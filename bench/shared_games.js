#!/usr/bin/env node
// How many shared games one server process holds. For each scale it starts
// a fresh server on 127.0.0.1, opens that many games with several headless
// pages each (a Y.Doc and the standard WebSocket provider per page, as the
// browser page has), seeds every game's record as a played game leaves it
// (format, seed, computers, seats and a few hundred short answers, appended
// one at a time by the page whose question it is), and then plays: every
// game appends one answer every couple of seconds from its pages in turn.
// It measures the server's resident memory before and after opening the
// games, its CPU time over the played window, and the time from an answer
// appended on one page to its arrival on each other page of the game.
//
// Usage: node bench/shared_games.js [--games 1,100,1000] [--pages 4]
//            [--answers 300] [--interval 2] [--window S] [--server auto]
//            [--timeout 1200] [--latency-limit 250]
//   --games          the scales: numbers of open games, comma-separated
//   --pages          pages (WebSocket connections) per game
//   --answers        answers in each game's record before the played window
//   --interval       seconds between two answers of one game while playing
//   --window         seconds of play measured at every scale (by default 4
//                    below 100 games, where a game costs too little to need
//                    more, and 20 from 100 games on)
//   --server         serve: web/serve.js (site and rooms on one port);
//                    standard: the provider's own server; auto: serve when
//                    web/serve.js exists and answers, else standard
//   --timeout        seconds after which the whole run gives up
//   --latency-limit  milliseconds of p95 arrival time still fit for play
//                    (250 by default: an eighth of the time between two
//                    answers, and less than a player watching notices)
"use strict";

const childProcess = require("node:child_process");
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { performance, monitorEventLoopDelay } = require("node:perf_hooks");
const { createRequire } = require("node:module");

const WEB = path.join(__dirname, "..", "web");
const webRequire = createRequire(path.join(WEB, "package.json"));
const Y = webRequire("yjs");
const { WebsocketProvider } = webRequire("y-websocket");
const WebSocket = webRequire("ws");

const HOST = "127.0.0.1";
const STANDARD_SERVER = path.join(WEB, "node_modules", "@y", "websocket-server", "src", "server.js");
const OWN_SERVER = path.join(WEB, "serve.js");
// What players type: names, menu letters, sums, empty continues.
const ANSWERS = ["Aino", "Eero", "E", "", "K", "O", "M", "1", "2", "12", "150", "L", "Myy", "3"];
const RECORD_FORMAT = 1;
// Answers one page gives in a row before the turn passes on while seeding.
const ANSWERS_PER_TURN = 6;
// Connections being opened at once: a burst of thousands would overflow
// the listening socket's backlog and turn into reconnection back-off.
const OPENING_AT_ONCE = 200;
// A provider announces its page's presence again this long after the last time.
const AWARENESS_RENEWAL_MS = 15_000;
const SYNC_TIMEOUT_MS = 60_000;
const SEED_TIMEOUT_MS = 300_000;
const DRAIN_TIMEOUT_MS = 10_000;

function fail(message) {
  const error = new Error(message);
  error.plain = true;
  throw error;
}

function parseArguments(argv) {
  const options = {
    games: [1, 100, 1000], pages: 4, answers: 300, interval: 2, window: null,
    server: "auto", timeout: 1200, latencyLimit: 250,
  };
  const positive = (name, text, integer) => {
    const value = Number(text);
    if (text === undefined || !Number.isFinite(value) || value <= 0 || (integer && !Number.isInteger(value)))
      fail(`${name} needs a positive ${integer ? "whole " : ""}number, not ${JSON.stringify(text)}`);
    return value;
  };
  for (let i = 0; i < argv.length; ++i) {
    let name = argv[i];
    let value;
    const equals = name.indexOf("=");
    if (name.startsWith("--") && equals > 0) {
      value = name.slice(equals + 1);
      name = name.slice(0, equals);
    } else if (name !== "--help" && name !== "-h") {
      value = argv[++i];
    }
    switch (name) {
      case "--games":
        if (value === undefined) fail("--games needs a list of numbers");
        options.games = value.split(",").map((part) => positive("--games", part.trim(), true));
        break;
      case "--pages": options.pages = positive(name, value, true); break;
      case "--answers": options.answers = positive(name, value, true); break;
      case "--interval": options.interval = positive(name, value, false); break;
      case "--window": options.window = positive(name, value, false); break;
      case "--timeout": options.timeout = positive(name, value, false); break;
      case "--latency-limit": options.latencyLimit = positive(name, value, false); break;
      case "--server":
        if (!["auto", "serve", "standard"].includes(value)) fail("--server is auto, serve or standard");
        options.server = value;
        break;
      case "--help": case "-h":
        process.stdout.write(fs.readFileSync(__filename, "utf8").split("\n").slice(1, 29)
          .map((line) => line.replace(/^\/\/ ?/, "")).join("\n") + "\n");
        process.exit(0);
        break;
      default:
        fail(`unknown argument ${JSON.stringify(argv[i])} (--help lists them)`);
    }
  }
  if (options.pages < 2) fail("--pages must be at least 2: an answer must reach another page");
  return options;
}

// ---- The server process: its figures from /proc

function openFilesLimit(pid) {
  const limits = fs.readFileSync(`/proc/${pid}/limits`, "utf8");
  const line = limits.split("\n").find((text) => text.startsWith("Max open files"));
  const soft = line && line.trim().split(/\s+/)[3];
  return soft === "unlimited" ? Infinity : Number(soft);
}

function residentKiB(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, "utf8");
  const match = /^VmRSS:\s+(\d+) kB/m.exec(status);
  if (!match) fail(`no VmRSS for process ${pid}`);
  return Number(match[1]);
}

// utime + stime in clock ticks.
function cpuTicks(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  // The command name is in parentheses and may hold spaces: count fields
  // from after its closing one, where field 3 (the state) starts.
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  return Number(fields[11]) + Number(fields[12]);
}

function clockTicksPerSecond() {
  try {
    const ticks = Number(childProcess.execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }).trim());
    if (ticks > 0) return ticks;
  } catch (error) {
    // no getconf: Linux reports times in hundredths of a second
  }
  return 100;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once("error", reject);
    server.listen(0, HOST, () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Opens one WebSocket to a throw-away room and closes it: the server is up
// and speaks WebSocket where the pages will connect.
function probe(port) {
  return new Promise((resolve) => {
    const socket = new WebSocket(`ws://${HOST}:${port}/bench-probe`);
    const done = (ok) => {
      socket.removeAllListeners();
      socket.on("error", () => {});
      socket.terminate();
      resolve(ok);
    };
    socket.once("open", () => done(true));
    socket.once("error", () => done(false));
  });
}

class Server {
  constructor(kind, port, siteDir) {
    this.kind = kind;
    this.port = port;
    this.output = "";
    const env = { ...process.env, HOST, PORT: String(port) };
    const args = kind === "serve"
      ? [OWN_SERVER, "--port", String(port), "--host", HOST, "--site", siteDir]
      : [STANDARD_SERVER];
    this.child = childProcess.spawn(process.execPath, args, { env, stdio: ["ignore", "pipe", "pipe"] });
    this.exited = new Promise((resolve) => this.child.once("exit", (code, signal) => {
      this.exitStatus = signal || code;
      resolve();
    }));
    const keep = (chunk) => { this.output = (this.output + chunk).slice(-4000); };
    this.child.stdout.on("data", keep);
    this.child.stderr.on("data", keep);
    this.child.once("error", (error) => keep(String(error)));
  }

  get pid() { return this.child.pid; }
  get running() { return this.exitStatus === undefined; }

  async ready(timeoutMs) {
    const deadline = Date.now() + timeoutMs;
    while (Date.now() < deadline) {
      if (!this.running) return false;
      if (await probe(this.port)) return true;
      await sleep(50);
    }
    return false;
  }

  async stop() {
    if (!this.running) return;
    this.child.kill("SIGTERM");
    const killed = await Promise.race([this.exited.then(() => true), sleep(3000).then(() => false)]);
    if (!killed) {
      this.child.kill("SIGKILL");
      await this.exited;
    }
  }
}

let liveServer = null;

async function startServer(kind, siteDir) {
  const kinds = kind === "auto" ? (fs.existsSync(OWN_SERVER) ? ["serve", "standard"] : ["standard"]) : [kind];
  for (const candidate of kinds) {
    if (candidate === "serve" && !fs.existsSync(OWN_SERVER)) fail(`${OWN_SERVER} does not exist`);
    const server = new Server(candidate, await freePort(), siteDir);
    liveServer = server;
    if (await server.ready(10_000)) return server;
    await server.stop();
    liveServer = null;
    const why = `the ${candidate} server did not accept WebSocket connections` +
      (server.output ? `; it said:\n${server.output.trim()}` : "");
    if (candidate === kinds[kinds.length - 1]) fail(why);
    process.stderr.write(`${why}\nfalling back to the standard server\n`);
  }
  throw new Error("unreachable");
}

// ---- The games

// One headless page: its copy of the record and its connection.
class Page {
  constructor(game, index, url) {
    this.game = game;
    this.index = index;
    this.doc = new Y.Doc();
    this.answers = this.doc.getArray("answers");
    this.waiting = null;  // { length, resolve } while seeding waits for arrivals
    this.answers.observe((event) => this.arrived(event));
    // Pages in one node process would otherwise also talk over a
    // BroadcastChannel, past the server.
    this.provider = new WebsocketProvider(url, game.room, this.doc,
      { WebSocketPolyfill: WebSocket, disableBc: true });
    this.synced = new Promise((resolve) => {
      if (this.provider.synced) resolve();
      else this.provider.on("sync", (isSynced) => { if (isSynced) resolve(); });
    });
    this.provider.on("connection-error", () => { ++game.bench.connectionErrors; });
  }

  arrived(event) {
    const now = performance.now();
    if (!event.transaction.local && this.game.bench.measuring) {
      let position = 0;
      for (const change of event.changes.delta) {
        if (change.retain) position += change.retain;
        if (change.insert) {
          for (let i = 0; i < change.insert.length; ++i) this.game.received(position + i, now);
          position += change.insert.length;
        }
      }
    }
    if (this.waiting && this.answers.length >= this.waiting.length) {
      const { resolve } = this.waiting;
      this.waiting = null;
      resolve();
    }
  }

  lengthReached(length) {
    if (this.answers.length >= length) return Promise.resolve();
    return new Promise((resolve) => { this.waiting = { length, resolve }; });
  }

  answer(text) {
    this.answers.push([text]);
  }

  close() {
    this.provider.destroy();
    this.doc.destroy();
  }
}

class Game {
  constructor(bench, number) {
    this.bench = bench;
    this.number = number;
    this.room = `game-${number}`;
    this.pages = [];
    this.sentAt = new Map();  // answer position -> when it was appended
    this.turn = 0;
    this.timer = null;
  }

  open(url, pages) {
    for (let i = 0; i < pages; ++i) this.pages.push(new Page(this, i, url));
  }

  // The first page writes the game's settings, every page takes its seat,
  // then the pages answer in turns, each waiting for the previous page's
  // answers to arrive before it answers, as a played game does.
  async seed(answers) {
    const first = this.pages[0];
    first.doc.transact(() => {
      const game = first.doc.getMap("game");
      game.set("format", RECORD_FORMAT);
      game.set("seed", (this.number * 2654435761) >>> 0);
      game.set("computers", 1);
    });
    for (const page of this.pages)
      page.doc.getMap("seats").set(String(page.index + 1), { name: ANSWERS[page.index % 2], client: page.doc.clientID });
    let given = 0;
    while (given < answers) {
      const page = this.pages[this.turn++ % this.pages.length];
      await page.lengthReached(given);
      for (let i = 0; i < ANSWERS_PER_TURN && given < answers; ++i, ++given)
        page.answer(ANSWERS[(this.number + given) % ANSWERS.length]);
    }
    await Promise.all(this.pages.map((page) => page.lengthReached(answers)));
  }

  // One answer from the page whose turn it is.
  play() {
    const page = this.pages[this.turn++ % this.pages.length];
    const position = page.answers.length;
    this.sentAt.set(position, performance.now());
    ++this.bench.sent;
    page.answer(ANSWERS[(this.number + position) % ANSWERS.length]);
  }

  received(position, now) {
    const sent = this.sentAt.get(position);
    if (sent === undefined) return;
    this.bench.samples.push(now - sent);
  }

  close() {
    clearTimeout(this.timer);
    clearInterval(this.timer);
    for (const page of this.pages) page.close();
  }
}

async function withTimeout(promise, ms, message) {
  let timer;
  const expired = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(message())), ms); });
  try {
    return await Promise.race([promise, expired]);
  } finally {
    clearTimeout(timer);
  }
}

function quantile(sorted, q) {
  if (sorted.length === 0) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
}

async function measureScale(options, count, siteDir, ticksPerSecond) {
  const server = await startServer(options.server, siteDir);
  const bench = { measuring: false, samples: [], sent: 0, connectionErrors: 0 };
  const games = [];
  try {
    const serverLimit = openFilesLimit(server.pid);
    if (serverLimit < count * options.pages + 100)
      fail(`the server may open ${serverLimit} files, and ${count * options.pages} connections need ` +
           `more: raise the limit (ulimit -n) before running`);
    await sleep(500);
    const idleKiB = residentKiB(server.pid);
    const url = `ws://${HOST}:${server.port}`;

    // Open the games a slice at a time, each slice synced before the next,
    // the slices spread over the awareness renewal period: every page
    // renews its presence that long after it connected, and pages that all
    // connected within a second or two would renew in one burst that no
    // real set of players makes.
    const openStart = performance.now();
    const gamesAtOnce = Math.max(1, Math.floor(OPENING_AT_ONCE / options.pages));
    const spreadMs = count >= 100 ? AWARENESS_RENEWAL_MS : 0;
    for (let first = 0; first < count; first += gamesAtOnce) {
      await sleep(openStart + (first / count) * spreadMs - performance.now());
      const slice = [];
      for (let number = first; number < Math.min(count, first + gamesAtOnce); ++number) {
        const game = new Game(bench, number);
        games.push(game);
        game.open(url, options.pages);
        slice.push(game);
      }
      const pages = slice.flatMap((game) => game.pages);
      await withTimeout(Promise.all(pages.map((page) => page.synced)), SYNC_TIMEOUT_MS, () => {
        const open = games.flatMap((game) => game.pages).filter((page) => page.provider.synced).length;
        return `${open} of ${games.length * options.pages} pages synced after ${SYNC_TIMEOUT_MS / 1000} s ` +
          `(${bench.connectionErrors} connection errors${server.running ? "" : "; the server exited: " + server.output.trim()})`;
      });
    }
    const openSeconds = (performance.now() - openStart) / 1000;

    const seedStart = performance.now();
    await withTimeout(Promise.all(games.map((game) => game.seed(options.answers))), SEED_TIMEOUT_MS,
      () => `seeding ${count} games took more than ${SEED_TIMEOUT_MS / 1000} s`);
    const seedSeconds = (performance.now() - seedStart) / 1000;
    await sleep(count < 100 ? 1000 : 2000);  // let the server's buffers and collections settle
    const openKiB = residentKiB(server.pid);
    const updateBytes = Y.encodeStateAsUpdate(games[0].pages[0].doc).length;

    // Play: every game answers once per interval, the games spread evenly
    // over the interval so the load is steady.
    const windowSeconds = options.window ?? (count < 100 ? 4 : 20);
    const intervalMs = options.interval * 1000;
    const loopDelay = monitorEventLoopDelay({ resolution: 10 });
    bench.measuring = true;
    const ticksBefore = cpuTicks(server.pid);
    const ownBefore = process.cpuUsage();
    const windowStart = performance.now();
    loopDelay.enable();
    for (const game of games) {
      game.timer = setTimeout(() => {
        game.play();
        game.timer = setInterval(() => game.play(), intervalMs);
      }, (game.number / count) * intervalMs);
    }
    await sleep(windowSeconds * 1000);
    for (const game of games) { clearTimeout(game.timer); clearInterval(game.timer); }
    const ticksAfter = cpuTicks(server.pid);
    const ownCpu = process.cpuUsage(ownBefore);
    const elapsed = (performance.now() - windowStart) / 1000;
    loopDelay.disable();

    // The last answers still travelling are waited for, not dropped.
    const expected = () => bench.sent * (options.pages - 1);
    const drainEnd = Date.now() + DRAIN_TIMEOUT_MS;
    while (bench.samples.length < expected() && Date.now() < drainEnd) await sleep(20);
    bench.measuring = false;
    const playedKiB = residentKiB(server.pid);

    const sorted = Float64Array.from(bench.samples).sort();
    const serverCpu = ((ticksAfter - ticksBefore) / ticksPerSecond) / elapsed * 100;
    return {
      games: count,
      connections: count * options.pages,
      server: server.kind,
      serverFiles: serverLimit,
      idleKiB, openKiB, playedKiB,
      perGameKiB: (openKiB - idleKiB) / count,
      cpu: serverCpu,
      cpuPerGame: serverCpu / count,
      ownCpu: (ownCpu.user + ownCpu.system) / 1e6 / elapsed * 100,
      loopDelayP99: loopDelay.percentile(99) / 1e6,
      loopDelayMax: loopDelay.max / 1e6,
      sent: bench.sent,
      samples: sorted.length,
      lost: expected() - sorted.length,
      median: quantile(sorted, 0.5),
      p95: quantile(sorted, 0.95),
      max: sorted.length ? sorted[sorted.length - 1] : NaN,
      windowSeconds: elapsed,
      openSeconds, seedSeconds, updateBytes,
      connectionErrors: bench.connectionErrors,
    };
  } finally {
    for (const game of games) game.close();
    await sleep(100);
    await server.stop();
    liveServer = null;
  }
}

// ---- Report

const mib = (kib) => (kib / 1024).toFixed(1);
const ms = (value) => Number.isNaN(value) ? "-" : value < 10 ? value.toFixed(2) : value.toFixed(1);
const whole = (value) => Math.floor(value).toLocaleString("en-US");

function table(results) {
  const lines = [
    "| games | connections | server RSS idle / open | RSS per game | server CPU (% of a core) | CPU per game | latency median / p95 / max (ms) | samples |",
    "|---:|---:|---:|---:|---:|---:|---:|---:|",
  ];
  for (const r of results) {
    lines.push(`| ${whole(r.games)} | ${whole(r.connections)} | ${mib(r.idleKiB)} / ${mib(r.openKiB)} MiB | ` +
      `${r.perGameKiB.toFixed(1)} KiB | ${r.cpu.toFixed(1)} % | ${r.cpuPerGame.toFixed(4)} % | ` +
      `${ms(r.median)} / ${ms(r.p95)} / ${ms(r.max)} | ${whole(r.samples)} |`);
  }
  return lines.join("\n");
}

// Extrapolates linearly from the largest scale, where the fixed costs weigh
// least, to the number of games each resource allows.
function capacity(results, options) {
  const top = results[results.length - 1];
  const heapLimitMiB = require("node:v8").getHeapStatistics().heap_size_limit / 2 ** 20;
  const lines = [];
  const bounds = [];
  if (top.perGameKiB > 0) {
    const budgetKiB = heapLimitMiB * 1024 - top.idleKiB;
    const games = budgetKiB / top.perGameKiB;
    bounds.push({ resource: "memory", games });
    lines.push(`- memory: (${whole(heapLimitMiB)} MiB, node's default heap limit here, − ${mib(top.idleKiB)} MiB idle) ` +
      `/ ${top.perGameKiB.toFixed(1)} KiB per game ≈ ${whole(games)} games (resident memory counted against the ` +
      `heap limit, so on the safe side)`);
  }
  if (top.cpuPerGame > 0) {
    const games = 100 / top.cpuPerGame;
    bounds.push({ resource: "CPU", games });
    lines.push(`- CPU: 100 % of one core (a node process runs its JavaScript on one) / ${top.cpuPerGame.toFixed(4)} % ` +
      `per game ≈ ${whole(games)} games, at one answer per game every ${options.interval} s`);
  }
  const slow = results.find((r) => r.p95 > options.latencyLimit);
  if (slow) {
    const fit = results.filter((r) => r.games < slow.games);
    const games = fit.length ? fit[fit.length - 1].games : 0;
    bounds.push({ resource: "latency", games });
    lines.push(`- latency: p95 ${ms(slow.p95)} ms at ${whole(slow.games)} games, over the ${options.latencyLimit} ms limit: ` +
      (fit.length ? `${whole(games)} games is the largest measured scale within it` : "no measured scale is within it") +
      `; the pages' own event loop stalled up to ${ms(slow.loopDelayMax)} ms there, which the arrival times include`);
  } else {
    lines.push(`- latency: p95 ${ms(top.p95)} ms at ${whole(top.games)} games, within the ${options.latencyLimit} ms limit; ` +
      "it grows as the server's core fills, so it runs out with the CPU" +
      (top.loopDelayMax >= top.p95 ? `; the tail is partly this process's own: its event loop, which runs all ` +
        `${whole(top.connections)} pages, stalled up to ${ms(top.loopDelayMax)} ms` : ""));
  }
  if (Number.isFinite(top.serverFiles)) {
    const games = (top.serverFiles - 100) / options.pages;
    lines.push(`- open files: the server may open ${whole(top.serverFiles)} (ulimit -n), one a connection: ` +
      `(${whole(top.serverFiles)} − 100) / ${options.pages} ≈ ${whole(games)} games; a setting to raise, not a resource`);
  }
  if (bounds.length === 0) return lines.join("\n");
  bounds.sort((a, b) => a.games - b.games);
  const first = bounds[0];
  lines.push("", `One server process holds about ${whole(first.games)} games of ${options.pages} pages; ` +
    `${first.resource} runs out first.`);
  return lines.join("\n");
}

async function main() {
  const started = performance.now();
  const options = parseArguments(process.argv.slice(2));
  if (process.platform !== "linux") fail("this benchmark reads the server's figures from /proc: Linux only");
  const most = Math.max(...options.games) * options.pages;
  const limit = openFilesLimit("self");
  if (limit < most + 100)
    fail(`${most} connections need more than ${most + 100} open files and this process may open ${limit}: ` +
         "raise the limit (ulimit -n) before running");

  // Every provider listens for the process's exit to close its connection.
  process.setMaxListeners(most + 20);

  const overall = setTimeout(() => {
    process.stderr.write(`gave up after ${options.timeout} s\n`);
    if (liveServer) liveServer.child.kill("SIGKILL");
    process.exit(1);
  }, options.timeout * 1000);

  const siteDir = fs.mkdtempSync(path.join(os.tmpdir(), "shared-games-site-"));
  fs.writeFileSync(path.join(siteDir, "index.html"), "<!doctype html><title>bench</title>\n");
  const ticksPerSecond = clockTicksPerSecond();
  const results = [];
  try {
    for (const count of options.games) {
      process.stderr.write(`${count} games × ${options.pages} pages...\n`);
      const result = await measureScale(options, count, siteDir, ticksPerSecond);
      results.push(result);
      process.stderr.write(`  opened in ${result.openSeconds.toFixed(1)} s, seeded in ${result.seedSeconds.toFixed(1)} s ` +
        `(record ${result.updateBytes} bytes), played ${result.windowSeconds.toFixed(1)} s: ${result.sent} answers; ` +
        `RSS after play ${mib(result.playedKiB)} MiB; this process ${result.ownCpu.toFixed(1)} % of a core, ` +
        `its event loop delay p99 ${ms(result.loopDelayP99)} ms, max ${ms(result.loopDelayMax)} ms` +
        (result.lost ? `; ${result.lost} arrivals missing` : "") +
        (result.connectionErrors ? `; ${result.connectionErrors} connection errors` : "") + "\n");
    }
  } finally {
    clearTimeout(overall);
    fs.rmSync(siteDir, { recursive: true, force: true });
  }

  const server = results[0].server === "serve" ? "web/serve.js" : "the standard server";
  process.stdout.write(`Server: ${server}, ${os.cpus().length} cores, node ${process.version}; ` +
    `${options.pages} pages a game, ${options.answers} answers seeded, one answer per game every ` +
    `${options.interval} s while playing.\n\n`);
  process.stdout.write(table(results) + "\n\n" + capacity(results, options) + "\n");
  const lost = results.reduce((sum, r) => sum + r.lost, 0);
  process.stdout.write(`\nRun time ${((performance.now() - started) / 1000).toFixed(1)} s.\n`);
  if (lost > 0) {
    process.stderr.write(`${lost} answers never arrived on some page\n`);
    process.exitCode = 1;
  }
}

process.on("exit", () => { if (liveServer && liveServer.running) liveServer.child.kill("SIGKILL"); });
for (const signal of ["SIGINT", "SIGTERM"])
  process.on(signal, () => process.exit(130));

main().catch((error) => {
  process.stderr.write(`shared_games: ${error.plain ? error.message : error.stack}\n`);
  process.exitCode = 1;
}).finally(() => {
  // Providers' and awareness timers are all stopped by now; anything left
  // (a socket the server never closed) must not keep the run alive.
  setTimeout(() => process.exit(), 500).unref();
});
