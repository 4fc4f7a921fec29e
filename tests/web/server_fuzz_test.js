#!/usr/bin/env node
// The shared-game server against random clients: for about forty seconds,
// workers side by side, each from a loopback address of its own, send
// random HTTP requests over raw sockets (any method, any bytes in the
// request line and the headers, broken requests), random WebSocket frames
// and raw bytes after a real upgrade (reserved opcodes, missing masks,
// reserved bits, stray and interleaved fragments, lengths beyond the limit,
// control frames too long or fragmented, broken UTF-8), and the protocol's
// messages, valid and mutated, into games that are being played (answers
// and claims at the log's end, behind it and past it, hellos of other
// games, of a page id with a wrong secret, keys dropped, added and
// retyped, values out of range, texts cut short or with a byte changed).
// A WebSocket the server ends, it ends with a close code. A reader of each
// game checks that its log only grows, a message at a time from where the
// last ended, that every entry is well formed, an answer at its own
// position, and carries the page id of the connection that sent it; an
// ordinary game keeps playing beside it all, and the server's memory stays
// within its idle memory plus 150 MiB. At the end the server, killed and
// started again, holds exactly the logs the readers saw, serves its
// index.html and plays a new game.
//
// Every run prints its seed; SEED=n replays a run's messages, FUZZ_SECONDS
// sets how long the random part lasts (default 40).
//
// Usage: node tests/web/server_fuzz_test.js build-web/site
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const h = require("./server_harness.js");
const { playGame } = require("./log_client.js");
const { MAX_ENTRIES, MAX_LINE, MAX_MESSAGE, entryKind } = require("../../web/page/shared_log.js");

const site = path.resolve(process.argv[2] || "build-web/site");
const seed = process.env.SEED ? Number(process.env.SEED) : Math.floor(Math.random() * 2 ** 32);
const seconds = Number(process.env.FUZZ_SECONDS || 40);
const frame = h.frame;
const MIB = 1024 * 1024;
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

async function httpStep(port, rng, address) {
  const request = randomRequest(rng);
  const sent = rng.next() < 0.3 ? [request, randomRequest(rng)] : [request];
  await h.exchange(port, sent.flatMap((bytes) => chunks(rng, bytes)), rng.int(20, 200), address);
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
  tooLong: (rng) => [frame({ length: MAX_MESSAGE + rng.int(1, 2 ** 30), payload: rng.bytes(10) })],
  longest: (rng) => [frame({ length: 2 ** 53 - 1, payload: rng.bytes(4) })],
  longControl: (rng) => [frame({ opcode: rng.pick([8, 9, 10]), payload: rng.bytes(rng.int(126, 400)) })],
  fragmentedControl: (rng) => [frame({ fin: false, opcode: rng.pick([8, 9, 10]), payload: rng.bytes(3) })],
  badClose: (rng) => [frame({ opcode: 8, payload: rng.pick([Buffer.from([3]), Buffer.from([0, 0]),
                                                            Buffer.from([0x03, 0xec]), Buffer.from([0x0b, 0xb8, 0xff])]) })],
  badText: (rng) => [frame({ opcode: 1, payload: Buffer.from([0xc3, 0x28, 0xff, ...rng.bytes(4)]) })],
  text: () => [frame({ opcode: 1, payload: Buffer.from("hello") })],
  binary: (rng) => [frame({ opcode: 2, payload: rng.bytes(rng.int(0, 300)) })],
  ping: (rng) => [frame({ opcode: 9, payload: rng.bytes(rng.int(0, 125)) })],
  bytes: (rng) => [rng.bytes(rng.int(1, 300))],
};

async function frameStep(port, rng, address) {
  const kinds = Array.from({ length: rng.int(1, 3) }, () => rng.pick(Object.keys(FRAME_KINDS)));
  const state = await h.upgrade(port, { localAddress: address });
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

// ---- The protocol's messages, in games being played.
const VALUES = [null, true, false, 0, 1, -1, 1.5, 99, 100, MAX_ENTRIES, MAX_ENTRIES + 1, 2 ** 53, -0, 1e308,
                "", "0", "1", "x", "\u0000", "\ud800", "🙂", "x".repeat(MAX_LINE), "x".repeat(MAX_LINE + 1),
                [], [1], {}, { a: 1 }, "answer", "take", "hello", "0".repeat(32), "F".repeat(32)];
const KEYS = ["t", "n", "a", "s", "p", "room", "page", "key", "from", "setup", "x", "__proto__", "constructor"];

function randomValue(rng) {
  return rng.next() < 0.1 ? rng.bytes(rng.int(0, 20)).toString("latin1") : rng.pick(VALUES);
}

// A message changed at random: a key dropped, added or given another value,
// or its text cut short, a byte changed or a key written twice.
function mutate(rng, message) {
  const copy = { ...message };
  const keys = Object.keys(copy);
  switch (rng.int(0, 6)) {
    case 0:
      delete copy[rng.pick(keys)];
      break;
    case 1:
      copy[rng.pick(KEYS)] = randomValue(rng);
      break;
    case 2:
      copy[rng.pick(keys)] = randomValue(rng);
      break;
    case 3: {
      const text = JSON.stringify(copy);
      return text.slice(0, rng.int(0, text.length - 1));
    }
    case 4: {
      const bytes = Buffer.from(JSON.stringify(copy));
      bytes[rng.int(0, bytes.length - 1)] = rng.int(0, 255);
      return bytes.toString("latin1");
    }
    case 5: {
      const key = rng.pick(keys);
      return JSON.stringify(copy).replace(/}$/, `,${JSON.stringify(key)}:${JSON.stringify(randomValue(rng))}}`);
    }
    default:
      copy.t = rng.pick(["answer", "take", "hello", "log", "game", "refused", "", "Answer"]);
  }
  return copy;
}

