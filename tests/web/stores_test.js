#!/usr/bin/env node
// The shared-game server's stores on their own: the embedded one in a
// temporary folder and the shared one on a Redis server of this test's own.
// Each makes a game once, appends entries at their positions, keeps the
// pages' hashes, reads ranges of the log, and has it all after it is
// reopened; each drops only games untouched for longer than it keeps them.
// Redis refuses an append at a position another process has taken and
// passes on only entries its log holds; the embedded store writes nothing
// after a failed write until it has reopened its database, and its repair
// cuts every game back to what can be read.
//
// Usage: node --test tests/web/stores_test.js
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { test, after } = require("node:test");
const { createRequire } = require("node:module");
const { temporaryFolder, startRedis, stop } = require("./servers");
const { pause } = require("./log_client");

const webRequire = createRequire(path.join(__dirname, "..", "..", "web", "package.json"));
const IORedis = webRequire("ioredis");
const { LevelStore, openStore } = require("../../web/server/stores.js");

const DAY = 24 * 60 * 60 * 1000;
const ROOM = "a".repeat(32);
const OTHER = "b".repeat(32);
const HOST = "1".repeat(32);
const GUEST = "2".repeat(32);
const setupOf = (host, seed = 7) => JSON.stringify({ format: 2, seed, computers: 0, host });
const answerAt = (n, page = HOST) => JSON.stringify({ a: `answer ${n}`, p: page, n });
const answersFrom = (from, to) => Array.from({ length: to - from }, (_, i) => answerAt(from + i, (from + i) % 2 ? GUEST : HOST));

// Writes a game of count answers, its host and guest alternating.
async function writeGame(store, room, count) {
  assert.equal(await store.create(room, setupOf(HOST), HOST, "host hash"), true);
  for (let n = 0; n < count; ++n) {
    const page = n % 2 ? GUEST : HOST;
    assert.equal(await store.append(room, n, answerAt(n, page), page, `${page === HOST ? "host" : "guest"} hash`,
                                    n === 1), "ok");
  }
}

// What every store does; reopen(store) closes it and resolves to the same
// store opened again.
async function keepsGames(store, reopen) {
  await writeGame(store, ROOM, 10);
  // The game is made once: a second setup changes nothing.
  assert.equal(await store.create(ROOM, setupOf(GUEST, 8), GUEST, "guest hash"), false);
  store = await reopen(store);
  const loaded = await store.load(ROOM);
  assert.equal(loaded.setup, setupOf(HOST));
  assert.equal(loaded.length, 10);
  assert.deepEqual([...loaded.pages].sort(), [[HOST, "host hash"], [GUEST, "guest hash"]]);
  const cases = [[0, 10, 0, 10], [3, 7, 3, 7], [8, 20, 8, 10], [10, 12, 10, 10], [4, 4, 4, 4]];
  for (const [from, to, first, last] of cases) {
    assert.deepEqual(await store.read(ROOM, from, to), answersFrom(first, last), `read from ${from} to ${to}`);
  }
  // Appends go on after the reopening, and games stay apart.
  assert.equal(await store.append(ROOM, 10, answerAt(10), HOST, "host hash", false), "ok");
  assert.deepEqual(await store.read(ROOM, 9, 11), [answerAt(9, GUEST), answerAt(10)]);
  const none = await store.load(OTHER);
  assert.deepEqual({ ...none, pages: [...none.pages] }, { setup: null, length: 0, pages: [] });
  assert.deepEqual(await store.read(OTHER, 0, 10), []);
  return store;
}

test("the embedded store keeps games, and sweeps away old ones but those open", async (t) => {
  const folder = temporaryFolder("store");
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  let store = new LevelStore(folder, 30);
  await store.start();
  store = await keepsGames(store, async (open) => {
    await open.close();
    const reopened = new LevelStore(folder, 30);
    await reopened.start();
    return reopened;
  });

  const third = "c".repeat(32);
  await writeGame(store, OTHER, 3);
  await writeGame(store, third, 3);
  const old = JSON.stringify({ touched: Date.now() - 31 * DAY, length: 3 });
  await store.db.put(`t!${OTHER}`, old);
  await store.db.put(`t!${third}`, old);
  store.keepOpen(third, true);
  await store.sweep();
  assert.equal((await store.load(ROOM)).length, 11, "a recent game is kept");
  assert.equal((await store.load(third)).length, 3, "an old game a page has open is kept");
  const swept = await store.load(OTHER);
  assert.deepEqual([swept.setup, swept.length, swept.pages.size], [null, 0, 0]);
  assert.deepEqual(await store.read(OTHER, 0, 3), []);
  await store.close();
});

