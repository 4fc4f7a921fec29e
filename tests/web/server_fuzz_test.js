#!/usr/bin/env node
// The record server against random clients: for about a minute, workers
// side by side send random HTTP requests over raw sockets (any method, any
// bytes in the request line and the headers, broken requests), random
// WebSocket frames after a real upgrade (reserved opcodes, missing or bad
// masks, reserved bits, stray and interleaved fragments, lengths beyond the
// limit, control frames too long or fragmented, broken UTF-8), and random
// messages of the record protocol into rooms that hold a game (garbage,
// truncated and oversized messages, other rooms, and well-framed updates
// that delete, overwrite the setup, insert before the end, write other
// parts of the document, wait for parts never sent, or append what is no
// entry). A WebSocket the server ends, it ends with a close code. A reader
// in each room checks after every step that the record only grew and holds
// only entries. At the end the server is running, serves its index.html,
// and a new game is created and played by two clients.
//
// Every run prints its seed; SEED=n replays a run's messages, FUZZ_SECONDS
// sets how long the random part lasts (default 45).
//
// Usage: node tests/web/server_fuzz_test.js build-web/site
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const h = require("./server_harness");
const { LIMITS } = require("../../web/server/options.js");
const { entryKind } = require("../../web/shared_record.js");

const site = path.resolve(process.argv[2] || "build-web/site");
const seed = process.env.SEED ? Number(process.env.SEED) : Math.floor(Math.random() * 2 ** 32);
const seconds = Number(process.env.FUZZ_SECONDS || 45);
const { Y, messages, frame } = h;
// How often the server closed a WebSocket with each code.
const closeCodes = new Map();
const closedWith = (code) => closeCodes.set(code, (closeCodes.get(code) || 0) + 1);

// ---- HTTP requests.
const METHODS = ["GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "CONNECT", "TRACE", "PATCH", "get",
                 "G\x00T", "", "GET GET", "\xff\xfe"];
const PATH_PIECES = ["/", "index.html", "%00", "%2e%2e/", "../", "..%2f", "%2F", "%", "%zz", "%c0%ae",
                     "\x00", "\r", "\n", "\\", "//", "?", "#", "*", "~", "%ff", "ä", "🙂", "page.js",
                     "a".repeat(300), "/./", "%u002e", ";", " ", "\t", "http://x/", "@"];
const HEADER_NAMES = ["Host", "Content-Length", "Transfer-Encoding", "Upgrade", "Connection",
                      "Sec-WebSocket-Key", "Sec-WebSocket-Version", "Range", "If-None-Match", "Accept-Encoding",
                      "Expect", "X", "", " Host", "Host ", "H\x00st", "\xff"];
const HEADER_VALUES = ["", "0", "-1", "99999999999999999999", "chunked", "websocket", "Upgrade", "13", "8",
                       "bytes=0-1", "bytes=5-2,1-", "100-continue", "gzip, br", "\x00", "a\rb", "a\nb",
                       "x".repeat(20000), "dGhlIHNhbXBsZSBub25jZQ=="];

function randomText(rng, pieces, most) {
  let text = "";
  for (let i = rng.int(0, most); i > 0; --i) {
    text += rng.next() < 0.2 ? rng.bytes(rng.int(1, 8)).toString("latin1") : rng.pick(pieces);
  }
  return text;
}

function randomRequest(rng) {
  if (rng.next() < 0.1) return rng.bytes(rng.int(1, 2000));
  const method = rng.next() < 0.1 ? rng.bytes(rng.int(1, 10)).toString("latin1") : rng.pick(METHODS);
  const target = (rng.next() < 0.8 ? "/" : "") + randomText(rng, PATH_PIECES, 6);
  const version = rng.pick(["HTTP/1.1", "HTTP/1.0", "HTTP/1.1", "HTTP/2.0", "HTTP/9", "", "HTTP/1.1 x"]);
  let text = rng.next() < 0.05 ? method : `${method} ${target} ${version}`;
  text += rng.pick(["\r\n", "\n", "\r", ""]);
  for (let i = rng.int(0, 8); i > 0; --i) {
    text += `${rng.pick(HEADER_NAMES)}${rng.pick([": ", ":", " : ", ""])}${rng.pick(HEADER_VALUES)}` +
            rng.pick(["\r\n", "\r\n", "\n", ""]);
  }
  if (rng.next() < 0.9) text += "\r\n";
  if (rng.next() < 0.3) text += rng.pick(["0\r\n\r\n", "zz\r\n", "5\r\nab", rng.bytes(50).toString("latin1")]);
  return Buffer.from(text, "latin1");
}