// A game being played, its pages and a reader that follows its log and
// checks it as it comes.
async function watchedGame(port) {
  const room = h.newRoom();
  const host = h.newPage();
  const made = await h.socketClient(port);
  made.send(h.hello(room, host, { setup: { seed: 1, computers: 0 } }));
  await made.until((c) => c.of("game").length === 1, "the game to be made");
  made.close();
  const reader = await h.socketClient(port, { localAddress: "127.0.0.2" });
  reader.send(h.hello(room, h.newPage()));
  const watch = { room, host, reader, log: [], senders: new Map(), problem: null };
  // Each fuzzing connection tags its answers; an answer placed with a
  // connection's tag carries that connection's page id.
  reader.socket.on("message", (data) => {
    const message = JSON.parse(String(data));
    if (message.t !== "log") return;
    const fail = (what) => { watch.problem = watch.problem || `${what}: ${JSON.stringify(message).slice(0, 300)}`; };
    if (message.from !== watch.log.length) fail(`a log message from ${message.from} after ${watch.log.length}`);
    message.entries.forEach((entry, i) => {
      const at = message.from + i;
      const kind = entryKind(entry);
      if (kind === null) fail(`an entry that is none at ${at}`);
      if (kind === "answer" && entry.n !== at) fail(`an answer of position ${entry.n} at ${at}`);
      const tag = kind === "answer" && typeof entry.a === "string" && /^c(\d+):/.exec(entry.a);
      if (tag && watch.senders.has(tag[1]) && watch.senders.get(tag[1]) !== entry.p) {
        fail(`an answer of connection ${tag[1]} in the name of ${entry.p}`);
      }
    });
    watch.log.push(...message.entries);
  });
  await reader.until((c) => c.of("game").length === 1, "the reader's hello");
  return watch;
}

let connections = 0;

async function protocolStep(port, rng, watch, others, address) {
  const id = String(++connections);
  const tag = `c${id}:`;
  // Whose page id: a new page, the host's own, or the host's with another
  // secret.
  const roll = rng.next();
  const who = roll < 0.7 ? h.newPage() : roll < 0.85 ? watch.host : { page: watch.host.page, key: h.newPage().key };
  watch.senders.set(id, who.page);
  const client = await h.socketClient(port, { localAddress: address });
  const actions = [];
  let helloMessage = h.hello(rng.next() < 0.1 ? rng.pick(others).room : watch.room, who,
                             { from: rng.pick([0, 0, watch.log.length, watch.log.length + 5]) });
  if (rng.next() < 0.15) {
    // A hello still whole may now name another page: its answers carry
    // that one.
    helloMessage = mutate(rng, helloMessage);
    actions.push("mutated hello");
    let said = helloMessage;
    try {
      said = typeof said === "string" ? JSON.parse(said) : said;
    } catch (error) {
      said = null;
    }
    if (said && typeof said.page === "string") watch.senders.set(id, said.page);
    else watch.senders.delete(id);
  }
  client.send(helloMessage);
  await Promise.race([client.until((c) => c.of("game").length > 0 || c.code !== null, "the game"), h.pause(500)]);
  for (let i = rng.int(1, 6); i > 0 && client.code === null; --i) {
    const end = client.log().length;
    const answer = { t: "answer", n: end, a: tag + rng.bytes(rng.int(0, 20)).toString("hex") };
    let message;
    let name;
    switch (rng.int(0, 9)) {
      case 0: case 1: case 2:
        name = "answer";
        message = answer;
        break;
      case 3:
        name = "null answer";
        message = { ...answer, a: null };
        break;
      case 4:
        name = "take";
        message = { t: "take", s: rng.int(1, 99), n: end };
        break;
      case 5:
        name = "misplaced";
        message = { ...answer, n: rng.pick([0, Math.max(0, end - 1), end + 1, end + 100, MAX_ENTRIES]) };
        break;
      case 6:
        name = "raw text";
        message = rng.bytes(rng.int(0, 300)).toString(rng.pick(["latin1", "hex", "base64"]));
        break;
      default:
        name = "mutated";
        message = mutate(rng, rng.next() < 0.7 ? answer : { t: "take", s: rng.int(1, 99), n: end });
    }
    actions.push(name);
    if (rng.next() < 0.05) client.send(Buffer.from(JSON.stringify(message)), true);
    else client.send(typeof message === "string" ? message : JSON.stringify(message));
    await h.pause(rng.int(0, 30));
  }
  await Promise.race([client.closed, h.pause(200)]);
  const what = `protocol ${actions.join(", ")}`;
  if (client.code !== null) {
    // 1006: the connection ended without a close frame.
    assert.notEqual(client.code, 1006, `the server dropped a connection without a close code after ${what}`);
    closedWith(client.code);
  }
  client.close();
  if (watch.problem) throw new Error(`${watch.problem} after ${what}`);
  return what;
}

