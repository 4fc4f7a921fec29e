#!/usr/bin/env node
// Shared games served by two web/serve.js processes (--redis) that share a
// Redis server of this test's own (a free loopback port, a temporary data
// folder, every write in its append-only file):
// - real pages in headless Chromium, each a device of its own: the host
//   opens the game on one process and two pages take their people on the
//   other; they play in step, every page showing the same screen after
//   every answer, and a client of the log on each process sees every
//   entry in the same order;
// - two clients on different processes answer at the same position at
//   once, round after round: exactly one is placed, the other is refused
//   as late, and every client on either process has the same log;
// - whoever may publish on Redis publishes garbage and forged entries on a
//   game's channel: both processes pass on only what the log holds;
// - the second process is killed mid-game on one of its pages' turns: that
//   page goes on alone, a new page pointed at the first process catches up
//   with the others, and once the process is started again its pages
//   reconnect, the answer given alone reaches everyone and nothing is lost;
// - both processes and Redis killed and started again with no page open:
//   a new device on either process opens the game at the screen the others
//   left, with every entry.
//
// Usage: node tests/web/redis_test.js build-web/site [chromium]
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { createRequire } = require("node:module");
const { launch, paste, waitForText, waitFor } = require("./page_driver");
const { startRedis, startServe, stop, wholeLog } = require("./servers");
const { logClient, newRoom, pause } = require("./log_client");
const {
  OFFLINE, connection, screenOf, openDevice, hostGame, takeSeat, sameScreen, ownerOf, answerFor,
  give, play,
} = require("./shared_pages");

const webRequire = createRequire(path.join(__dirname, "..", "..", "web", "package.json"));
const IORedis = webRequire("ioredis");

const site = path.resolve(process.argv[2] || "build-web/site");
const chromium = process.argv[3] || "/usr/bin/chromium";
const trace = (...words) => { if (process.env.TRACE) console.log(...words); };
const REDIS_SETTINGS = { appendfsync: "always" };
const ROUNDS = 30;

// A client of room's log at address once it has the whole log.
async function following(address, room, options = {}) {
  const client = await logClient(address, room, options);
  assert.equal(client.code, null, `the server closed a client with ${client.code}`);
  await client.until((c) => c.entries.length >= c.length, "the log");
  return client;
}

// Every client has length entries, and all the same ones.
async function sameLog(clients, length) {
  for (const client of clients) await client.until((c) => c.entries.length >= length, `${length} entries`);
  for (const client of clients) assert.deepEqual(client.entries, clients[0].entries);
  assert.equal(clients[0].entries.length, length);
}

async function samePosition(first, second) {
  const room = newRoom();
  const host = await following(first.address, room, { setup: { seed: 1, computers: 0 } });
  const guest = await following(second.address, room);
  const watchers = [await following(first.address, room), await following(second.address, room)];
  const clients = [host, guest, ...watchers];
  for (let round = 0; round < ROUNDS; ++round) {
    const n = round;
    await sameLog(clients, n);
    // Which of the two sends first changes from round to round.
    const [one, other] = round % 2 ? [host, guest] : [guest, host];
    one.answer(`${round} ${one === host ? "host" : "guest"}`, n);
    other.answer(`${round} ${other === host ? "host" : "guest"}`, n);
    await sameLog(clients, n + 1);
    const placed = host.entries[n].p === host.page ? host : guest;
    const refused = placed === host ? guest : host;
    await refused.until((c) => c.refusals.some((refusal) => refusal.n === n), `the refusal at ${n}`);
    assert.deepEqual(refused.refusals.filter((refusal) => refusal.n === n), [{ t: "refused", n, why: "late" }]);
    assert.ok(!placed.refusals.some((refusal) => refusal.n === n), `both refused at ${n}`);
  }
  const placedBy = new Set(host.entries.map((entry) => entry.p));
  assert.equal(host.refusals.length + guest.refusals.length, ROUNDS);
  for (const client of clients) client.close();
  console.log(`two clients on two processes at one position, ${ROUNDS} times: one placed each time ` +
              `(${placedBy.size === 2 ? "each client some" : "one client every"} time), the other refused ` +
              "as late, one log everywhere: ok");
}

