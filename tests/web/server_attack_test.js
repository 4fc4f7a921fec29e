#!/usr/bin/env node
// The record server's memory under attack, against what it holds idle:
// a 200 MB message; connections that send messages just under the limit,
// before and after they are let in; rooms each sent as much as they take
// and then left, one after another, more of them than the allowance would
// hold if a room stayed in memory once its last page had gone; as many
// connections from one address as it opens; and clients that ask for a
// full record again and again without reading. Each attack runs on a
// server of its own; throughout, the server's resident memory stays within
// its idle memory plus 150 MiB, and afterwards it still serves a game; a
// full room, reopened, still holds its record.
//
// Usage: node tests/web/server_memory_test.js build-web/site
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const h = require("./server_harness");
const { LIMITS } = require("../../web/server/options.js");

const site = path.resolve(process.argv[2] || "build-web/site");
const MIB = 1024 * 1024;
const ALLOWANCE = 150 * MIB;
const { Y, messages } = h;

// The most resident memory seen while fn runs.
async function peakDuring(server, fn) {
  let peak = h.residentBytes(server.child.pid);
  const timer = setInterval(() => {
    if (!server.exited) peak = Math.max(peak, h.residentBytes(server.child.pid));
  }, 25);
  try {
    await fn();
  } finally {
    clearInterval(timer);
  }
  return Math.max(peak, server.exited ? 0 : h.residentBytes(server.child.pid));
}

// A message of 200 MB in one frame, written until the server closes.
async function hugeMessage(port) {
  const state = await h.upgrade(port);
  const length = 200 * 1000 * 1000;
  const mask = Buffer.from([1, 2, 3, 4]);
  state.socket.write(h.frame({ length, payload: Buffer.alloc(0), mask }));
  const block = Buffer.alloc(MIB);
  for (let sent = 0; sent < length && !state.ended; sent += block.length) {
    if (!state.socket.write(block)) {
      await new Promise((resolve) => {
        state.socket.once("drain", resolve);
        state.socket.once("close", resolve);
      });
    }
  }
  const { code } = await h.settle(state, 3000);
  assert.equal(code, 1009, "a 200 MB message is refused as too big");
}

// Sockets that each send `count` messages just under the limit, with
// (`auth`) or without the message that lets them into the room first.
async function messagesAtTheLimit(port, room, sockets, count, auth) {
  const filler = messages.update(room, new Uint8Array(LIMITS.message - 64));
  const clients = await Promise.all(Array.from({ length: sockets }, async () => {
    const socket = new h.WebSocket(`ws://127.0.0.1:${port}`, { perMessageDeflate: false });
    socket.on("error", () => {});
    const closed = new Promise((resolve) => socket.on("close", resolve));
    await new Promise((resolve) => socket.on("open", resolve));
    if (auth) socket.send(messages.auth(room));
    for (let i = 0; i < count; ++i) socket.send(filler);
    return { socket, closed };
  }));
  await h.pause(1500);
  for (const { socket } of clients) socket.terminate();
  await Promise.all(clients.map(({ closed }) => closed));
}

// A room filled up to its limit by the pages of a game, in updates of
// many entries each; resolves once the server calls it full. Its pages then
// leave.
async function fillRoom(port) {
  const room = h.roomName();
  const client = await h.protocolClient(port, room);
  const me = h.pageName();
  const setup = new Y.Doc();
  setup.getMap("game").set("format", 2);
  setup.getMap("game").set("seed", 1);
  setup.getMap("game").set("computers", 0);
  setup.getMap("game").set("host", me);
  const doc = new Y.Doc();
  Y.applyUpdate(doc, Y.encodeStateAsUpdate(setup));
  client.send(messages.update(room, Y.encodeStateAsUpdate(setup)));
  const log = doc.getArray("log");
  let sent = 0;
  while (client.code === null && sent < LIMITS.record * 2) {
    const before = Y.encodeStateVector(doc);
    // Short answers: the most entries a record can hold.
    log.push(Array.from({ length: 500 }, (unused, i) => ({ a: "1", p: me, n: log.length + i })));
    const update = Y.encodeStateAsUpdate(doc, before);
    client.send(messages.update(room, update));
    sent += update.length;
    await h.pause(2);
  }
  const code = await Promise.race([client.closed, h.pause(5000).then(() => null)]);
  client.socket.terminate();
  assert.equal(code, 4413, "a room sent more than its limit is full");
  return room;
}

