#!/usr/bin/env node
// What shared games cost the record server, side by side in one run:
// - one: one web/serve.js process keeping the games in its embedded store
//   (a temporary data folder);
// - redis: two web/serve.js processes sharing a Redis server (a temporary
//   data folder, append-only file on), each game's pages on one process as
//   a balancer that keeps a room on one process puts them;
// - split: the same two processes and Redis, each game's pages spread over
//   both, so that every answer crosses Redis.
// For each setup and number of games, the pages (record clients in this
// process: a document and the record engine's provider each, as a browser
// page has, without presence) open their games, write the setup and seat
// claims and a number of answers as a played game does, then every game
// appends one answer every couple of seconds, from its pages in turn. Measured: resident
// memory of the servers (and Redis) before and after the games opened,
// their CPU time over the played window, and the time from an answer
// appended on one page to its arrival on every other page of the game.
//
// Usage: node bench/shared_games.js [--games 1000,4000] [--setups one,redis,split]
//            [--pages 4] [--answers 40] [--interval 2] [--window 20]
// Every page is a connection, so the run needs (games x pages) + 100 open
// files in this process; it raises its own limit up to the hard one, and
// leaves out (saying so) any number of games beyond it.
"use strict";

const childProcess = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const { performance } = require("node:perf_hooks");
const { createRequire } = require("node:module");
const { temporaryFolder, startRedis, startServe, stop } = require("../tests/web/servers");

const webRequire = createRequire(path.join(__dirname, "..", "web", "package.json"));
const Y = webRequire("yjs");
const { HocuspocusProvider } = webRequire("@hocuspocus/provider");
// A socket closed while it still connects reports an error the provider
// does not listen for; here it is one more page gone, not the run's end.
class WebSocket extends webRequire("ws") {
  constructor(...args) {
    super(...args);
    this.on("error", () => {});
  }
}

// What players type: menu numbers, sums, empty lines, keys at a pause.
const ANSWERS = ["1", "", null, "3", "150", "", "2", null, "12", "L"];
// Pages opened at once: a burst of thousands would overflow the listening
// socket's backlog and turn into reconnection back-off.
const OPENING_AT_ONCE = 200;
const TIMEOUT = 600_000;

function parseArguments(argv) {
  const options = { games: [1000, 4000], setups: ["one", "redis", "split"], pages: 4, answers: 40,
                    interval: 2, window: 20 };
  for (let i = 0; i < argv.length; ++i) {
    const [name, given] = argv[i].split(/=(.*)/s);
    const value = given !== undefined ? given : argv[++i];
    if (name === "--help") {
      const lines = fs.readFileSync(__filename, "utf8").split("\n");
      process.stdout.write(lines.slice(1, lines.findIndex((line) => !line.startsWith("//") && line !== lines[0]))
        .map((line) => line.replace(/^\/\/ ?/, "")).join("\n") + "\n");
      process.exit(0);
    }
    const list = (text) => String(text).split(",");
    const number = (text) => {
      if (!/^[0-9]+(\.[0-9]+)?$/.test(String(text)) || Number(text) <= 0) {
        throw new Error(`${name} needs a positive number, not ${JSON.stringify(text)}`);
      }
      return Number(text);
    };
    if (name === "--games") options.games = list(value).map(number);
    else if (name === "--setups") {
      options.setups = list(value);
      if (!options.setups.every((setup) => ["one", "redis", "split"].includes(setup))) {
        throw new Error("--setups is a list of one, redis, split");
      }
    } else if (["--pages", "--answers", "--interval", "--window"].includes(name)) {
      options[name.slice(2)] = number(value);
    } else throw new Error(`unknown argument ${JSON.stringify(argv[i])} (--help lists them)`);
  }
  if (options.pages < 2) throw new Error("--pages must be at least 2: an answer must reach another page");
  return options;
}

// ---- Figures of a process, from /proc

const openFiles = (pid) => {
  const line = fs.readFileSync(`/proc/${pid}/limits`, "utf8").split("\n")
    .find((text) => text.startsWith("Max open files")).trim().split(/\s+/);
  const value = (text) => (text === "unlimited" ? Infinity : Number(text));
  return { soft: value(line[3]), hard: value(line[4]) };
};
const residentKiB = (pid) =>
  Number(/^VmRSS:\s+(\d+) kB/m.exec(fs.readFileSync(`/proc/${pid}/status`, "utf8"))[1]);
