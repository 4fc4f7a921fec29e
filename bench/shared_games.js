#!/usr/bin/env node
// What shared games cost the server, side by side in one run:
// - one: one web/serve.js process keeping the games in its embedded store
//   (a temporary data folder);
// - redis: two web/serve.js processes sharing a Redis server (a temporary
//   data folder, append-only file on), each game's pages on one process as
//   a balancer that keeps a game on one process puts them;
// - split: the same two processes and Redis, each game's pages spread over
//   both, so that every answer crosses Redis.
// For each setup and number of games, the pages (clients of the protocol,
// tests/web/log_client.js, spread over several client processes and over
// source addresses 127.0.0.2-254) open their games: the host's hello makes
// the game, the others join it; every page takes a seat and the pages give
// a number of answers in turns, as a played game does; then every game
// answers once an interval, from its pages in turn. Measured: resident
// memory of the servers (and Redis) before and after the games opened,
// their CPU time over the played window, and the time from an answer sent
// on one page to its arrival on every other page of the game. A second
// table says how the run went: turns passed by a page that had not yet
// received the answer before, arrivals missing, connections the servers
// closed (a page then says hello again), how late the client processes'
// timers fired (their delay is in every latency they measure), and how
// busy the machine was with other work meanwhile.
//
// Usage: node bench/shared_games.js [--games 1000,10000] [--setups one,redis,split]
//            [--pages 4] [--answers 40] [--interval 2] [--window 20] [--clients N]
//        node bench/shared_games.js --games 50 --window 4      # a smoke test
// --clients: client processes (default: one for every 10,000 pages). Every
// page is a connection, an open file in a client process and in a server
// process: the run raises its own limit up to the hard one, and leaves out
// (saying so) a setup whose server processes could not hold its pages.
"use strict";

const childProcess = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { performance } = require("node:perf_hooks");
const { CLOSE } = require("../web/page/shared_log.js");

// What players type: menu numbers, sums, empty lines, keys at a pause.
const ANSWERS = ["1", "", null, "3", "150", "", "2", null, "12", "L"];
// Pages a client process opens at once: a burst of thousands would
// overflow the listening socket's backlog.
const OPENING_AT_ONCE = 100;
const PAGES_PER_CLIENT = 10000;
// Open files a process needs besides its pages' connections.
const SPARE_FILES = 100;
// Source addresses of the pages: 127.0.0.2 to 127.0.0.254.
const ADDRESSES = 253;
const TIMEOUT = 900_000;
// A page closed by the server says hello again after this long (after
// longer when it was told it is too busy), as the shared page does.
const RECONNECT_AFTER = 500;
// How often a client process checks how late its timers fire.
const LAG_EVERY = 50;
// The servers are started with limits no benchmark reaches: every page
// here is a visitor the server must serve.
const SERVER_OPTIONS = { connections: 100000, "total-connections": 1000000, "games-per-hour": 100000 };

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, Math.max(0, milliseconds)));
const sum = (values) => values.reduce((total, value) => total + value, 0);

function parseArguments(argv) {
  const options = { games: [1000, 10000], setups: ["one", "redis", "split"], pages: 4, answers: 40,
                    interval: 2, window: 20, clients: 0 };
  for (let i = 0; i < argv.length; ++i) {
    const [name, given] = argv[i].split(/=(.*)/s);
    if (name === "--help") {
      const lines = fs.readFileSync(__filename, "utf8").split("\n");
      process.stdout.write(lines.slice(1, lines.findIndex((line, index) => index > 0 && !line.startsWith("//")))
        .map((line) => line.replace(/^\/\/ ?/, "")).join("\n") + "\n");
      process.exit(0);
    }
    const value = given !== undefined ? given : argv[++i];
    const list = (text) => String(text).split(",");
    const number = (text, whole = false) => {
      if (!(whole ? /^[0-9]+$/ : /^[0-9]+(\.[0-9]+)?$/).test(String(text)) || Number(text) <= 0) {
        throw new Error(`${name} needs a positive ${whole ? "whole " : ""}number, not ${JSON.stringify(text)}`);
      }
      return Number(text);
    };
    if (name === "--games") options.games = list(value).map((text) => number(text, true));
    else if (name === "--setups") {
      options.setups = list(value);
      if (!options.setups.every((setup) => ["one", "redis", "split"].includes(setup))) {
        throw new Error("--setups is a list of one, redis, split");
      }
    } else if (["--pages", "--answers", "--clients"].includes(name)) options[name.slice(2)] = number(value, true);
    else if (["--interval", "--window"].includes(name)) options[name.slice(2)] = number(value);
    else throw new Error(`unknown argument ${JSON.stringify(argv[i])} (--help lists them)`);
  }
  if (options.pages < 2) throw new Error("--pages must be at least 2: an answer must reach another page");
  return options;
}