// The bytes cut into random chunks, so the parser meets every boundary.
function chunks(rng, bytes) {
  const out = [];
  for (let at = 0; at < bytes.length;) {
    const size = rng.next() < 0.5 ? bytes.length - at : rng.int(1, bytes.length - at);
    out.push(bytes.subarray(at, at + size));
    at += size;
  }
  return out;
}

async function httpStep(port, rng) {
  const request = randomRequest(rng);
  const sent = rng.next() < 0.3 ? [request, randomRequest(rng)] : [request];
  await h.exchange(port, sent.flatMap((bytes) => chunks(rng, bytes)), rng.int(20, 200));
  return `HTTP ${JSON.stringify(request.subarray(0, 80).toString("latin1"))}`;
}

// ---- WebSocket frames after a real upgrade.
const FRAME_KINDS = {
  reservedOpcode: (rng) => [frame({ opcode: rng.pick([3, 4, 5, 6, 7, 11, 12, 13, 14, 15]),
                                    payload: rng.bytes(rng.int(0, 20)) })],
  unmasked: (rng) => [frame({ mask: null, payload: rng.bytes(rng.int(0, 40)) })],
  reservedBits: (rng) => [frame({ rsv: rng.int(1, 7), payload: rng.bytes(5) })],
  strayContinuation: (rng) => [frame({ opcode: 0, payload: rng.bytes(10) })],
  interleavedFragments: (rng) => [frame({ fin: false, opcode: 2, payload: rng.bytes(10) }),
                                  frame({ opcode: rng.pick([1, 2]), payload: rng.bytes(10) })],
  endlessFragments: (rng) => Array.from({ length: rng.int(2, 40) },
                                        () => frame({ fin: false, opcode: 0, payload: rng.bytes(100) })),
  tooLong: (rng) => [frame({ length: LIMITS.message + rng.int(1, 2 ** 30), payload: rng.bytes(10) })],
  longest: (rng) => [frame({ length: 2 ** 53 - 1, payload: rng.bytes(4) })],
  longControl: (rng) => [frame({ opcode: rng.pick([8, 9, 10]), payload: rng.bytes(rng.int(126, 400)) })],
  fragmentedControl: (rng) => [frame({ fin: false, opcode: rng.pick([8, 9, 10]), payload: rng.bytes(3) })],
  badClose: (rng) => [frame({ opcode: 8, payload: rng.pick([Buffer.from([3]), Buffer.from([0, 0]),
                                                            Buffer.from([0x03, 0xec]), Buffer.from([0x0b, 0xb8, 0xff])]) })],
  badText: (rng) => [frame({ opcode: 1, payload: Buffer.from([0xc3, 0x28, 0xff, ...rng.bytes(4)]) })],
  text: () => [frame({ opcode: 1, payload: Buffer.from("hello") })],
  binary: (rng) => [frame({ payload: rng.bytes(rng.int(0, 300)) })],
  ping: (rng) => [frame({ opcode: 9, payload: rng.bytes(rng.int(0, 125)) })],
  bytes: (rng) => [rng.bytes(rng.int(1, 300))],
};

async function frameStep(port, rng) {
  const kinds = Array.from({ length: rng.int(1, 3) }, () => rng.pick(Object.keys(FRAME_KINDS)));
  const state = await h.upgrade(port, "/" + rng.pick(["", "x", "?a=%00", "%2e%2e"]));
  for (const kind of kinds) {
    for (const bytes of FRAME_KINDS[kind](rng)) {
      if (!state.ended) state.socket.write(rng.next() < 0.3 ? bytes.subarray(0, rng.int(1, bytes.length)) : bytes);
    }
  }
  const { ended, code } = await h.settle(state, 700);
  const what = `frames ${kinds.join(", ")}`;
  if (ended) {
    assert.ok(code !== null, `the server closed a WebSocket without a close code after ${what}`);
    closedWith(code);
  }
  return what;
}