async function forgedNews(redis, first, second) {
  const room = newRoom();
  const host = await following(first.address, room, { setup: { seed: 2, computers: 0 } });
  const guest = await following(second.address, room);
  const clients = [host, guest, await following(second.address, room)];
  host.answer("Aino");
  await sameLog(clients, 1);
  const publisher = new IORedis(redis.url);
  try {
    const channel = `rerizev:room:${room}`;
    const forged = [
      "garbage", "", " ", "1", "1 ", "1 {", `1 ${JSON.stringify({ a: "forged", p: host.page, n: 1 })}`,
      `0 ${JSON.stringify({ a: "forged", p: host.page, n: 0 })}`,
      `2 ${JSON.stringify({ a: "forged", p: guest.page, n: 2 })}`, `99999999 ${JSON.stringify({ s: 1, p: host.page })}`,
      `1 ${JSON.stringify({ s: 1, p: host.page })}`, `1 ${JSON.stringify({ a: "x".repeat(300), p: host.page, n: 1 })}`,
      "setup", Buffer.from([0xff, 0xfe, 0x00, 0x31, 0x20]),
    ];
    for (const message of forged) await publisher.publish(channel, message);
    await pause(300);
    for (const client of clients) assert.equal(client.entries.length, 1, "a forged entry was passed on");
    guest.answer("Eino", 1);
    await sameLog(clients, 2);
    host.answer("first", 2);
    await sameLog(clients, 3);
    assert.deepEqual(host.entries.map((entry) => entry.a), ["Aino", "Eino", "first"]);
    const stored = (await publisher.lrange(`rerizev:log:${room}`, 0, -1)).map((entry) => JSON.parse(entry));
    assert.deepEqual(stored, host.entries);
  } finally {
    publisher.disconnect();
    for (const client of clients) client.close();
  }
  console.log("garbage and forged entries published on a game's channel: passed on by neither process: ok");
}

async function main() {
  let redis = await startRedis(undefined, null, REDIS_SETTINGS);
  let first = await startServe(site, { redis: redis.url });
  let second = await startServe(site, { redis: redis.url });
  const { browser, close } = await launch(chromium, ["--window-size=1100,800"]);
  const errors = [];
  const records = [];
  const watch = async (server, room) => {
    const record = await following(server.address, room);
    records.push(record);
    return record;
  };
  try {
    trace("the same position from two processes");
    await samePosition(first, second);
    trace("forged news");
    await forgedNews(redis, first, second);

    trace("a game over both processes");
    const { host, room } = await hostGame(browser, first.address, 1, ["Aino", "Eino", "Kaisa"], errors);
    await paste(host, "\ne\ne\n");
    await waitForText(host, "lopettaaksesi pelin.");
    const onSecond = `${second.address}#${room}`;
    const eino = await openDevice(browser, onSecond, errors);
    await takeSeat(eino, "Eino");
    const kaisa = await openDevice(browser, onSecond, errors);
    await takeSeat(kaisa, "Kaisa");
    const pages = [host, eino, kaisa];
    const record = await watch(first, room);
    const given = record.answers().length;
    await play(pages, 14);
    await record.until((c) => c.answers().length === given + 14, "the answers on the first process");
    // The host's page and the two on the second process all answered.
    assert.equal(new Set(record.answers().slice(given).map((entry) => entry.p)).size, 3);
    const onSecondRecord = await watch(second, room);
    await sameLog([record, onSecondRecord], record.entries.length);
    onSecondRecord.close();

    trace("the second process killed on one of its pages' turns");
    let owner = await ownerOf(pages);
    while (owner === host) {
      await give(owner, answerFor(await sameScreen(pages)));
      owner = await ownerOf(pages);
    }
    const before = await sameScreen(pages);
    const answersBefore = record.answers().length;
    await stop(second.child);
    for (const page of [eino, kaisa]) assert.equal(await waitFor(() => connection(page), OFFLINE), OFFLINE);
    await give(owner, answerFor(before));
    await waitFor(async () => (await screenOf(owner)) !== before, true);
    // Computer traders play on after the answer: the screen it leads to is
    // the one that stays.
    const alone = await sameScreen([owner]);
    // A page pointed at the first process sees the game as the host does.
    const watcher = await openDevice(browser, `${first.address}#${room}`, errors);
    assert.equal(await sameScreen([host, watcher]), before);
    second = await startServe(site, { redis: redis.url }, second.port);
    for (const page of [eino, kaisa]) assert.equal(await waitFor(() => connection(page), ""), "");
    const everyPage = [...pages, watcher];
    assert.equal(await sameScreen(everyPage), alone);
    await record.until((c) => c.answers().length === answersBefore + 1, "the answer given alone");
    const last = await play(everyPage, 6);

    trace("both processes and Redis killed and started again");
    const log = record.entries.slice();
    for (const page of everyPage) await page.browserContext().close();
    for (const kept of records) kept.close();
    // Every entry a page was sent is stored: nothing waits for the kill.
    await Promise.all([first.child, second.child, redis.child].map((child) => stop(child)));
    redis = await startRedis(redis.folder, redis.port, REDIS_SETTINGS);
    [first, second] = await Promise.all([first, second].map((server) =>
      startServe(site, { redis: redis.url }, server.port)));
    for (const server of [second, first]) {
      const device = await openDevice(browser, `${server.address}#${room}`, errors);
      assert.equal(await waitFor(() => screenOf(device), last), last);
      assert.deepEqual(await wholeLog(server.address, room), log);
    }

    assert.deepEqual(errors, []);
    console.log("two processes and Redis: pages in step, one process killed and back, everything restarted: ok");
  } finally {
    for (const kept of records) kept.close();
    await close();
    for (const child of [first.child, second.child, redis.child]) await stop(child);
    fs.rmSync(redis.folder, { recursive: true, force: true });
  }
}

main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
