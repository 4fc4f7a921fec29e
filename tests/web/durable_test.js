#!/usr/bin/env node
// The shared-game server tells a page an entry is stored only once it is:
// killed with SIGKILL at random moments while pages write, and started
// again each time, it loses nothing it acknowledged.
// - A game played by real pages (headless Chromium, each a device of its
//   own) on the embedded store: the server killed in the middle of it and
//   started again, the pages reconnect by themselves and play on, and a new
//   device opens the game at the screen the others show.
// - Clients of the protocol writing into several games as fast as the
//   server lets a page, each answer sent again until its log holds it,
//   while the server is killed every moment or so: every entry any client
//   was sent stands at its position in every later log, and after a last
//   kill every game has them all. Once on the embedded store, once on two
//   processes sharing a Redis server (each game's pages split over both,
//   either process killed; Redis runs on).
// Prints the answers acknowledged and lost; SEED=n replays the kills.
//
// Usage: node tests/web/durable_test.js build-web/site [chromium]
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { launch, paste, pause, waitFor, waitForText } = require("./page_driver");
const { temporaryFolder, startServe, startRedis, stop, Ledger, Writer, wholeLog } = require("./servers");
const { screenOf, openDevice, hostGame, takeSeat, sameScreen, play, connection } = require("./shared_pages");
const { newRoom } = require("./log_client");

const site = path.resolve(process.argv[2] || "build-web/site");
const chromium = process.argv[3] || "/usr/bin/chromium";
const seed = Number(process.env.SEED) || Date.now() % 100000;
const trace = (...words) => { if (process.env.TRACE) console.log(...words); };
// Many clients come from one address here, and make many games.
const LIMITS = { connections: 1000, "games-per-hour": 1000 };
const GAMES = 12;
const WRITING = 15000;

// A small generator of its own, so that SEED replays the kills.
function generator(state) {
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

// A serve.js process that can be killed and started again on its port.
function restartable(options) {
  const server = {
    async start() {
      const started = await startServe(site, options, server.port);
      Object.assign(server, started);
      return server;
    },
    async kill() {
      await stop(server.child);
    },
  };
  return server.start();
}

async function pagesThroughAKill(browser) {
  const data = temporaryFolder("games");
  const server = await restartable({ data, ...LIMITS });
  const errors = [];
  try {
    const { host, room } = await hostGame(browser, server.address, 1, ["Aino", "Eino"], errors);
    await paste(host, "\ne\ne\n");
    await waitForText(host, "lopettaaksesi pelin.");
    const eino = await openDevice(browser, `${server.address}#${room}`, errors);
    await takeSeat(eino, "Eino");
    await play([host, eino], 6);
    await server.kill();
    await server.start();
    for (const page of [host, eino]) assert.equal(await waitFor(() => connection(page), ""), "");
    const left = await play([host, eino], 6);
    await server.kill();
    await server.start();
    const device = await openDevice(browser, `${server.address}#${room}`, errors);
    assert.equal(await waitFor(() => screenOf(device), left), left);
    assert.equal(await sameScreen([host, eino, device]), left);
    assert.deepEqual(errors, []);
    console.log("pages: the server killed twice mid-game, the pages played on and a new device sees their screen: ok");
  } finally {
    await server.kill();
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// Writers into GAMES games, their host on the first server and their
// guest on the last, while a server chosen at random is killed and started
// again every moment; then a last kill, and every game read back.
async function killedWhileWriting(what, servers, random) {
  const games = Array.from({ length: GAMES }, () => new Ledger(newRoom()));
  const writers = games.flatMap((ledger, i) => [
    new Writer(ledger, () => servers[0].address, { setup: { seed: i, computers: 0 }, name: `host${i}` }),
    new Writer(ledger, () => servers.at(-1).address, { name: `guest${i}` }),
  ]);
  let writing = true;
  const running = writers.map((writer) => writer.run(() => writing));
  const started = Date.now();
  let kills = 0;
  while (Date.now() - started < WRITING) {
    await pause(200 + random() * 1000);
    const server = servers[Math.floor(random() * servers.length)];
    await server.kill();
    ++kills;
    await pause(random() * 300);
    await server.start();
    trace(`${what}: kill ${kills}, ${writers.reduce((total, writer) => total + writer.acknowledged, 0)} acknowledged`);
  }
  writing = false;
  await Promise.all(running);
  for (const server of servers) {
    await server.kill();
    await server.start();
  }
  const acknowledged = writers.reduce((total, writer) => total + writer.acknowledged, 0);
  let told = 0;
  let lost = 0;
  const conflicts = [];
  for (const ledger of games) {
    const log = await wholeLog(servers[0].address, ledger.room);
    told += ledger.entries.length;
    lost += ledger.lost(log);
    conflicts.push(...ledger.conflicts);
  }
  console.log(`${what}: ${acknowledged} answers acknowledged (${told} entries told to clients) ` +
              `across ${kills} kills with SIGKILL, ${lost} lost`);
  assert.equal(lost, 0);
  assert.deepEqual(conflicts.slice(0, 3), [], `${conflicts.length} times an entry told to a client changed`);
  assert.ok(acknowledged > 20 * kills, `only ${acknowledged} answers acknowledged`);
  for (const writer of writers) {
    assert.ok(writer.acknowledged > 0, `${writer.name} had no answer acknowledged`);
  }
}

async function main() {
  console.log(`SEED=${seed}`);
  const random = generator(seed);
  const { browser, close } = await launch(chromium, ["--window-size=1100,800"]);
  try {
    await pagesThroughAKill(browser);
  } finally {
    await close();
  }

  const data = temporaryFolder("games");
  const embedded = await restartable({ data, ...LIMITS });
  try {
    await killedWhileWriting("embedded store", [embedded], random);
  } finally {
    await embedded.kill();
    fs.rmSync(data, { recursive: true, force: true });
  }

  const redis = await startRedis();
  const processes = [await restartable({ redis: redis.url, ...LIMITS }),
                     await restartable({ redis: redis.url, ...LIMITS })];
  try {
    await killedWhileWriting("two processes on Redis", processes, random);
  } finally {
    for (const server of processes) await server.kill();
    await stop(redis.child);
    fs.rmSync(redis.folder, { recursive: true, force: true });
  }
}

main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
