// What the record server's tests share: the server started on a free
// loopback port with a data folder of its own, its memory, raw sockets and
// WebSocket frames written byte by byte, the record protocol's messages,
// a seeded random source, and a game created and played by two record
// clients.
"use strict";

const assert = require("node:assert/strict");
const crypto = require("node:crypto");
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { spawn } = require("node:child_process");
const { createRequire } = require("node:module");

const webRequire = createRequire(path.join(__dirname, "..", "..", "web", "package.json"));
const Y = webRequire("yjs");
const encoding = webRequire("lib0/encoding");
const decoding = webRequire("lib0/decoding");
const WebSocket = webRequire("ws");
const { HocuspocusProvider } = webRequire("@hocuspocus/provider");

const SERVE = path.join(__dirname, "..", "..", "web", "serve.js");
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A port nobody listens on now.
function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// serve.js with its output kept; resolves once it listens.
async function startServer(site, { data, extra = [] } = {}) {
  data = data || fs.mkdtempSync(path.join(os.tmpdir(), "rerizev-server-"));
  const port = await freePort();
  const child = spawn(process.execPath, [SERVE, "--port", String(port), "--host", "127.0.0.1",
                                         "--site", site, "--data", data, ...extra],
                      { stdio: ["ignore", "pipe", "pipe"] });
  const server = { child, port, data, address: `127.0.0.1:${port}`, output: "", exited: null };
  child.stdout.on("data", (bytes) => { server.output += bytes; });
  child.stderr.on("data", (bytes) => { server.output += bytes; });
  child.on("exit", (code, signal) => { server.exited = { code, signal }; });
  const deadline = Date.now() + 20000;
  while (!/serving .* at http/.test(server.output)) {
    if (server.exited || Date.now() > deadline) {
      throw new Error(`serve.js did not start: ${server.output}`);
    }
    await pause(20);
  }
  return server;
}

async function stopServer(server) {
  if (!server.exited) {
    const gone = new Promise((resolve) => server.child.once("exit", resolve));
    server.child.kill("SIGKILL");
    await gone;
  }
}

function assertAlive(server, what) {
  assert.equal(server.exited, null,
               `the server ended ${JSON.stringify(server.exited)} after ${what}:\n${server.output}`);
}

// The resident memory of a process in bytes, from /proc.
function residentBytes(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, "utf8");
  return Number(/VmRSS:\s+(\d+) kB/.exec(status)[1]) * 1024;
}

// ---- Seeded random numbers (mulberry32), so a failing run can be replayed.
function randomSource(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (low, high) => low + Math.floor(next() * (high - low + 1));
  const pick = (list) => list[int(0, list.length - 1)];
  const bytes = (count) => {
    const out = Buffer.alloc(count);
    for (let i = 0; i < count; ++i) out[i] = int(0, 255);
    return out;
  };
  return { next, int, pick, bytes };
}

// ---- Raw sockets.

// Connects, writes chunks, and gathers what comes back until the server
// closes or `wait` ms pass; then the socket is destroyed.
function exchange(port, chunks, wait = 300) {
  return new Promise((resolve) => {
    const socket = net.connect(port, "127.0.0.1");
    const received = [];
    let ended = false;
    let timer;
    const finish = () => {
      clearTimeout(timer);
      socket.destroy();
      resolve({ data: Buffer.concat(received), ended });
    };
    socket.on("data", (bytes) => received.push(bytes));
    socket.on("error", () => {});
    socket.on("close", () => { ended = true; finish(); });
    socket.on("connect", () => {
      for (const chunk of chunks) socket.write(chunk);
      timer = setTimeout(finish, wait);
    });
  });
}

// A WebSocket upgrade done by hand, so that any bytes can follow it.
function upgrade(port, pathName = "/") {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, "127.0.0.1");
    let buffered = Buffer.alloc(0);
    const state = { socket, frames: [], rest: Buffer.alloc(0), ended: false };
    socket.on("error", () => {});
    socket.on("close", () => { state.ended = true; reject(new Error("closed before the upgrade")); });
    const onData = (bytes) => {
      buffered = Buffer.concat([buffered, bytes]);
      const end = buffered.indexOf("\r\n\r\n");
      if (end < 0) return;
      const head = buffered.subarray(0, end).toString("latin1");
      if (!head.startsWith("HTTP/1.1 101")) {
        socket.destroy();
        reject(new Error(`no upgrade: ${head.split("\r\n")[0]}`));
        return;
      }
      socket.off("data", onData);
      socket.removeAllListeners("close");
      socket.on("close", () => { state.ended = true; });
      state.rest = buffered.subarray(end + 4);
      socket.on("data", (more) => { state.rest = Buffer.concat([state.rest, more]); });
      resolve(state);
    };
    socket.on("data", onData);
    socket.on("connect", () => {
      socket.write(`GET ${pathName} HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nUpgrade: websocket\r\n` +
                   "Connection: Upgrade\r\n" +
                   `Sec-WebSocket-Key: ${crypto.randomBytes(16).toString("base64")}\r\n` +
                   "Sec-WebSocket-Version: 13\r\n\r\n");
    });
  });
}