// ---- Figures of a process, from /proc

function openFiles(pid) {
  const line = fs.readFileSync(`/proc/${pid}/limits`, "utf8").split("\n")
    .find((text) => text.startsWith("Max open files")).trim().split(/\s+/);
  const value = (text) => (text === "unlimited" ? Infinity : Number(text));
  return { soft: value(line[3]), hard: value(line[4]) };
}
const residentKiB = (pid) =>
  Number(/^VmRSS:\s+(\d+) kB/m.exec(fs.readFileSync(`/proc/${pid}/status`, "utf8"))[1]);
// utime + stime in clock ticks.
function cpuTicks(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  return Number(fields[11]) + Number(fields[12]);
}
// The whole machine's busy time in clock ticks (every core's), from the
// first line of /proc/stat: user, nice, system, irq, softirq and steal.
function machineTicks() {
  const fields = fs.readFileSync("/proc/stat", "utf8").split("\n")[0].trim().split(/\s+/).slice(1).map(Number);
  return fields[0] + fields[1] + fields[2] + fields[5] + fields[6] + fields[7];
}
const ticksPerSecond = () =>
  Number(childProcess.execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" })) || 100;

// ---- A client process: the pages of some of the games

// One page of a game: a client of the protocol that, as the shared page
// does, says hello again with its id and secret when the server closes its
// connection (from the log's start: log_client.js keeps the whole log).
class Page {
  constructor(game, url, address) {
    this.game = game;
    this.url = url;
    this.address = address;
    this.identity = game.worker.newPage();
    this.client = null;
    this.timed = 0;       // entries up to here have been timed on this page
    this.waiting = [];
    this.leaving = false;
  }

  async connect(setup) {
    const worker = this.game.worker;
    const client = await worker.logClient(this.url, this.game.room,
      { ...this.identity, setup, localAddress: this.address });
    this.client = client;
    // Every entry that arrives from another page is timed against the
    // moment its page sent it (log_client.js has already added it to the
    // page's entries when this listener runs); the log a page reads again
    // after a reconnection is not timed twice.
    let read = 0;
    client.socket.on("message", () => {
      const now = performance.now();
      const entries = client.entries;
      for (; read < entries.length; ++read) {
        if (read >= this.timed && entries[read].p !== client.page) this.game.arrived(read, now);
        // Only the log's length matters from here on: tens of thousands of
        // pages' logs kept whole would make each collection of a client
        // process's heap long enough to show in the latencies it measures.
        entries[read] = null;
      }
      this.timed = Math.max(this.timed, entries.length);
      this.wake();
    });
    client.closed.then((code) => {
      this.wake();
      if (this.leaving) return;
      worker.closed[code] = (worker.closed[code] || 0) + 1;
      this.reconnect(code === CLOSE.busy.code ? 10000 : RECONNECT_AFTER);
    });
    if (client.code !== null && !this.leaving) throw new Error(`a page was closed at its hello (${client.code})`);
  }

  reconnect(after) {
    setTimeout(() => {
      if (this.leaving) return;
      this.connect().then(() => this.wake(), () => {
        ++this.game.worker.reconnectFailures;
        this.reconnect(after * 2);
      });
    }, after);
  }

  get length() {
    return this.client.entries.length;
  }

  get open() {
    return this.client.code === null;
  }

  wake() {
    this.waiting = this.waiting.filter((waiter) => !waiter());
  }

  // Resolves once check() holds, checked on every message.
  until(check) {
    if (check()) return Promise.resolve();
    return new Promise((resolve) => {
      this.waiting.push(() => {
        if (!check()) return false;
        resolve();
        return true;
      });
    });
  }

  close() {
    this.leaving = true;
    if (this.client) this.client.close();
  }
}

class Game {
  constructor(worker, number, room) {
    this.worker = worker;
    this.number = number;
    this.room = room;
    this.pages = [];
    this.turn = 0;
    this.given = 0;
    this.sentAt = new Map();
  }

  // The host's hello makes the game; then the others say theirs.
  async open(urls, addressOf, setup) {
    for (const [index, url] of urls.entries()) {
      const page = new Page(this, url, addressOf(index));
      this.pages.push(page);
      await page.connect(index === 0 ? setup : undefined);
    }
  }

  // Every page takes a seat, and the pages answer in turns, each once the
  // entries before have reached it (a page answers the question it sees).
  async seed(answers) {
    for (const [index, page] of this.pages.entries()) {
      await this.give(page, index, () => page.client.take(index + 1, index));
    }
    for (let given = 0; given < answers; ++given) {
      const page = this.pages[this.turn++ % this.pages.length];
      const n = this.pages.length + given;
      await this.give(page, n, () => page.client.answer(ANSWERS[given % ANSWERS.length], n));
    }
    this.given = answers;
    const length = this.pages.length + answers;
    await Promise.all(this.pages.map((page) => page.until(() => page.length >= length)));
  }

  // Sends page's entry at n once the page has the log up to n, and again
  // if its connection closed before the entry was stored.
  async give(page, n, send) {
    for (;;) {
      await page.until(() => page.open && page.client.setup && page.length >= n);
      if (page.length > n) return;
      const client = page.client;
      send();
      await page.until(() => page.length > n || page.client !== client || client.code !== null);
    }
  }

  // One answer from the page whose turn it is, once it has every entry
  // before it; a page still behind lets this turn pass.
  play() {
    const page = this.pages[this.turn % this.pages.length];
    const n = this.pages.length + this.given;
    if (!page.open || page.length < n) {
      ++this.worker.passed;
      return;
    }
    ++this.turn;
    ++this.given;
    this.sentAt.set(n, performance.now());
    ++this.worker.sent;
    page.client.answer(ANSWERS[n % ANSWERS.length], n);
  }

  arrived(n, now) {
    const sent = this.sentAt.get(n);
    if (sent !== undefined && this.worker.measuring) this.worker.samples.push(now - sent);
  }

  close() {
    clearTimeout(this.timer);
    clearInterval(this.timer);
    for (const page of this.pages) page.close();
  }
}

// Runs as a client process: told by the run what to do, one step at a
// time, and answers each step with its figures.
function worker() {
  const { logClient, newRoom, newPage } = require("../tests/web/log_client.js");
  const state = { games: [], samples: [], sent: 0, passed: 0, closed: {}, measuring: false, errors: 0,
                  reconnectFailures: 0, logClient, newPage };
  // A page whose log arrives out of order throws in its listener: counted,
  // and the run says so.
  process.on("uncaughtException", (error) => {
    ++state.errors;
    if (state.errors <= 3) process.stderr.write(`client ${process.pid}: ${error.stack}\n`);
  });
  process.on("disconnect", () => process.exit(0));
  const steps = {
    async open({ numbers, urls, count, pages, index }) {
      const setup = { seed: 12345, computers: 0 };
      const started = performance.now();
      let next = 0;
      const gamesAtOnce = Math.max(1, Math.floor(OPENING_AT_ONCE / pages));
      const opener = async () => {
        while (next < numbers.length) {
          const number = numbers[next++];
          const game = new Game(state, number, newRoom());
          state.games.push(game);
          // The pages of a game on one process (the games taking the
          // processes in turn), or spread over the processes page by page.
          const pageUrls = Array.from({ length: pages }, (_, page) =>
            urls.split ? urls.list[page % urls.list.length] : urls.list[number % urls.list.length]);
          const addressOf = (page) => `127.0.0.${2 + ((number * pages + page) % ADDRESSES)}`;
          await game.open(pageUrls, addressOf, setup);
        }
      };
      await Promise.all(Array.from({ length: gamesAtOnce }, opener));
      return { seconds: (performance.now() - started) / 1000, count, index };
    },
    async seed({ answers }) {
      const started = performance.now();
      await Promise.all(state.games.map((game) => game.seed(answers)));
      return { seconds: (performance.now() - started) / 1000 };
    },
    async play({ at, interval, window, count }) {
      // Every game answers once an interval, all the games of the run
      // spread evenly over it; the clock is the wall clock, shared by the
      // client processes.
      await sleep(at - Date.now());
      // How late this process's timers fire: a process that falls behind
      // adds its delay to every latency it measures.
      const delays = [];
      let expectedTick = performance.now() + LAG_EVERY;
      const lagTimer = setInterval(() => {
        const now = performance.now();
        delays.push(Math.max(0, now - expectedTick));
        expectedTick = now + LAG_EVERY;
      }, LAG_EVERY);
      const cpuBefore = process.cpuUsage();
      state.measuring = true;
      const start = Date.now();
      for (const game of state.games) {
        game.timer = setTimeout(() => {
          game.play();
          game.timer = setInterval(() => game.play(), interval * 1000);
        }, (game.number / count) * interval * 1000);
      }
      await sleep(start + window * 1000 - Date.now());
      for (const game of state.games) {
        clearTimeout(game.timer);
        clearInterval(game.timer);
      }
      const cpu = process.cpuUsage(cpuBefore);
      clearInterval(lagTimer);
      delays.sort((a, b) => a - b);
      const late = (q) => (delays.length ? delays[Math.ceil(q * delays.length) - 1] : NaN);
      const expected = state.sent * (state.games[0] ? state.games[0].pages.length - 1 : 0);
      const refused = sum(state.games.flatMap((game) => game.pages.map((page) => page.client.refusals.length)));
      const drain = Date.now() + 10000;
      while (state.samples.length < expected && Date.now() < drain) await sleep(20);
      state.measuring = false;
      return {
        samples: state.samples, sent: state.sent, passed: state.passed, expected, closed: state.closed, refused,
        errors: state.errors + state.reconnectFailures, cpuSeconds: (cpu.user + cpu.system) / 1e6,
        lagP99: late(0.99), lagMax: late(1),
      };
    },
    async close() {
      for (const game of state.games) game.close();
      await sleep(200);
      return {};
    },
  };
  process.on("message", ({ step, ...given }) => {
    steps[step](given).then((result) => process.send({ step, result }),
                                (error) => process.send({ step, error: error.stack }));
  });
  process.send({ step: "ready" });
}

// ---- The run: one setup at one number of games

class Clients {
  constructor(count) {
    this.children = Array.from({ length: count }, () =>
      childProcess.fork(__filename, [], { env: { ...process.env, RERIZEV_BENCH_CLIENT: "1" },
                                          stdio: ["ignore", "inherit", "inherit", "ipc"],
                                          // Fewer short-lived messages kept past a collection.
                                          execArgv: ["--max-semi-space-size=32"] }));
    // Each process's answers, in order, and what waits for the next one.
    this.mail = this.children.map(() => []);
    this.answers = this.children.map(() => []);
    this.exited = this.children.map((child) => new Promise((resolve) => child.once("exit", (code, signal) => {
      const waiting = this.answers[this.children.indexOf(child)].shift();
      if (waiting) waiting({ error: `the client process exited (${signal || code})` });
      resolve();
    })));
    for (const [index, child] of this.children.entries()) {
      child.on("message", (message) => {
        const waiting = this.answers[index].shift();
        if (waiting) waiting(message);
        else this.mail[index].push(message);
      });
    }
  }

  // Sends every client process its step (given(index)) and resolves to
  // their results; rejects with the first failure.
  async all(step, given) {
    const results = await Promise.all(this.children.map((child, index) => new Promise((resolve) => {
      if (step !== "ready") child.send({ step, ...given(index) });
      if (this.mail[index].length) resolve(this.mail[index].shift());
      else this.answers[index].push(resolve);
    })));
    const failed = results.find((message) => message.error);
    if (failed) throw new Error(`a client process failed at ${step}: ${failed.error}`);
    return results.map((message) => message.result);
  }

  async stop() {
    for (const child of this.children) if (child.connected) child.disconnect();
    const timer = setTimeout(() => this.children.forEach((child) => child.kill("SIGKILL")), 10000);
    await Promise.all(this.exited);
    clearTimeout(timer);
  }
}

async function startSetup(servers, setup, site) {
  const folders = [];
  const processes = [];
  if (setup === "one") {
    const data = servers.temporaryFolder("bench-games");
    folders.push(data);
    processes.push(await servers.startServe(site, { data, ...SERVER_OPTIONS }));
    return { servers: processes, redis: null, folders };
  }
  const redis = await servers.startRedis();
  folders.push(redis.folder);
  for (let i = 0; i < 2; ++i) processes.push(await servers.startServe(site, { redis: redis.url, ...SERVER_OPTIONS }));
  return { servers: processes, redis, folders };
}

async function stopSetup(servers, { servers: processes, redis, folders }) {
  for (const server of processes) await servers.stop(server.child, "SIGTERM");
  if (redis) await servers.stop(redis.child, "SIGTERM");
  for (const folder of folders) fs.rmSync(folder, { recursive: true, force: true });
}

// Open files the busiest server process needs for count games of pages
// pages.
const serverFiles = (setup, count, pages) =>
  ({ one: count * pages, redis: Math.ceil(count / 2) * pages, split: count * Math.ceil(pages / 2) })[setup] +
  SPARE_FILES;

async function measure(servers, options, setup, count, site, ticks) {
  const running = await startSetup(servers, setup, site);
  const pids = running.servers.map((server) => server.child.pid);
  const redisPid = running.redis && running.redis.child.pid;
  const clientCount = options.clients || Math.ceil((count * options.pages) / PAGES_PER_CLIENT);
  const clients = new Clients(clientCount);
  const serverKiB = () => sum(pids.map(residentKiB));
  const redisKiB = () => (redisPid ? residentKiB(redisPid) : 0);
  const progress = (text) => { if (process.env.TRACE) process.stderr.write(`\n  ${text}`); };
  try {
    await clients.all("ready");
    await sleep(500);
    const idle = { server: serverKiB(), redis: redisKiB() };
    const list = running.servers.map((server) => server.address);
    // The games go to the client processes in turn.
    const numbers = (index) => Array.from({ length: count }, (_, number) => number)
      .filter((number) => number % clientCount === index);
    const opened = await clients.all("open", (index) => ({
      numbers: numbers(index), urls: { list, split: setup === "split" }, count, pages: options.pages, index,
    }));
    progress(`opened in ${Math.max(...opened.map((r) => r.seconds)).toFixed(1)} s`);
    const seeded = await clients.all("seed", () => ({ answers: options.answers }));
    progress(`seeded in ${Math.max(...seeded.map((r) => r.seconds)).toFixed(1)} s`);
    await sleep(2000);
    const open = { server: serverKiB(), redis: redisKiB() };

    const cpu = () => ({ server: sum(pids.map(cpuTicks)), redis: redisPid ? cpuTicks(redisPid) : 0,
                         machine: machineTicks() });
    const at = Date.now() + 1000;
    await sleep(at - Date.now());
    const before = cpu();
    const windowStart = performance.now();
    const playing = clients.all("play", () => ({ at, interval: options.interval, window: options.window, count }));
    await sleep(options.window * 1000);
    const after = cpu();
    const elapsed = (performance.now() - windowStart) / 1000;

    const played = await playing;
    const samples = new Float64Array(sum(played.map((r) => r.samples.length)));
    let offset = 0;
    for (const result of played) {
      samples.set(result.samples, offset);
      offset += result.samples.length;
    }
    samples.sort();
    const quantile = (q) => (samples.length ? samples[Math.min(samples.length - 1, Math.ceil(q * samples.length) - 1)]
                                             : NaN);
    const percent = (count) => (count / ticks / elapsed) * 100;
    const closed = {};
    for (const result of played) {
      for (const [code, times] of Object.entries(result.closed)) closed[code] = (closed[code] || 0) + times;
    }
    await clients.all("close", () => ({}));
    return {
      setup, games: count, clients: clientCount, connections: count * options.pages,
      openSeconds: Math.max(...opened.map((r) => r.seconds)), seedSeconds: Math.max(...seeded.map((r) => r.seconds)),
      idleServerKiB: idle.server, serverKiB: open.server, perGameKiB: (open.server - idle.server) / count,
      redisKiB: open.redis, redisPerGameKiB: (open.redis - idle.redis) / count,
      serverCpu: percent(after.server - before.server), redisCpu: percent(after.redis - before.redis),
      serverCpuSeconds: (after.server - before.server) / ticks,
      sent: sum(played.map((r) => r.sent)), passed: sum(played.map((r) => r.passed)), closed,
      refused: sum(played.map((r) => r.refused)),
      errors: sum(played.map((r) => r.errors)), missing: sum(played.map((r) => r.expected)) - samples.length,
      median: quantile(0.5), p95: quantile(0.95),
      clientCpu: (sum(played.map((r) => r.cpuSeconds)) / elapsed) * 100,
      // Other work on the machine slows the pages and the servers alike:
      // what the machine was busy with besides this run's processes.
      otherCpu: percent(after.machine - before.machine - (after.server - before.server) -
                        (after.redis - before.redis)) - (sum(played.map((r) => r.cpuSeconds)) / elapsed) * 100,
      lagP99: Math.max(...played.map((r) => r.lagP99)), lagMax: Math.max(...played.map((r) => r.lagMax)),
    };
  } finally {
    await clients.stop();
    await stopSetup(servers, running);
  }
}

// ---- Report

const NAMES = { one: "one process, embedded store", redis: "two processes + Redis, a game on one",
                split: "two processes + Redis, a game over both" };
const fixed = (value, digits) => (Number.isFinite(value) ? value.toFixed(digits) : "-");
const thousands = (value) => value.toLocaleString("en-US");

function tables(results) {
  const figures = [
    "| setup | games | servers' memory (per game) | Redis memory (per game) | CPU, % of a core (per 1,000 games) | latency median / p95 |",
    "|---|---:|---:|---:|---:|---:|",
  ];
  const run = [
    "| setup | games | client processes | opened / seeded in | answers played | turns passed | arrivals missing | connections closed | clients' CPU, timers late p99 / max | other work on the machine |",
    "|---|---:|---:|---:|---:|---:|---:|---|---:|---:|",
  ];
  for (const r of results) {
    const cpu = r.serverCpu + r.redisCpu;
    figures.push(`| ${NAMES[r.setup]} | ${thousands(r.games)} | ` +
      `${fixed(r.serverKiB / 1024, 0)} MiB (${fixed(r.perGameKiB, 1)} KiB) | ` +
      (r.setup === "one" ? "- | " : `${fixed(r.redisKiB / 1024, 0)} MiB (${fixed(r.redisPerGameKiB, 1)} KiB) | `) +
      `${fixed(cpu, 1)} % (${fixed((cpu / r.games) * 1000, 1)} %)` +
      (r.setup === "one" ? "" : `, Redis ${fixed(r.redisCpu, 1)} %`) + " | " +
      `${fixed(r.median, 1)} / ${fixed(r.p95, 1)} ms |`);
    const closed = Object.entries(r.closed).map(([code, times]) => `${thousands(times)} × ${code}`).join(", ");
    run.push(`| ${NAMES[r.setup]} | ${thousands(r.games)} | ${r.clients} | ` +
      `${fixed(r.openSeconds, 1)} / ${fixed(r.seedSeconds, 1)} s | ${thousands(r.sent)} | ${thousands(r.passed)} | ` +
      `${thousands(r.missing)} | ${closed || "none"}${r.refused ? `, ${thousands(r.refused)} entries refused` : ""}` +
      `${r.errors ? `, ${r.errors} client errors` : ""} | ` +
      `${fixed(r.clientCpu, 0)} %, ${fixed(r.lagP99, 0)} / ${fixed(r.lagMax, 0)} ms | ${fixed(Math.max(0, r.otherCpu), 0)} % |`);
  }
  return `${figures.join("\n")}\n\nHow the run went (CPU in % of one core, over the played window):\n\n` +
    `${run.join("\n")}`;
}

async function main() {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (error) {
    process.stderr.write(`shared_games: ${error.message}\n`);
    process.exit(2);
  }
  const limits = openFiles("self");
  const most = Math.max(...options.games.flatMap((count) => options.setups.map((setup) =>
    serverFiles(setup, count, options.pages))));
  // Node cannot raise its own limit: the run starts itself again under a
  // shell that does, as far as the hard limit allows. The servers and the
  // client processes inherit it.
  if (limits.soft < most && limits.hard > limits.soft && !process.env.RERIZEV_BENCH_RAISED) {
    const run = childProcess.spawnSync("bash", ["-c", `ulimit -n ${Math.min(most, limits.hard)} && exec "$@"`,
      "bash", process.execPath, __filename, ...process.argv.slice(2)],
    { stdio: "inherit", env: { ...process.env, RERIZEV_BENCH_RAISED: "1" } });
    process.exit(run.status === null ? 1 : run.status);
  }
  const clientPages = (count) =>
    Math.ceil(count / (options.clients || Math.ceil((count * options.pages) / PAGES_PER_CLIENT))) * options.pages;
  const runs = [];
  for (const count of options.games) {
    for (const setup of options.setups) {
      const needed = serverFiles(setup, count, options.pages);
      if (needed > limits.soft) {
        let fits = Math.floor((limits.soft - SPARE_FILES) / options.pages);
        while (serverFiles(setup, fits + 1, options.pages) <= limits.soft) ++fits;
        process.stderr.write(`${NAMES[setup]}, ${thousands(count)} games of ${options.pages} pages: a server ` +
          `process needs ${thousands(needed)} open files and may open ${thousands(limits.soft)} (hard limit ` +
          `${thousands(limits.hard)}): left out; at most ${thousands(fits)} games fit\n`);
      } else if (clientPages(count) + SPARE_FILES > limits.soft) {
        process.stderr.write(`${NAMES[setup]}, ${thousands(count)} games: a client process would hold ` +
          `${thousands(clientPages(count))} pages, more than it may open: give more --clients; left out\n`);
      } else runs.push({ count, setup });
    }
  }
  const servers = require("../tests/web/servers.js");
  const ticks = ticksPerSecond();
  const site = servers.temporaryFolder("bench-site");
  fs.writeFileSync(path.join(site, "index.html"), "<!doctype html><title>bench</title>\n");
  const results = [];
  const started = performance.now();
  // At most TIMEOUT for each setup measured, the run as a whole.
  const overall = setTimeout(() => {
    process.stderr.write(`shared_games: gave up after ${(TIMEOUT / 1000) * runs.length} s\n`);
    process.exit(1);
  }, TIMEOUT * Math.max(1, runs.length));
  try {
    for (const { count, setup } of runs) {
      process.stderr.write(`${NAMES[setup]}: ${thousands(count)} games of ${options.pages} pages... `);
      const result = await measure(servers, options, setup, count, site, ticks);
      results.push(result);
      process.stderr.write(`opened in ${result.openSeconds.toFixed(1)} s, seeded in ` +
        `${result.seedSeconds.toFixed(1)} s, ${thousands(result.sent)} answers played` +
        (result.passed ? `, ${thousands(result.passed)} turns passed by a page still behind` : "") +
        (Object.keys(result.closed).length ? `, connections closed: ${JSON.stringify(result.closed)}` : "") +
        (result.missing ? `, ${thousands(result.missing)} arrivals missing` : "") + "\n");
    }
  } finally {
    clearTimeout(overall);
    fs.rmSync(site, { recursive: true, force: true });
  }
  process.stdout.write(`${options.pages} pages a game, ${options.answers} answers given before, one answer ` +
    `a game every ${options.interval} s for ${options.window} s; node ${process.version}, ` +
    `${os.cpus().length} cores, the pages in client processes on the same machine.\n\n${tables(results)}\n` +
    `\nRun time ${((performance.now() - started) / 1000).toFixed(0)} s.\n`);
  if (results.some((result) => result.missing > 0 || result.errors > 0 || result.refused > 0)) process.exitCode = 1;
}

if (process.env.RERIZEV_BENCH_CLIENT === "1" && process.send) {
  worker();
} else {
  main().catch((error) => {
    process.stderr.write(`shared_games: ${error.stack}\n`);
    process.exitCode = 1;
  }).finally(() => setTimeout(() => process.exit(), 500).unref());
}