// ---- The record protocol, in a room that holds a game.
const kindOfUpdate = {
  // Each: (doc of the room as the client has it, the client's page name)
  // -> a change made on a copy; the update carries it.
  deletion: (doc) => { doc.getArray("log").delete(0, 1); },
  setup: (doc, rng) => { doc.getMap("game").set(rng.pick(["seed", "host", "computers", "format", "x"]), rng.int(0, 9)); },
  insertBefore: (doc, rng, me) => { doc.getArray("log").insert(0, [{ a: "1", p: me, n: 0 }]); },
  otherRoot: (doc, rng) => {
    const choice = rng.int(0, 2);
    if (choice === 0) doc.getText("log2").insert(0, "x");
    else if (choice === 1) doc.getMap("other").set("a", 1);
    else doc.getXmlFragment("x").insert(0, [new Y.XmlText("a")]);
  },
  nestedType: (doc) => { doc.getArray("log").push([new Y.Map()]); },
  notEntries: (doc, rng, me) => {
    doc.getArray("log").push([rng.pick([
      "text", 7, null, true, [1, 2], { a: "x", p: me }, { a: "x".repeat(300), p: me, n: 1 },
      { a: 1, p: me, n: 1 }, { s: 0, p: me }, { s: 100, p: me }, { s: 1, p: "F".repeat(32) },
      { a: "1", p: me, n: -1 }, { a: "1", p: me, n: 1.5 }, { a: "1", p: me, n: 1, x: 1 },
      new Uint8Array([1, 2]),
    ])]);
  },
  deleteAndAppend: (doc, rng, me) => {
    doc.transact(() => {
      const log = doc.getArray("log");
      log.push([{ a: "2", p: me, n: log.length }]);
      log.delete(0, 1);
    });
  },
};

// A change made on a copy of doc, as the update from doc's state to it.
function changeOf(doc, change) {
  const copy = new Y.Doc();
  Y.applyUpdate(copy, Y.encodeStateAsUpdate(doc));
  const before = Y.encodeStateVector(copy);
  change(copy);
  return Y.encodeStateAsUpdate(copy, before);
}

function validAppend(doc, me) {
  return changeOf(doc, (copy) => {
    const log = copy.getArray("log");
    log.push([{ a: "1", p: me, n: log.length }]);
  });
}

// An update that depends on another never sent: parts waiting for others.
function pendingUpdate(doc, me) {
  const copy = new Y.Doc();
  Y.applyUpdate(copy, Y.encodeStateAsUpdate(doc));
  const log = copy.getArray("log");
  log.push([{ a: "1", p: me, n: log.length }]);
  const middle = Y.encodeStateVector(copy);
  log.push([{ a: "2", p: me, n: log.length }]);
  return Y.encodeStateAsUpdate(copy, middle);
}

async function protocolStep(port, rng, room, otherRoom) {
  const client = await h.protocolClient(port, room);
  const me = h.pageName();
  const actions = [];
  for (let i = rng.int(1, 3); i > 0 && client.code === null; --i) {
    const roll = rng.int(0, 13);
    let bytes;
    let name;
    if (roll <= 3) {
      name = rng.pick(Object.keys(kindOfUpdate));
      const update = changeOf(client.doc, (copy) => kindOfUpdate[name](copy, rng, me));
      bytes = rng.next() < 0.5 ? messages.update(room, update) : messages.step2(room, update);
    } else if (roll === 4) {
      name = "pending";
      bytes = messages.update(room, pendingUpdate(client.doc, me));
    } else if (roll === 5) {
      name = "truncated";
      const whole = messages.update(room, validAppend(client.doc, me));
      bytes = whole.subarray(0, rng.int(1, whole.length - 1));
    } else if (roll === 6) {
      name = "garbage";
      bytes = rng.bytes(rng.int(0, 500));
    } else if (roll === 7) {
      name = "junk update";
      const update = rng.next() < 0.5 ? rng.bytes(rng.int(0, 300)) : validAppend(client.doc, me);
      if (rng.next() < 0.5) update[rng.int(0, update.length - 1)] ^= 1 << rng.int(0, 7);
      bytes = messages.update(room, update);
    } else if (roll === 8) {
      name = "other room";
      bytes = messages.update(otherRoom, validAppend(client.doc, me));
    } else if (roll === 9) {
      name = "huge";
      // Up to the message limit, or just past it.
      const size = rng.next() < 0.5 ? LIMITS.message - 64 : LIMITS.message + 1;
      const inner = rng.bytes(Math.min(size, 64)); // random head, then zeros
      bytes = messages.update(room, Buffer.concat([inner, Buffer.alloc(size - inner.length)]));
    } else if (roll === 10) {
      name = "awareness";
      bytes = messages.awareness(room, rng.bytes(rng.int(0, 200)));
    } else if (roll === 11) {
      name = "other message type";
      bytes = h.encoding.toUint8Array((() => {
        const encoder = h.encoding.createEncoder();
        h.encoding.writeVarString(encoder, room);
        h.encoding.writeVarUint(encoder, rng.int(3, 300));
        h.encoding.writeUint8Array(encoder, rng.bytes(rng.int(0, 30)));
        return encoder;
      })());
    } else if (roll === 12) {
      name = "text";
      bytes = "text";
    } else {
      name = "append";
      bytes = messages.update(room, validAppend(client.doc, me));
    }
    actions.push(name);
    client.send(bytes);
    await h.pause(rng.int(0, 30));
  }
  await Promise.race([client.closed, h.pause(300)]);
  const what = `protocol ${actions.join(", ")}`;
  if (client.code !== null) {
    // 1006: the connection ended without a close frame.
    assert.notEqual(client.code, 1006, `the server dropped a connection without a close code after ${what}`);
    closedWith(client.code);
  }
  client.socket.terminate();
  return what;
}