// A client's frame: fin, opcode, the payload masked with mask (4 bytes, or
// null for none), and the length as written (the payload's own unless told).
function frame({ fin = true, rsv = 0, opcode = 2, payload = Buffer.alloc(0), mask = crypto.randomBytes(4),
                 length = payload.length }) {
  const head = [((fin ? 0x80 : 0) | (rsv << 4) | opcode) & 0xff];
  const masked = mask ? 0x80 : 0;
  let extended = Buffer.alloc(0);
  if (length < 126) head.push(masked | length);
  else if (length < 65536) {
    head.push(masked | 126);
    extended = Buffer.alloc(2);
    extended.writeUInt16BE(length);
  } else {
    head.push(masked | 127);
    extended = Buffer.alloc(8);
    extended.writeBigUInt64BE(BigInt(length));
  }
  const body = Buffer.from(payload);
  if (mask) for (let i = 0; i < body.length; ++i) body[i] ^= mask[i % 4];
  return Buffer.concat([Buffer.from(head), extended, mask || Buffer.alloc(0), body]);
}

// The server's frames in bytes (unmasked): [{ opcode, payload }], as far as
// they are whole.
function serverFrames(bytes) {
  const frames = [];
  let at = 0;
  while (at + 2 <= bytes.length) {
    const opcode = bytes[at] & 0x0f;
    let length = bytes[at + 1] & 0x7f;
    let start = at + 2;
    if (length === 126) {
      if (start + 2 > bytes.length) break;
      length = bytes.readUInt16BE(start);
      start += 2;
    } else if (length === 127) {
      if (start + 8 > bytes.length) break;
      length = Number(bytes.readBigUInt64BE(start));
      start += 8;
    }
    if (start + length > bytes.length) break;
    frames.push({ opcode, payload: bytes.subarray(start, start + length) });
    at = start + length;
  }
  return frames;
}

// The close code the server sent on a raw socket, or null.
function closeCode(bytes) {
  const closing = serverFrames(bytes).find((each) => each.opcode === 8);
  if (!closing) return null;
  return closing.payload.length >= 2 ? closing.payload.readUInt16BE(0) : 1005;
}

// Waits until the server has closed a raw WebSocket or `wait` ms passed;
// { ended, code } (then the socket is destroyed).
async function settle(state, wait) {
  const deadline = Date.now() + wait;
  while (!state.ended && closeCode(state.rest) === null && Date.now() < deadline) await pause(10);
  const code = closeCode(state.rest);
  state.socket.destroy();
  return { ended: state.ended || code !== null, code };
}

// ---- The record protocol's messages, as the provider writes them.
const message = (room, write) => {
  const encoder = encoding.createEncoder();
  encoding.writeVarString(encoder, room);
  write(encoder);
  return encoding.toUint8Array(encoder);
};
const messages = {
  auth: (room, token = "") => message(room, (e) => {
    encoding.writeVarUint(e, 2); encoding.writeVarUint(e, 0); encoding.writeVarString(e, token);
  }),
  step1: (room, vector) => message(room, (e) => {
    encoding.writeVarUint(e, 0); encoding.writeVarUint(e, 0); encoding.writeVarUint8Array(e, vector);
  }),
  step2: (room, update) => message(room, (e) => {
    encoding.writeVarUint(e, 0); encoding.writeVarUint(e, 1); encoding.writeVarUint8Array(e, update);
  }),
  update: (room, update) => message(room, (e) => {
    encoding.writeVarUint(e, 0); encoding.writeVarUint(e, 2); encoding.writeVarUint8Array(e, update);
  }),
  awareness: (room, bytes) => message(room, (e) => {
    encoding.writeVarUint(e, 1); encoding.writeVarUint8Array(e, bytes);
  }),
};

