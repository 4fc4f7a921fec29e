#!/usr/bin/env node
// The record server's stores on their own: the embedded one in a temporary
// folder and the shared one on a Redis server of this test's own. Each
// keeps every update appended, loads a room back as one merged update,
// goes on appending after that merge, and drops only rooms untouched for
// longer than it keeps games; two Redis stores merging and appending to one
// room at once lose nothing. A room whose write failed writes its whole
// record next time.
//
// Usage: node --test tests/web/stores_test.js
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { test, after } = require("node:test");
const { createRequire } = require("node:module");
const { temporaryFolder, startRedis, stop } = require("./servers");

const webRequire = createRequire(path.join(__dirname, "..", "..", "web", "package.json"));
const Y = webRequire("yjs");
const IORedis = webRequire("ioredis");
const { LevelStore, RedisStore, storage } = require("../../web/server/stores.js");

const ROOM = "a".repeat(32);
const OTHER = "b".repeat(32);

// A page's document and the updates it made, one per entry appended.
function pageWriting(count, from = 0) {
  const doc = new Y.Doc();
  const updates = [];
  doc.on("update", (update) => updates.push(update));
  for (let i = from; i < from + count; ++i) doc.getArray("log").push([{ a: String(i) }]);
  return { doc, updates };
}

// The log a room's stored updates make.
function logOf(updates) {
  const doc = new Y.Doc();
  for (const update of updates) Y.applyUpdate(doc, update);
  return doc.getArray("log").toJSON().map((entry) => entry.a);
}

const numbers = (count) => Array.from({ length: count }, (_, i) => String(i));

// What every store does: appends, a merged load, appends after it, and
// rooms kept apart.
async function keepsEveryUpdate(store) {
  const page = pageWriting(5);
  for (const update of page.updates) await store.append(ROOM, update);
  const loaded = await store.load(ROOM);
  assert.equal(loaded.length, 1, "a room loads as one merged update");
  assert.deepEqual(logOf(loaded), numbers(5));
  // After the merge the page goes on, and the room is loaded once more.
  page.updates.length = 0;
  for (let i = 5; i < 8; ++i) page.doc.getArray("log").push([{ a: String(i) }]);
  for (const update of page.updates) await store.append(ROOM, update);
  store.unloaded(ROOM);
  assert.deepEqual(logOf(await store.load(ROOM)), numbers(8));
  assert.deepEqual(await store.load(OTHER), []);
}

test("the embedded store", async (t) => {
  const folder = temporaryFolder("store");
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  let store = new LevelStore(folder, 30);
  await store.open();
  await keepsEveryUpdate(store);
  await store.close();

  // Reopened, it still has the room; a room last changed longer ago than
  // it keeps games is dropped unless a page has it open.
  store = new LevelStore(folder, 30);
  await store.open();
  assert.deepEqual(logOf(await store.load(ROOM)), numbers(8));
  const old = new TextEncoder().encode(String(Date.now() - 31 * 24 * 60 * 60 * 1000));
  for (const room of [ROOM, OTHER]) {
    for (const update of pageWriting(1).updates) await store.append(room, update);
    await store.db.put(`t!${room}`, old);
  }
  store.unloaded(OTHER);
  await store.sweep();
  // The later entry comes from another page, which placed it at the start.
  assert.deepEqual(logOf(await store.load(ROOM)).sort(), [...numbers(8), "0"].sort());
  assert.deepEqual(await store.load(OTHER), []);
  await store.close();
});

test("the Redis store", async (t) => {
  const redis = await startRedis();
  const clients = [];
  const connect = () => {
    const client = new IORedis(redis.url);
    clients.push(client);
    return client;
  };
  t.after(async () => {
    for (const client of clients) client.disconnect();
    await stop(redis.child);
    fs.rmSync(redis.folder, { recursive: true, force: true });
  });
  const store = new RedisStore(connect(), 30, "test:");
  await store.open();
  await keepsEveryUpdate(store);
  const expiry = await clients[0].pttl("test:record:" + ROOM);
  assert.ok(expiry > 29 * 24 * 60 * 60 * 1000 && expiry <= 30 * 24 * 60 * 60 * 1000, `expiry ${expiry}`);

  // Two processes load one room while pages append to it through both:
  // every merge replaces only the updates it was made of.
  const stores = [store, new RedisStore(connect(), 30, "test:")];
  const page = pageWriting(40, 100);
  const work = [];
  page.updates.forEach((update, i) => {
    work.push(stores[i % 2].append(OTHER, update));
    if (i % 7 === 0) work.push(stores[(i + 1) % 2].load(OTHER));
  });
  await Promise.all(work);
  for (const each of stores) {
    assert.deepEqual(logOf(await each.load(OTHER)), Array.from({ length: 40 }, (_, i) => String(100 + i)));
  }
});

test("a room whose write failed writes its whole record next", async () => {
  const written = [];
  let failing = true;
  const store = {
    async append(room, update) {
      if (failing) throw new Error("the store is away");
      written.push(update);
    },
    unloaded() {},
  };
  const page = {};
  const extension = storage(store, (origin) => origin === page);
  const doc = new Y.Doc();
  const updates = [];
  doc.on("update", (update) => updates.push(update));
  const change = (text) => {
    doc.getArray("log").push([{ a: text }]);
    return extension.onChange({ document: doc, documentName: ROOM, update: updates.at(-1),
                                transactionOrigin: page });
  };
  const errors = console.error;
  console.error = () => {};
  try {
    await change("0");
  } finally {
    console.error = errors;
  }
  failing = false;
  await change("1");
  assert.deepEqual(logOf(written), ["0", "1"]);
  await change("2");
  assert.equal(written.length, 2, "once caught up, only the update is written");
  assert.deepEqual(logOf(written), ["0", "1", "2"]);

  // Relayed from another process: stored there, not here.
  await extension.onChange({ document: doc, documentName: ROOM, update: updates[0], transactionOrigin: "relay" });
  assert.equal(written.length, 2);

  // A failure followed by no change: the engine's store writes the whole record.
  failing = true;
  console.error = () => {};
  try {
    await change("3");
  } finally {
    console.error = errors;
  }
  failing = false;
  await extension.onStoreDocument({ document: doc, documentName: ROOM });
  assert.deepEqual(logOf(written), ["0", "1", "2", "3"]);
});

after(() => setTimeout(() => process.exit(), 100).unref());
