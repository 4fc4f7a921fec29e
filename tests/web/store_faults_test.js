#!/usr/bin/env node
// The shared-game server when its store cannot write: it acknowledges
// nothing, closes the writing page's connection with the store's code
// (4503), stays up, and takes answers again by itself once the store can
// write; nothing it acknowledged is ever lost. Clients of the protocol
// write into several games throughout, each answer sent again until its
// log holds it; every entry any client was sent must stand at its position
// in every later log.
// - Disk full: serve.js keeps its data folder on a small file system of its
//   own (a 2 MiB tmpfs in a mount namespace made with unshare), which a
//   file from outside fills and then leaves. While it is full no answer is
//   acknowledged and no game is made, but the games can be read; every
//   page then leaves, and once
//   there is space each game comes back whole, takes answers again, and
//   has them all after a SIGKILL and a start. Where unshare is not
//   permitted, the store's writes are made to fail in this process instead
//   (the line printed says which ran).
// - Redis, with two serve.js processes sharing it and each game's pages
//   split over both: over its memory limit (noeviction) writes are refused
//   until the limit is raised; stopped (SIGKILL) for a while, nothing is
//   acknowledged, each process says so in one line and in one more when it
//   is back, and the games go on. A Redis address with nothing behind it
//   ends serve.js with status 1 and one line.
// - A data folder in use by another server, a damaged one (and --repair),
//   one under a regular file: status 1 and one line that says so.
// TRACE=1 prints the steps.
//
// Usage: node tests/web/store_faults_test.js build-web/site
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { spawn, spawnSync } = require("node:child_process");
const { createRequire } = require("node:module");
const {
  SERVE, freePort, temporaryFolder, start, startRedis, startServe, serveArguments, stop, Ledger, Writer,
  wholeLog,
} = require("./servers");
const { logClient, newPage, newRoom, pause, playGame } = require("./log_client");

const webRequire = createRequire(path.join(__dirname, "..", "..", "web", "package.json"));
const IORedis = webRequire("ioredis");

const site = path.resolve(process.argv[2] || "build-web/site");
const trace = (...words) => { if (process.env.TRACE) console.log(...words); };
const LIMITS = { connections: 1000, "games-per-hour": 1000 };
const STORE_CODE = 4503;
// How long a store's fault lasts, and how long after its start answers
// may still be acknowledged (written into space the file system had, or
// stored just before Redis went).
const FAULT_TIME = 3000;
const SETTLE_TIME = 1500;
const STACK_LINE = /^\s+at /m;

const sum = (writers, field) => writers.reduce((total, writer) => total + writer[field], 0);
const closedWith = (writers, code) => writers.reduce((total, writer) => total + (writer.closes.get(code) || 0), 0);

// Resolves once check() holds, or fails after timeout.
async function until(check, what, timeout = 15000) {
  const deadline = Date.now() + timeout;
  while (!check()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await pause(20);
  }
}

// GET / answers 200: the server is up.
function answersHttp(address) {
  return new Promise((resolve) => {
    http.get(address, (response) => {
      response.resume();
      resolve(response.statusCode === 200);
    }).on("error", () => resolve(false));
  });
}

// Games, each with a host writing on the first address and a guest on the
// last; start() sets them writing, halt() stops them and waits.
function gamesOf(count, addresses) {
  const games = Array.from({ length: count }, () => new Ledger(newRoom()));
  const writers = games.flatMap((ledger, i) => [
    new Writer(ledger, () => addresses()[0], { setup: { seed: i, computers: 0 }, name: `host${i}` }),
    new Writer(ledger, () => addresses().at(-1), { name: `guest${i}` }),
  ]);
  let writing = false;
  let running = [];
  return {
    games, writers,
    start() {
      writing = true;
      running = writers.map((writer) => writer.run(() => writing));
    },
    async halt() {
      writing = false;
      await Promise.all(running);
    },
    acknowledged: () => sum(writers, "acknowledged"),
  };
}

// Every game read back through address: each has every entry its clients
// were told, at its position; resolves to the entries told.
async function everyEntryKept(what, games, address) {
  let told = 0;
  for (const ledger of games) {
    const log = await wholeLog(address, ledger.room);
    assert.equal(ledger.lost(log), 0, `${what}: entries told to clients are missing from ${ledger.room}`);
    assert.deepEqual(ledger.conflicts.slice(0, 3), [], `${what}: an entry told to a client changed`);
    told += ledger.entries.length;
  }
  return told;
}