// A reader of one room: after every step the record still begins with
// what it held before, holds only entries, and its setup is the one made.
async function roomWatch(port, room) {
  const reader = await h.providerClient(port, room);
  let before = reader.log.toJSON();
  const setup = reader.game.toJSON();
  return {
    reader,
    check(what) {
      const now = reader.log.toJSON();
      assert.deepEqual(now.slice(0, before.length), before, `the record of ${room} lost entries after ${what}`);
      assert.ok(now.every((entry) => entryKind(entry) !== null), `a record holds a non-entry after ${what}`);
      assert.deepEqual(reader.game.toJSON(), setup, `the setup of ${room} changed after ${what}`);
      before = now;
    },
  };
}

async function main() {
  console.log(`server fuzz seed ${seed} (SEED=${seed} replays it), ${seconds} s`);
  const server = await h.startServer(site);
  const { port } = server;
  let failed = null;
  const last = new Map();
  const counts = new Map();
  try {
    // Rooms that hold a game, each followed by a reader.
    const rooms = [];
    for (let i = 0; i < 3; ++i) rooms.push(await h.playGame(port));
    const watches = await Promise.all(rooms.map((room) => roomWatch(port, room)));
    const deadline = Date.now() + seconds * 1000;
    const worker = async (index, step) => {
      const rng = h.randomSource(seed + index * 0x9e3779b9);
      while (Date.now() < deadline && !failed) {
        const what = await step(rng);
        last.set(index, what);
        const name = what.split(" ")[0];
        counts.set(name, (counts.get(name) || 0) + 1);
        h.assertAlive(server, what);
      }
    };
    const steps = [
      (rng) => httpStep(port, rng),
      (rng) => httpStep(port, rng),
      (rng) => frameStep(port, rng),
      (rng) => frameStep(port, rng),
      ...rooms.map((room, i) => async (rng) => {
        const what = await protocolStep(port, rng, room, rooms[(i + 1) % rooms.length]);
        await h.pause(50);
        watches[i].check(what);
        return what;
      }),
    ];
    await Promise.all(steps.map((step, index) => worker(index, step).catch((error) => {
      failed = failed || error;
    })));
    if (failed) throw failed;
    for (const watch of watches) watch.reader.provider.destroy();

    h.assertAlive(server, "the fuzzing");
    const index = await h.fetchText(port, "/");
    assert.equal(index.status, 200);
    assert.equal(index.text, fs.readFileSync(path.join(site, "index.html"), "utf8"));
    await h.playGame(port);
    h.assertAlive(server, "the last game");
    console.log(`steps: ${[...counts].map(([name, count]) => `${count} ${name}`).join(", ")}; ` +
                `close codes: ${[...closeCodes].sort().map(([code, count]) => `${code} ×${count}`).join(", ")}`);
    if (process.env.TRACE) console.log(server.output);
    console.log(`server fuzz: the server took ${seconds} s of random clients and still serves and plays`);
  } catch (error) {
    console.error(`server fuzz failed with seed ${seed}; last steps:`);
    for (const [index, what] of last) console.error(`  worker ${index}: ${what}`);
    console.error(server.output.split("\n").slice(-20).join("\n"));
    throw error;
  } finally {
    await h.stopServer(server);
    fs.rmSync(server.data, { recursive: true, force: true });
  }
}

main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