// utime + stime in clock ticks (a hundredth of a second on Linux).
function cpuTicks(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  return Number(fields[11]) + Number(fields[12]);
}
const TICKS = Number(childProcess.execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" })) || 100;

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, Math.max(0, milliseconds)));
const hex = (count) => Array.from({ length: count }, () => Math.floor(Math.random() * 16).toString(16)).join("");

// ---- The pages

class Page {
  constructor(game, index, url) {
    this.game = game;
    this.index = index;
    this.id = hex(32);
    this.doc = new Y.Doc();
    this.log = this.doc.getArray("log");
    // No presence: the pages of the game share only the record.
    this.provider = new HocuspocusProvider({ url, name: game.room, document: this.doc, awareness: null,
                                             WebSocketPolyfill: WebSocket });
    this.synced = new Promise((resolve) => this.provider.on("synced", resolve));
    this.provider.on("close", ({ event }) => {
      const code = event && event.code;
      game.bench.closed[code] = (game.bench.closed[code] || 0) + 1;
    });
    this.waiting = null;
    // Every entry that arrives from another page is timed against the
    // moment its page appended it.
    this.log.observe((event, transaction) => {
      if (transaction.local) return;
      const now = performance.now();
      for (const change of event.changes.delta) {
        for (const entry of change.insert || []) game.arrived(entry.n, now);
      }
      if (this.waiting && this.log.length >= this.waiting.length) this.waiting.resolve();
    });
  }

  reached(length) {
    if (this.log.length >= length) return Promise.resolve();
    return new Promise((resolve) => { this.waiting = { length, resolve }; });
  }

  append(entry) {
    this.log.push([entry]);
  }

  close() {
    this.provider.destroy();
    this.doc.destroy();
  }
}

class Game {
  constructor(bench, number, urls) {
    this.bench = bench;
    this.room = hex(32);
    this.number = number;
    this.turn = 0;
    this.sentAt = new Map();
    this.pages = urls.map((url, index) => new Page(this, index, url));
  }

  // The host writes the setup, every page claims a seat, and the pages
  // answer in turns, each once the previous answers have reached it.
  async seed(answers) {
    const host = this.pages[0];
    host.doc.transact(() => {
      const game = host.doc.getMap("game");
      for (const [name, value] of Object.entries({ format: 2, seed: this.number + 1, computers: 1,
                                                   host: host.id })) {
        game.set(name, value);
      }
    });
    for (const page of this.pages) {
      await page.reached(page.index);
      page.append({ s: page.index + 1, p: page.id });
    }
    for (let given = 0; given < answers; ++given) {
      const page = this.pages[this.turn++ % this.pages.length];
      const length = this.pages.length + given;
      await page.reached(length);
      page.append({ a: ANSWERS[given % ANSWERS.length], p: page.id, n: length });
    }
    this.given = answers;
    await Promise.all(this.pages.map((page) => page.reached(this.pages.length + answers)));
  }

  // One answer from the page whose turn it is, once it has every answer
  // before it (a page answers the question it sees); a page still behind
  // lets this turn pass.
  play() {
    const page = this.pages[this.turn % this.pages.length];
    const n = this.pages.length + this.given;
    if (page.log.length < n) {
      ++this.bench.passed;
      return;
    }
    ++this.turn;
    ++this.given;
    this.sentAt.set(n, performance.now());
    ++this.bench.sent;
    page.append({ a: ANSWERS[n % ANSWERS.length], p: page.id, n });
  }

  arrived(n, now) {
    const sent = this.sentAt.get(n);
    if (sent !== undefined && this.bench.measuring) this.bench.samples.push(now - sent);
  }

  close() {
    clearTimeout(this.timer);
    clearInterval(this.timer);
    for (const page of this.pages) page.close();
  }
}

// ---- One setup at one number of games

async function startSetup(setup, site, connections) {
  const folders = [];
  const processes = [];
  if (setup === "one") {
    const data = temporaryFolder("bench-games");
    folders.push(data);
    processes.push(await startServe(site, { data, connections }));
    return { servers: processes, redis: null, folders };
  }
  const redis = await startRedis();
  folders.push(redis.folder);
  for (let i = 0; i < 2; ++i) processes.push(await startServe(site, { redis: redis.url, connections }));
  return { servers: processes, redis, folders };
}