// While a fault lasts: after SETTLE_TIME, no answer is acknowledged for
// FAULT_TIME, and writers are closed with the store's code.
// Resolves to the answers acknowledged after the fault began, all before
// SETTLE_TIME.
async function nothingAcknowledged(what, play) {
  const closedBefore = closedWith(play.writers, STORE_CODE);
  const before = play.acknowledged();
  await pause(SETTLE_TIME);
  const settled = play.acknowledged();
  await pause(FAULT_TIME);
  assert.equal(play.acknowledged(), settled, `${what}: answers were acknowledged while the store could not write`);
  assert.ok(closedWith(play.writers, STORE_CODE) > closedBefore, `${what}: no writer was closed with ${STORE_CODE}`);
  return settled - before;
}

async function moreAcknowledged(what, play, count = 100) {
  const from = play.acknowledged();
  await until(() => play.acknowledged() >= from + count, `${what}: answers acknowledged again`);
}

// ---- Disk full.

// serve.js with its data folder on a 2 MiB tmpfs of its own: a process
// holds a mount namespace with the tmpfs, serve.js is started in it, and
// this process reaches the tmpfs through /proc/PID/root. Null when this
// machine does not permit it.
async function smallDisk() {
  const mount = temporaryFolder("disk");
  const probe = spawnSync("unshare", ["-rm", "sh", "-c", `mount -t tmpfs -o size=1k tmpfs '${mount}'`],
                          { stdio: "ignore" });
  if (probe.status !== 0 || spawnSync("nsenter", ["--version"], { stdio: "ignore" }).status !== 0) {
    fs.rmSync(mount, { recursive: true });
    return null;
  }
  const { child: holder } = await start("unshare", [
    "-rm", "sh", "-c", `mount -t tmpfs -o size=2m tmpfs '${mount}' && echo mounted && exec sleep 600`,
  ], /mounted/);
  const inside = `/proc/${holder.pid}/root${mount}`;
  const filler = path.join(inside, "filler");
  const port = await freePort();
  let server = null;
  let topping = null;
  const disk = {
    what: "a 2 MiB tmpfs that fills (unshare)",
    address: `http://127.0.0.1:${port}/`,
    async start() {
      ({ child: server } = await start("nsenter", [
        "-t", String(holder.pid), "-U", "-m", "--preserve-credentials", process.execPath,
        ...serveArguments(site, { data: path.join(mount, "games"), ...LIMITS }, port),
      ], /http:\/\/127\.0\.0\.1:\d+\//));
    },
    kill: () => stop(server),
    running: () => server.exitCode === null && server.signalCode === null,
    output: () => server.output(),
    // Filled to its last byte, and kept so: what LevelDB frees is taken.
    fill() {
      const chunk = Buffer.alloc(64 * 1024, 1);
      const top = () => {
        const descriptor = fs.openSync(filler, "a");
        try {
          for (;;) fs.writeSync(descriptor, chunk);
        } catch (error) {
          if (error.code !== "ENOSPC") throw error;
        } finally {
          fs.closeSync(descriptor);
        }
      };
      top();
      topping = setInterval(top, 20);
    },
    free() {
      clearInterval(topping);
      fs.rmSync(filler);
    },
    async close() {
      clearInterval(topping);
      await stop(server);
      await stop(holder);
      fs.rmSync(mount, { recursive: true, force: true });
    },
  };
  await disk.start();
  return disk;
}

// The same in this process: the server (web/server/server.js) on an
// embedded store whose writes fail, as a full disk's do, while full.
async function failingStore() {
  const { startServer } = require("../../web/server/server.js");
  const { LevelStore } = require("../../web/server/stores.js");
  const { parseArguments } = require("../../web/server/options.js");
  const folder = temporaryFolder("games");
  const port = await freePort();
  let full = false;
  let served = null;
  let store = null;
  let lines = [];
  const disk = {
    what: "the store's writes made to fail in this process (unshare is not permitted here)",
    address: `http://127.0.0.1:${port}/`,
    async start() {
      store = new LevelStore(folder, 30);
      await store.start();
      const batch = store.db.batch.bind(store.db);
      store.db.batch = (operations) => (full
        ? Promise.reject(new Error(`IO error: ${folder}/000003.log: No space left on device`))
        : batch(operations));
      const options = parseArguments(["--port", String(port), "--site", site, "--data", folder,
                                      "--connections", "1000", "--games-per-hour", "1000"]);
      served = await startServer(options, store, (line) => lines.push(`serve.js: ${line}`));
    },
    async kill() {
      await served.close();
      await store.close();
    },
    running: () => true,
    output: () => lines.join("\n"),
    fill() {
      full = true;
    },
    free() {
      full = false;
    },
    async close() {
      await disk.kill();
      fs.rmSync(folder, { recursive: true, force: true });
    },
  };
  await disk.start();
  return disk;
}

async function diskFull() {
  const disk = (await smallDisk()) || (await failingStore());
  const play = gamesOf(4, () => [disk.address]);
  try {
    play.start();
    await moreAcknowledged("before the disk fills", play, 200);
    trace("the disk full");
    disk.fill();
    const late = await nothingAcknowledged("disk full", play);
    assert.ok(disk.running() && await answersHttp(disk.address), "the server is down");
    // The games can still be read.
    await everyEntryKept("while the disk is full", play.games, disk.address);
    // A game made meanwhile is refused, and nothing of it kept.
    const newGame = { room: newRoom(), ...newPage() };
    const refused = await logClient(disk.address, newGame.room, { ...newGame, setup: { seed: 9, computers: 0 } });
    await refused.closed;
    assert.equal(refused.code, STORE_CODE);
    assert.ok(!refused.setup, "a game was made on a full disk");

    trace("every page leaves, and the disk has space again");
    await play.halt();
    await pause(500);
    disk.free();
    await pause(1100);
    await everyEntryKept("once the disk has space", play.games, disk.address);
    const made = await logClient(disk.address, newGame.room, { ...newGame, setup: { seed: 9, computers: 0 } });
    assert.equal(made.code, null);
    assert.equal(made.setup.seed, 9);
    made.answer("first");
    await made.until((c) => c.entries.length === 1, "the new game's first answer");
    made.close();
    play.start();
    await moreAcknowledged("once the disk has space", play);
    await play.halt();

    const output = disk.output();
    assert.match(output, /No space left on device/);
    assert.doesNotMatch(output, STACK_LINE);
    trace("killed and started again");
    await disk.kill();
    await disk.start();
    const told = await everyEntryKept("after a start", play.games, disk.address);
    assert.deepEqual((await wholeLog(disk.address, newGame.room)).map((entry) => entry.a), ["first"]);
    console.log(`disk full, ${disk.what}: ${play.acknowledged()} answers acknowledged (${told} entries told ` +
                `to clients), ${late} of them as the disk filled and none after; ` +
                `${closedWith(play.writers, STORE_CODE)} connections ` +
                `closed with ${STORE_CODE}; 0 lost: ok`);
  } finally {
    await play.halt();
    await disk.close();
  }
}

// ---- Redis.

async function redisFaults() {
  let redis = await startRedis(undefined, null, { appendfsync: "always" });
  const raw = new IORedis(redis.url, { lazyConnect: true, maxRetriesPerRequest: 0, retryStrategy: () => 200 });
  raw.on("error", () => {});
  await raw.connect();
  const processes = [await startServe(site, { redis: redis.url, ...LIMITS }),
                     await startServe(site, { redis: redis.url, ...LIMITS })];
  const play = gamesOf(4, () => processes.map((server) => server.address));
  try {
    play.start();
    await moreAcknowledged("on Redis", play, 200);

    trace("Redis over its memory limit");
    await raw.config("SET", "maxmemory-policy", "noeviction");
    await raw.config("SET", "maxmemory", "1");
    const full = await nothingAcknowledged("Redis over its memory", play);
    await raw.config("SET", "maxmemory", "0");
    await moreAcknowledged("Redis with memory again", play);
    await everyEntryKept("Redis with memory again", play.games, processes[0].address);

    trace("Redis away");
    const outputBefore = processes.map((server) => server.child.output().length);
    await stop(redis.child);
    await nothingAcknowledged("Redis away", play);
    const away = play.acknowledged();
    await pause(3000);
    assert.equal(play.acknowledged(), away, "answers acknowledged while Redis was away");
    for (const server of processes) assert.ok(await answersHttp(server.address), "a process is down");
    redis = await startRedis(redis.folder, redis.port, { appendfsync: "always" });
    await moreAcknowledged("Redis back", play);
    await play.halt();
    processes.forEach((server, i) => {
      const output = server.child.output().slice(outputBefore[i]);
      assert.equal((output.match(/ is away \(/g) || []).length, 1, `one line for the outage:\n${output}`);
      assert.equal((output.match(/Redis at \S+ is back$/gm) || []).length, 1, `one line for the return:\n${output}`);
      assert.doesNotMatch(output, STACK_LINE);
      assert.ok(output.trim().split("\n").length <= 3, `more than three lines for the outage:\n${output}`);
    });
    let told = 0;
    for (const server of processes) told = await everyEntryKept("Redis back", play.games, server.address);
    console.log(`Redis, two processes: ${play.acknowledged()} answers acknowledged (${told} entries told to ` +
                `clients); none while over its memory (${full} as it went over) nor while away; ` +
                `${closedWith(play.writers, STORE_CODE)} connections closed with ${STORE_CODE}; 0 lost: ok`);

    // Nothing behind the address: one line, status 1.
    const nobody = await runServe(["--redis", `redis://127.0.0.1:${await freePort()}`]);
    assert.equal(nobody.status, 1);
    assert.equal(nobody.lines.length, 1, nobody.output);
    assert.match(nobody.lines[0], /^serve\.js: cannot reach Redis at redis:\/\/127\.0\.0\.1:\d+: .*ECONNREFUSED/);
    console.log("Redis with nothing behind its address: status 1 and one line: ok");
  } finally {
    await play.halt();
    raw.disconnect();
    for (const child of [...processes.map((server) => server.child), redis.child]) await stop(child);
    fs.rmSync(redis.folder, { recursive: true, force: true });
  }
}

// ---- Faults said plainly.

// serve.js run to its end with args (its site and a free port added);
// resolves to { status, output, lines }.
async function runServe(args) {
  const port = await freePort();
  const child = spawn(process.execPath, [SERVE, "--port", String(port), "--site", site, ...args],
                      { stdio: ["ignore", "pipe", "pipe"] });
  let output = "";
  child.stdout.on("data", (bytes) => { output += bytes; });
  child.stderr.on("data", (bytes) => { output += bytes; });
  const timer = setTimeout(() => child.kill("SIGKILL"), 20000);
  const status = await new Promise((resolve) => child.on("exit", (code, signal) => resolve(signal || code)));
  clearTimeout(timer);
  return { status, output, lines: output.split("\n").filter((line) => line !== "") };
}

// A data folder with a game of ten answers in it, and that game's log.
async function folderWithAGame() {
  const data = temporaryFolder("games");
  const server = await startServe(site, { data });
  const room = await playGame(server.address);
  const log = await wholeLog(server.address, room);
  await stop(server.child);
  return { data, room, log };
}

const DAMAGES = [
  ["its CURRENT file garbled", (data) => fs.writeFileSync(path.join(data, "CURRENT"), "garbage\n")],
  ["its CURRENT file emptied", (data) => fs.writeFileSync(path.join(data, "CURRENT"), "")],
  ["its CURRENT file gone", (data) => fs.rmSync(path.join(data, "CURRENT"))],
  ["its manifest cut short", (data) => {
    const manifest = fs.readdirSync(data).find((name) => name.startsWith("MANIFEST-"));
    fs.truncateSync(path.join(data, manifest), 10);
  }],
];

async function folderInUse(data) {
  const other = await startServe(site, { data });
  try {
    for (const args of [["--data", data], ["--repair", "--data", data]]) {
      const locked = await runServe(args);
      assert.equal(locked.status, 1, args.join(" "));
      assert.deepEqual(locked.lines, [`serve.js: ${args[0] === "--repair" ? `cannot repair ${data}: ` : ""}` +
                                      `the data folder ${data} is in use by another server`]);
    }
  } finally {
    await stop(other.child);
  }
  console.log("a data folder in use by another server: status 1 and one line that says so: ok");
}

async function damagedFolder(data, room, log) {
  for (const [what, damage] of DAMAGES) {
    damage(data);
    const damaged = await runServe(["--data", data]);
    assert.equal(damaged.status, 1, what);
    assert.equal(damaged.lines.length, 1, `${what}:\n${damaged.output}`);
    assert.ok(damaged.lines[0].startsWith(`serve.js: the data folder ${data} is damaged (`) &&
              damaged.lines[0].endsWith(`; node web/serve.js --repair --data ${data} recovers what can be recovered`),
              `${what}: ${damaged.lines[0]}`);
    const repaired = await runServe(["--repair", "--data", data]);
    assert.equal(repaired.status, 0, `${what}:\n${repaired.output}`);
    assert.match(repaired.output, new RegExp(`^repaired ${data}: 0 game\\(s\\) cut back`));
    const server = await startServe(site, { data });
    try {
      assert.deepEqual(await wholeLog(server.address, room), log, what);
    } finally {
      await stop(server.child);
    }
  }
  console.log(`a damaged data folder (${DAMAGES.map(([what]) => what).join(", ")}): status 1, one line ` +
              "naming --repair, which then recovers every answer: ok");
}

async function unwritableFolder(parent) {
  const file = path.join(parent, "games");
  fs.writeFileSync(file, "a file where the data folder would be");
  const cases = [
    [path.join(file, "games"), "a part of its path is a file, not a folder"],
    [file, "it is a file, not a folder"],
  ];
  for (const [folder, reason] of cases) {
    const refused = await runServe(["--data", folder]);
    assert.equal(refused.status, 1);
    assert.deepEqual(refused.lines, [`serve.js: cannot write the data folder ${folder}: ${reason}`]);
  }
  console.log("a data folder that cannot be written: status 1, one line naming it and the reason: ok");
}

async function faultsSaidPlainly() {
  const { data, room, log } = await folderWithAGame();
  const parent = temporaryFolder("file");
  try {
    await folderInUse(data);
    await damagedFolder(data, room, log);
    await unwritableFolder(parent);
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
    fs.rmSync(parent, { recursive: true, force: true });
  }
}

async function main() {
  await diskFull();
  await redisFaults();
  await faultsSaidPlainly();
}

main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