async function main() {
  console.log(`server fuzz seed ${seed} (SEED=${seed} replays it), ${seconds} s`);
  let server = await h.startServer(site);
  const { port } = server;
  let failed = null;
  const last = new Map();
  const counts = new Map();
  try {
    const watches = [];
    for (let i = 0; i < 3; ++i) watches.push(await watchedGame(port));
    const game = await h.ordinaryGame(server.url);
    for (let i = 0; i < 5; ++i) await game.step();
    await h.pause(500);
    const idle = h.residentBytes(server.child.pid);
    const deadline = Date.now() + seconds * 1000;
    const going = () => Date.now() < deadline && !failed;
    const worker = async (index, step) => {
      const rng = h.randomSource(seed + index * 0x9e3779b9);
      const address = `127.0.0.${10 + index}`;
      while (going()) {
        const what = await step(rng, address);
        last.set(index, what);
        const name = what.split(" ")[0];
        counts.set(name, (counts.get(name) || 0) + 1);
        h.assertAlive(server, what);
      }
    };
    const steps = [
      (rng, address) => httpStep(port, rng, address),
      (rng, address) => httpStep(port, rng, address),
      (rng, address) => frameStep(port, rng, address),
      (rng, address) => frameStep(port, rng, address),
      // Two connections at a time in each game.
      ...[...watches, ...watches].map((watch) => (rng, address) =>
        protocolStep(port, rng, watch, watches, address)),
    ];
    const peak = await h.peakDuring(server.child.pid, () => Promise.all([
      ...steps.map((step, index) => worker(index, step).catch((error) => { failed = failed || error; })),
      game.playWhile(going, 200).catch((error) => { failed = failed || error; }),
    ]));
    if (failed) throw failed;
    h.assertAlive(server, "the fuzzing");
    assert.ok(peak <= idle + 150 * MIB,
              `the server took ${(peak / MIB).toFixed(1)} MiB, idle ${(idle / MIB).toFixed(1)} MiB`);
    assert.ok(game.played >= seconds, `the ordinary game played ${game.played} answers`);
    await game.close();

    // What the readers saw is what the server stored.
    await h.pause(300);
    for (const watch of watches) watch.reader.close();
    await h.stopServer(server, { keepData: true });
    server = await h.startServer(site, { data: server.data });
    for (const watch of watches) {
      const reader = await h.socketClient(server.port);
      reader.send(h.hello(watch.room, h.newPage()));
      await reader.until((c) => c.of("game").length === 1 && c.log().length === c.of("game")[0].length,
                         "the stored log");
      assert.deepEqual(reader.log(), watch.log, `the stored log of ${watch.room} is the one its reader saw`);
      reader.close();
    }
    const index = await fetch(server.url);
    assert.equal(index.status, 200);
    assert.equal(await index.text(), fs.readFileSync(path.join(site, "index.html"), "utf8"));
    await playGame(server.url);
    h.assertAlive(server, "the last game");
    console.log(`steps: ${[...counts].map(([name, count]) => `${count} ${name}`).join(", ")}; ` +
                `entries placed: ${watches.map((watch) => watch.log.length).join(", ")}; ` +
                `close codes: ${[...closeCodes].sort().map(([code, count]) => `${code} ×${count}`).join(", ")}; ` +
                `ordinary game: ${game.played} answers, slowest ${game.slowest} ms; ` +
                `memory ${(peak / MIB).toFixed(1)} MiB (idle ${(idle / MIB).toFixed(1)})`);
    console.log(`server fuzz: the server took ${seconds} s of random clients and still serves and plays`);
  } catch (error) {
    console.error(`server fuzz failed with seed ${seed}; last steps:`);
    for (const [index, what] of last) console.error(`  worker ${index}: ${what}`);
    console.error(server.output.split("\n").slice(-20).join("\n"));
    throw error;
  } finally {
    await h.stopServer(server);
  }
}

// Two minutes past its fuzzing at most.
h.runTest(main, seconds * 1000 + 120000);