async function stopSetup({ servers, redis, folders }) {
  for (const server of servers) await stop(server.child, "SIGTERM");
  if (redis) await stop(redis.child, "SIGTERM");
  for (const folder of folders) fs.rmSync(folder, { recursive: true, force: true });
}

async function measure(options, setup, count, site) {
  const running = await startSetup(setup, site, 100000);
  const pids = running.servers.map((server) => server.child.pid);
  const redisPid = running.redis && running.redis.child.pid;
  const bench = { samples: [], sent: 0, passed: 0, measuring: false, closed: {} };
  const games = [];
  const sum = (values) => values.reduce((total, value) => total + value, 0);
  const serverKiB = () => sum(pids.map(residentKiB));
  try {
    await sleep(500);
    const idle = { server: serverKiB(), redis: redisPid ? residentKiB(redisPid) : 0 };
    const urls = running.servers.map((server) => server.address.replace(/^http/, "ws").replace(/\/$/, ""));
    // The pages of a game: on one process, the games taking the processes
    // in turn (as a balancer that keeps a room on one process), or spread
    // over the processes page by page.
    const urlsOf = (number) => Array.from({ length: options.pages }, (_, page) =>
      urls[(setup === "split" ? page : number) % urls.length]);
    const openStart = performance.now();
    const perSlice = Math.max(1, Math.floor(OPENING_AT_ONCE / options.pages));
    for (let first = 0; first < count; first += perSlice) {
      const slice = [];
      for (let number = first; number < Math.min(count, first + perSlice); ++number) {
        slice.push(new Game(bench, number, urlsOf(number)));
      }
      games.push(...slice);
      await Promise.all(slice.flatMap((game) => game.pages.map((page) => page.synced)));
      if (process.env.TRACE) console.error(first, (performance.now() - openStart) / 1000, JSON.stringify(bench.closed));
    }
    const openSeconds = (performance.now() - openStart) / 1000;
    const seedStart = performance.now();
    await Promise.all(games.map((game) => game.seed(options.answers)));
    const seedSeconds = (performance.now() - seedStart) / 1000;
    if (process.env.TRACE) console.error("seeded", JSON.stringify(bench.closed));
    await sleep(2000);
    const open = { server: serverKiB(), redis: redisPid ? residentKiB(redisPid) : 0 };

    // Every game answers once an interval, the games spread evenly over it.
    const interval = options.interval * 1000;
    const cpu = () => ({ server: sum(pids.map(cpuTicks)), redis: redisPid ? cpuTicks(redisPid) : 0 });
    bench.measuring = true;
    const before = cpu();
    const windowStart = performance.now();
    for (const game of games) {
      game.timer = setTimeout(() => {
        game.play();
        game.timer = setInterval(() => game.play(), interval);
      }, (game.number / count) * interval);
    }
    await sleep(options.window * 1000);
    for (const game of games) { clearTimeout(game.timer); clearInterval(game.timer); }
    const after = cpu();
    const elapsed = (performance.now() - windowStart) / 1000;
    const expected = bench.sent * (options.pages - 1);
    const drain = Date.now() + 10000;
    while (bench.samples.length < expected && Date.now() < drain) await sleep(20);
    bench.measuring = false;
    if (process.env.TRACE) console.error("played", JSON.stringify(bench.closed));
    const sorted = Float64Array.from(bench.samples).sort();
    const quantile = (q) => (sorted.length ? sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)]
                                            : NaN);
    const percent = (ticks) => (ticks / TICKS / elapsed) * 100;
    return {
      setup, games: count, connections: count * options.pages, openSeconds, seedSeconds,
      serverKiB: open.server, perGameKiB: (open.server - idle.server) / count,
      redisKiB: open.redis, redisPerGameKiB: (open.redis - idle.redis) / count,
      serverCpu: percent(after.server - before.server), redisCpu: percent(after.redis - before.redis),
      sent: bench.sent, passed: bench.passed, closed: bench.closed, missing: expected - sorted.length, median: quantile(0.5), p95: quantile(0.95),
      recordBytes: Y.encodeStateAsUpdate(games[0].pages[0].doc).length,
    };
  } catch (error) {
    process.stderr.write(`${error.stack}\n`);
    throw error;
  } finally {
    for (const game of games) game.close();
    await sleep(200);
    await stopSetup(running);
  }
}

// ---- Report