test("the embedded store after a failed write: nothing more until reopened, then written", async (t) => {
  const folder = temporaryFolder("store");
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  const store = new LevelStore(folder, 30);
  await store.start();
  await writeGame(store, ROOM, 2);
  await writeGame(store, OTHER, 2);
  const batch = store.db.batch.bind(store.db);
  let batches = 0;
  store.db.batch = (operations) => {
    ++batches;
    return batches === 1 ? Promise.reject(new Error("IO error: No space left on device")) : batch(operations);
  };
  // Two games write at once: the writes that came together fail together.
  const failed = await Promise.allSettled([
    store.append(ROOM, 2, answerAt(2), HOST, "host hash", false),
    store.append(OTHER, 2, answerAt(2), HOST, "host hash", false),
    store.append(ROOM, 3, answerAt(3, GUEST), GUEST, "guest hash", false),
  ]);
  assert.deepEqual(failed.map(({ status }) => status), ["rejected", "rejected", "rejected"]);
  assert.equal(batches, 1, "one batch for the writes that came while none was written");
  await assert.rejects(store.append(ROOM, 2, answerAt(2), HOST, "host hash", false), /a moment ago/);
  assert.equal(batches, 1, "nothing is written right after a failed write");
  await pause(1100);
  assert.equal(await store.append(ROOM, 2, answerAt(2), HOST, "host hash", false), "ok");
  assert.ok(store.db.status === "open" && batches === 2);
  assert.deepEqual(await store.read(ROOM, 0, 5), answersFrom(0, 3));
  assert.deepEqual(await store.read(OTHER, 0, 5), answersFrom(0, 2));
  assert.equal((await store.load(OTHER)).length, 2);
  await store.close();
});

test("the embedded store's repair cuts every game back to what can be read", async (t) => {
  const folder = temporaryFolder("store");
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  let store = new LevelStore(folder, 30);
  await store.start();
  const games = {
    gap: "c".repeat(32), unreadable: "d".repeat(32), misplaced: "e".repeat(32), whole: "f".repeat(32),
    noSetup: "0".repeat(32),
  };
  for (const room of Object.values(games)) await writeGame(store, room, 8);
  await store.db.del(`e!${games.gap}!000000000004`);
  await store.db.put(`e!${games.unreadable}!000000000005`, "{\"a\":");
  await store.db.put(`e!${games.misplaced}!000000000006`, answerAt(2));
  await store.db.del(`s!${games.noSetup}`);
  await store.close();
  // Then the folder itself is damaged: its CURRENT file names no manifest.
  fs.writeFileSync(path.join(folder, "CURRENT"), "MANIFEST-999999\n");
  store = new LevelStore(folder, 30);
  await assert.rejects(store.start(), (error) =>
    error.message.includes(`the data folder ${folder} is damaged`) &&
    error.message.includes(`--repair --data ${folder}`));

  // A folder without its CURRENT file is refused and left as it is:
  // LevelDB would make a new database there and delete the files it holds.
  fs.rmSync(path.join(folder, "CURRENT"));
  const files = fs.readdirSync(folder).sort();
  store = new LevelStore(folder, 30);
  await assert.rejects(store.start(), /is damaged \(its CURRENT file is missing\)/);
  await pause(200);
  assert.deepEqual(fs.readdirSync(folder).sort(), files);

  assert.equal(await LevelStore.repair(folder), 4);
  store = new LevelStore(folder, 30);
  await store.start();
  const lengths = { gap: 4, unreadable: 5, misplaced: 6, whole: 8, noSetup: 0 };
  for (const [what, room] of Object.entries(games)) {
    const { setup, length } = await store.load(room);
    assert.equal(length, lengths[what], what);
    assert.deepEqual(await store.read(room, 0, 10), answersFrom(0, lengths[what]), what);
    assert.equal(setup, what === "noSetup" ? null : setupOf(HOST), what);
  }
  // The game goes on from where it was cut.
  assert.equal(await store.append(games.gap, 4, answerAt(4), HOST, "host hash", false), "ok");
  await store.close();
  assert.equal(await LevelStore.repair(folder), 0, "a whole store has nothing to cut");
});