// A record client on the record protocol itself (ws frames, messages by
// hand): it follows the room's record in doc and can send anything.
// closed resolves to the close code.
async function protocolClient(port, room) {
  const socket = new WebSocket(`ws://127.0.0.1:${port}`, { perMessageDeflate: false });
  const doc = new Y.Doc();
  const client = { socket, doc, room, code: null };
  client.closed = new Promise((resolve) => socket.on("close", (code) => {
    client.code = code;
    resolve(code);
  }));
  socket.on("error", () => {});
  let synced;
  const wasSynced = new Promise((resolve) => { synced = resolve; });
  socket.on("message", (data) => {
    try {
      const decoder = decoding.createDecoder(new Uint8Array(data));
      decoding.readVarString(decoder);
      const type = decoding.readVarUint(decoder);
      if (type !== 0) return;
      const step = decoding.readVarUint(decoder);
      if (step === 1 || step === 2) {
        Y.applyUpdate(doc, decoding.readVarUint8Array(decoder), "server");
        if (step === 1) synced();
      }
    } catch (error) {
      // not a message this client follows
    }
  });
  await new Promise((resolve, reject) => {
    socket.once("open", resolve);
    socket.once("close", () => reject(new Error("closed before opening")));
  });
  client.send = (bytes) => {
    if (socket.readyState === WebSocket.OPEN) socket.send(bytes);
  };
  client.send(messages.auth(room));
  client.send(messages.step1(room, Y.encodeStateVector(doc)));
  await Promise.race([wasSynced, client.closed, pause(5000)]);
  return client;
}

// ---- A game as the pages make it: the setup written once, then answers
// { a, p, n } and claims { s, p } appended at the end of the log.
const pageName = () => crypto.randomBytes(16).toString("hex");
const roomName = () => crypto.randomBytes(16).toString("hex");

async function providerClient(port, room) {
  const doc = new Y.Doc();
  const provider = new HocuspocusProvider({ url: `ws://127.0.0.1:${port}`, name: room, document: doc,
                                            WebSocketPolyfill: WebSocket });
  await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("no sync with the server")), 10000);
    provider.on("synced", () => { clearTimeout(timer); resolve(); });
  });
  return { doc, provider, log: doc.getArray("log"), game: doc.getMap("game"), me: pageName() };
}

async function waitFor(check, what, timeout = 10000) {
  const deadline = Date.now() + timeout;
  while (!check()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await pause(20);
  }
}

// A game made by one client and played by it and a second one; each sees
// the other's entries. Both send presence, as a provider does by default:
// the server drops it unread and closes neither.
async function playGame(port) {
  const room = roomName();
  const host = await providerClient(port, room);
  const closes = [];
  host.doc.transact(() => {
    host.game.set("format", 2);
    host.game.set("seed", 12345);
    host.game.set("computers", 0);
    host.game.set("host", host.me);
  });
  host.log.push([{ a: "Aino", p: host.me, n: 0 }]);
  const guest = await providerClient(port, room);
  for (const client of [host, guest]) {
    client.provider.on("close", ({ event }) => closes.push(event.code));
    client.provider.setAwarenessField("name", client.me.repeat(64));
  }
  await waitFor(() => guest.log.length === 1 && guest.game.get("host") === host.me, "the guest to see the game");
  guest.log.push([{ s: 1, p: guest.me }]);
  await waitFor(() => host.log.length === 2, "the host to see the claim");
  for (let i = 0; i < 10; ++i) {
    const [from, to] = i % 2 ? [host, guest] : [guest, host];
    from.log.push([{ a: String(i), p: from.me, n: from.log.length }]);
    const wanted = from.log.length;
    await waitFor(() => to.log.length === wanted, `answer ${i} to arrive`);
  }
  assert.deepEqual(guest.log.toJSON(), host.log.toJSON());
  assert.deepEqual(closes, [], "a client sending presence was closed");
  for (const client of [host, guest]) assert.equal(client.provider.awareness.getStates().size, 1);
  host.provider.destroy();
  guest.provider.destroy();
  return room;
}

// The site answers: GET / gives its index.html.
async function fetchText(port, pathName, init) {
  const response = await fetch(`http://127.0.0.1:${port}${pathName}`, init);
  return { status: response.status, type: response.headers.get("content-type"), text: await response.text() };
}

module.exports = {
  Y, WebSocket, encoding, decoding, SERVE, pause, freePort, startServer, stopServer, assertAlive,
  residentBytes, randomSource, exchange, upgrade, frame, serverFrames, closeCode, settle, messages,
  protocolClient, providerClient, playGame, fetchText, waitFor, pageName, roomName,
};