// Clients of one full room that ask for the whole record again and again
// and never read.
async function askWithoutReading(port, room, count) {
  const clients = await Promise.all(Array.from({ length: count }, async () => {
    const state = await h.upgrade(port);
    state.socket.pause();
    const send = (bytes) => state.socket.write(h.frame({ payload: Buffer.from(bytes) }));
    send(messages.auth(room));
    for (let i = 0; i < 20; ++i) {
      send(messages.step1(room, new Uint8Array([0])));
      await h.pause(20);
    }
    return state;
  }));
  await h.pause(1500);
  for (const state of clients) state.socket.destroy();
}

// As many connections from one address as the server opens, and more.
async function manyConnections(port) {
  const results = await Promise.all(Array.from({ length: LIMITS.connections * 3 }, () =>
    h.upgrade(port).then((state) => state, () => null)));
  const opened = results.filter(Boolean);
  assert.equal(opened.length, LIMITS.connections, "one address opens at most its share of connections");
  await h.pause(500);
  for (const state of opened) state.socket.destroy();
  await h.pause(300);
}

// Each attack on a server of its own, against that server's idle memory
// (the server after one small game has come and gone): what one attack
// left in the heap does not count against the next. set-up runs before the
// attack and counts against it; check runs after.
async function attack(report, name, fn, { setUp = async () => null, check = async () => {} } = {}) {
  const server = await h.startServer(site);
  const { port } = server;
  try {
    await h.playGame(port);
    await h.pause(1000);
    const idle = h.residentBytes(server.child.pid);
    const started = Date.now();
    const peak = await peakDuring(server, async () => fn(port, await setUp(port)));
    if (process.env.TRACE) console.log(name, Date.now() - started, "ms");
    h.assertAlive(server, name);
    report.push(`${name} ${(peak / MIB).toFixed(1)} MiB (idle ${(idle / MIB).toFixed(1)})`);
    assert.ok(peak <= idle + ALLOWANCE,
              `${name}: the server took ${(peak / MIB).toFixed(1)} MiB, idle ${(idle / MIB).toFixed(1)} MiB`);
    await check(port);
    await h.playGame(port);
  } catch (error) {
    console.error(server.output.split("\n").slice(-20).join("\n"));
    throw error;
  } finally {
    await h.stopServer(server);
    fs.rmSync(server.data, { recursive: true, force: true });
  }
}

async function main() {
  const report = [];
  await attack(report, "a 200 MB message", hugeMessage);
  await attack(report, "messages at the limit before entry", (port) =>
    messagesAtTheLimit(port, h.roomName(), LIMITS.connections - 2, 3, false));
  await attack(report, "messages at the limit in a room", (port) =>
    messagesAtTheLimit(port, h.roomName(), LIMITS.connections - 2, 3, true));
  const rooms = [];
  await attack(report, "six rooms filled and left", async (port) => {
    for (let i = 0; i < 6; ++i) rooms.push(await fillRoom(port));
  }, {
    // A full room was unloaded and comes back whole from the store.
    check: async (port) => {
      const reader = await h.protocolClient(port, rooms[1]);
      assert.ok(reader.doc.getArray("log").length > 1000, "a full room reopened holds its record");
      reader.socket.terminate();
    },
  });
  await attack(report, "many connections from one address", manyConnections);
  await attack(report, "a full room asked for without reading", (port, room) =>
    askWithoutReading(port, room, LIMITS.connections - 2), { setUp: fillRoom });
  console.log(`server memory: ${report.join("; ")}`);
}

main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