const NAMES = { one: "one process, embedded store", redis: "two processes + Redis, a game on one",
                split: "two processes + Redis, a game over both" };
const fixed = (value, digits) => (Number.isNaN(value) ? "-" : value.toFixed(digits));

function table(results) {
  const lines = [
    "| setup | games | servers' memory (per game) | Redis memory (per game) | CPU, % of a core (per 1,000 games) | latency median / p95 |",
    "|---|---:|---:|---:|---:|---:|",
  ];
  for (const r of results) {
    const cpu = r.serverCpu + r.redisCpu;
    lines.push(`| ${NAMES[r.setup]} | ${r.games.toLocaleString("en-US")} | ` +
      `${fixed(r.serverKiB / 1024, 0)} MiB (${fixed(r.perGameKiB, 1)} KiB) | ` +
      (r.setup === "one" ? "- | " : `${fixed(r.redisKiB / 1024, 0)} MiB (${fixed(r.redisPerGameKiB, 1)} KiB) | `) +
      `${fixed(cpu, 1)} % (${fixed((cpu / r.games) * 1000, 1)} %)` +
      (r.setup === "one" ? "" : `, Redis ${fixed(r.redisCpu, 1)} %`) + " | " +
      `${fixed(r.median, 1)} / ${fixed(r.p95, 1)} ms |`);
  }
  return lines.join("\n");
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const most = Math.max(...options.games) * options.pages + 100;
  const limits = openFiles("self");
  // Node cannot raise its own limit: the run starts itself again under a
  // shell that does, as far as the hard limit allows.
  if (limits.soft < most && limits.hard > limits.soft && !process.env.RERIZEV_BENCH_RAISED) {
    const wanted = Math.min(most, limits.hard);
    const run = childProcess.spawnSync("bash", ["-c", `ulimit -n ${wanted} && exec "$@"`, "bash",
      process.execPath, __filename, ...process.argv.slice(2)],
    { stdio: "inherit", env: { ...process.env, RERIZEV_BENCH_RAISED: "1" } });
    process.exit(run.status === null ? 1 : run.status);
  }
  const allowed = (count) => count * options.pages + 100 <= limits.soft;
  for (const count of options.games.filter((games) => !allowed(games))) {
    process.stderr.write(`${count} games of ${options.pages} pages need ${count * options.pages + 100} ` +
      `open files in this process, and it may open ${limits.soft} (hard limit ${limits.hard}): left out\n`);
  }
  process.setMaxListeners(0);
  const site = temporaryFolder("bench-site");
  fs.writeFileSync(path.join(site, "index.html"), "<!doctype html><title>bench</title>\n");
  const results = [];
  const started = performance.now();
  const overall = setTimeout(() => {
    process.stderr.write(`gave up after ${TIMEOUT / 1000} s\n`);
    process.exit(1);
  }, TIMEOUT * options.games.length * options.setups.length);
  try {
    for (const count of options.games.filter(allowed)) {
      for (const setup of options.setups) {
        process.stderr.write(`${NAMES[setup]}: ${count} games of ${options.pages} pages... `);
        const result = await measure(options, setup, count, site);
        results.push(result);
        process.stderr.write(`opened in ${result.openSeconds.toFixed(1)} s, seeded in ` +
          `${result.seedSeconds.toFixed(1)} s (record ${result.recordBytes} bytes), ${result.sent} answers played` +
          (result.passed ? `, ${result.passed} turns passed by a page still behind` : "") +
          (Object.keys(result.closed).length ? `, connections closed: ${JSON.stringify(result.closed)}` : "") +
          (result.missing ? `, ${result.missing} arrivals missing` : "") + "\n");
      }
    }
  } finally {
    clearTimeout(overall);
    fs.rmSync(site, { recursive: true, force: true });
  }
  process.stdout.write(`${options.pages} pages a game, ${options.answers} answers written before, one answer ` +
    `a game every ${options.interval} s for ${options.window} s; node ${process.version}, ` +
    `${require("node:os").cpus().length} cores, the pages in this same process.\n\n${table(results)}\n` +
    `\nRun time ${((performance.now() - started) / 1000).toFixed(0)} s.\n`);
  if (results.some((result) => result.missing > 0)) process.exitCode = 1;
}

main().catch((error) => {
  process.stderr.write(`shared_games: ${error.message}\n`);
  process.exitCode = 1;
}).finally(() => setTimeout(() => process.exit(), 500).unref());