test("the Redis store", async (t) => {
  const redis = await startRedis();
  const stores = [];
  const raw = new IORedis(redis.url);
  t.after(async () => {
    for (const store of stores) await store.close();
    raw.disconnect();
    await stop(redis.child);
    fs.rmSync(redis.folder, { recursive: true, force: true });
  });
  // Each store stands for a process of its own.
  const newStore = async () => {
    const store = openStore({ redis: redis.url, "keep-days": 30 }, "test:");
    stores.push(store);
    await store.start();
    return store;
  };
  const first = await keepsGames(await newStore(), async (open) => {
    await open.close();
    return newStore();
  });
  for (const key of [`test:log:${ROOM}`, `test:setup:${ROOM}`, `test:pages:${ROOM}`]) {
    const expiry = await raw.pttl(key);
    assert.ok(expiry > 29 * DAY && expiry <= 30 * DAY, `${key} expires in ${expiry} ms`);
  }

  t.diagnostic("two processes: a position is taken once");
  const second = await newStore();
  assert.equal(await second.append(ROOM, 11, answerAt(11, GUEST), GUEST, "guest hash"), "ok");
  assert.equal(await first.append(ROOM, 11, answerAt(11), HOST, "host hash"), "late");
  assert.equal(await first.append(ROOM, 12, answerAt(12), HOST, "host hash"), "ok");
  const race = await Promise.all([first, second, first, second].map((store, i) =>
    store.append(ROOM, 13, answerAt(13, i % 2 ? GUEST : HOST), i % 2 ? GUEST : HOST,
                 `${i % 2 ? "guest" : "host"} hash`)));
  assert.deepEqual(race.filter((result) => result === "ok").length, 1, race.join());
  assert.equal((await first.load(ROOM)).length, 14);
  assert.equal(await first.append(ROOM, 14, answerAt(14), HOST, "another hash"), "identity");
  assert.equal(await first.append(OTHER, 0, answerAt(0), HOST, "host hash"), "gone");
  await raw.set(`test:setup:${OTHER}`, setupOf(GUEST));
  assert.equal(await first.create(OTHER, setupOf(HOST), HOST, "host hash"), false);

  t.diagnostic("news of a game: only what its log holds");
  const heard = [];
  second.follow(ROOM, (news) => heard.push(news));
  // Once it listens, the log's last entry is passed on.
  const until = async (count) => {
    for (let waited = 0; heard.length < count && waited < 5000; waited += 10) await pause(10);
    assert.ok(heard.length >= count, `heard ${heard.length} of ${count}`);
  };
  await until(1);
  const last = (await first.read(ROOM, 13, 14))[0];
  assert.deepEqual(heard, [`13 ${last}`]);
  const forged = [
    "garbage", "", "14", `14 ${answerAt(14)}`, `13 ${answerAt(13)}x`, `-1 ${answerAt(0)}`, `1e3 ${answerAt(0)}`,
    `0014 ${answerAt(14)}`, "setup",
  ];
  for (const message of forged) await raw.publish(`test:room:${ROOM}`, message);
  assert.equal(await first.append(ROOM, 14, answerAt(14), HOST, "host hash"), "ok");
  await until(3);
  await pause(100);
  assert.deepEqual(heard, [`13 ${last}`, "setup", `14 ${answerAt(14)}`]);
  second.unfollow(ROOM);
  assert.equal(await first.append(ROOM, 15, answerAt(15, GUEST), GUEST, "guest hash"), "ok");
  await pause(100);
  assert.equal(heard.length, 3, "a game no longer followed is not heard");
});

after(() => setTimeout(() => process.exit(), 100).unref());
