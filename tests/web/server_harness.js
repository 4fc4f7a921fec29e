// What the server's tests share: web/serve.js started on a free loopback
// port with a data folder of its own (and killed when the test ends, however
// it ends short of SIGKILL), its memory and CPU time from /proc, raw
// sockets and WebSocket frames written byte by byte, a WebSocket client
// that keeps every message the server sends, a seeded random source, and
// an ordinary game played beside a test's own clients.
"use strict";

const assert = require("node:assert/strict");
const crypto = require("node:crypto");
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { spawn } = require("node:child_process");
const { isMainThread } = require("node:worker_threads");
const { WebSocket, logClient, newPage, newRoom } = require("./log_client.js");

const SERVE = path.join(__dirname, "..", "..", "web", "serve.js");
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const running = new Set();
if (isMainThread) {
  process.on("exit", () => {
    for (const child of running) child.kill("SIGKILL");
  });
  for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) {
    process.on(signal, () => process.exit(128 + os.constants.signals[signal]));
  }
}

// A port nobody listens on now.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

const temporaryFolder = (name) => fs.mkdtempSync(path.join(os.tmpdir(), `rerizev-${name}-`));

// serve.js on a free port with its output kept; resolves once it listens
// to { child, port, url, data, output, exited }.
async function startServer(site, { data, extra = [] } = {}) {
  data = data || temporaryFolder("server");
  const port = await freePort();
  const child = spawn(process.execPath, [SERVE, "--port", String(port), "--host", "127.0.0.1",
                                         "--site", site, "--data", data, ...extra],
                      { stdio: ["ignore", "pipe", "pipe"] });
  running.add(child);
  const server = { child, port, url: `http://127.0.0.1:${port}/`, data, output: "", exited: null };
  const keep = (bytes) => { server.output = (server.output + bytes).slice(-20000); };
  child.stdout.on("data", keep);
  child.stderr.on("data", keep);
  server.gone = new Promise((resolve) => child.on("exit", (code, signal) => {
    running.delete(child);
    server.exited = { code, signal };
    resolve();
  }));
  const deadline = Date.now() + 20000;
  while (!/serving .* at http/.test(server.output)) {
    if (server.exited || Date.now() > deadline) throw new Error(`serve.js did not start: ${server.output}`);
    await pause(20);
  }
  return server;
}

// Kills the server; its data folder goes too unless keepData.
async function stopServer(server, { keepData = false } = {}) {
  if (!server.exited) {
    server.child.kill("SIGKILL");
    await server.gone;
  }
  if (!keepData) fs.rmSync(server.data, { recursive: true, force: true });
}

function assertAlive(server, what) {
  assert.equal(server.exited, null,
               `the server ended ${JSON.stringify(server.exited)} after ${what}:\n${server.output}`);
}

// The resident memory of a process in bytes, and the CPU time it has used
// in seconds (user and system), from /proc.
function residentBytes(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, "utf8");
  return Number(/VmRSS:\s+(\d+) kB/.exec(status)[1]) * 1024;
}

function cpuSeconds(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  return (Number(fields[11]) + Number(fields[12])) / 100;
}

// The most resident memory of pid seen while fn runs, sampled often.
async function peakDuring(pid, fn) {
  const sample = () => {
    try {
      return residentBytes(pid);
    } catch (error) {
      return 0;
    }
  };
  let peak = sample();
  const timer = setInterval(() => { peak = Math.max(peak, sample()); }, 20);
  try {
    await fn();
  } finally {
    clearInterval(timer);
  }
  return Math.max(peak, sample());
}

async function waitFor(check, what, timeout = 10000) {
  const deadline = Date.now() + timeout;
  while (!check()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await pause(10);
  }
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

// ---- A WebSocket client that keeps what the server says: messages (each
// parsed, or the raw text when it is no JSON), code (once closed) and
// closed (a promise of the code). send(value) sends a string as it is and
// anything else as JSON. options: origin, localAddress.
function socketClient(port, options = {}) {
  const socket = new WebSocket(`ws://127.0.0.1:${port}/`, { perMessageDeflate: false, origin: options.origin,
                                                           localAddress: options.localAddress });
  const client = { socket, messages: [], code: null, reason: "" };
  client.closed = new Promise((resolve) => socket.on("close", (code, reason) => {
    client.code = code;
    client.reason = String(reason);
    resolve(code);
  }));
  socket.on("error", () => {});
  socket.on("message", (data, isBinary) => {
    const text = String(data);
    try {
      client.messages.push(isBinary ? { binary: text } : JSON.parse(text));
    } catch (error) {
      client.messages.push(text);
    }
  });
  client.send = (value, binary = false) => {
    if (socket.readyState === WebSocket.OPEN) {
      socket.send(typeof value === "string" || Buffer.isBuffer(value) ? value : JSON.stringify(value), { binary });
    }
  };
  // The messages of type t, and every entry of the log messages by position.
  client.of = (t) => client.messages.filter((message) => message && message.t === t);
  client.log = () => {
    const entries = [];
    for (const { from, entries: more } of client.of("log")) more.forEach((entry, i) => { entries[from + i] = entry; });
    return entries;
  };
  client.until = (check, what, timeout = 10000) => waitFor(() => check(client), what, timeout);
  client.close = () => {
    socket.terminate();
    return client.closed;
  };
  return new Promise((resolve, reject) => {
    socket.once("open", () => resolve(client));
    socket.once("unexpected-response", (request, response) => {
      reject(Object.assign(new Error(`no upgrade: ${response.statusCode}`), { status: response.statusCode,
                                                                             headers: response.headers }));
    });
    socket.once("close", () => reject(new Error("closed before it opened")));
  });
}

// A page's hello: { t, room, page, key, from[, setup] }.
function hello(room, { page, key } = newPage(), { from = 0, setup } = {}) {
  const message = { t: "hello", room, page, key, from };
  if (setup) message.setup = setup;
  return message;
}

// ---- Raw sockets.

// A WebSocket upgrade done by hand, so that any bytes can follow it;
// resolves to { socket, rest (what the server sent after its answer),
// ended, endedAt }. options: localAddress, headers (more lines), halfOpen
// (the socket does not end its side when the server ends its own, as a
// client that goes on sending does not).
function upgrade(port, { localAddress, headers = "", halfOpen = false } = {}) {
  return new Promise((resolve, reject) => {
    const socket = net.connect({ port, host: "127.0.0.1", localAddress, allowHalfOpen: halfOpen });
    let buffered = Buffer.alloc(0);
    const state = { socket, rest: Buffer.alloc(0), ended: false, endedAt: null };
    socket.on("error", () => {});
    socket.on("close", () => reject(new Error("closed before the upgrade")));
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
      socket.on("close", () => {
        state.ended = true;
        state.endedAt = Date.now();
      });
      state.rest = buffered.subarray(end + 4);
      socket.on("data", (more) => { state.rest = Buffer.concat([state.rest, more]); });
      resolve(state);
    };
    socket.on("data", onData);
    socket.on("connect", () => {
      socket.write(`GET / HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nUpgrade: websocket\r\n` +
                   `Connection: Upgrade\r\nSec-WebSocket-Key: ${crypto.randomBytes(16).toString("base64")}\r\n` +
                   `Sec-WebSocket-Version: 13\r\n${headers}\r\n`);
    });
  });
}

// A client's frame: fin, opcode, the payload masked with mask (4 bytes, or
// null for none), and the length as written (the payload's own unless told).
function frame({ fin = true, rsv = 0, opcode = 1, payload = Buffer.alloc(0), mask = crypto.randomBytes(4),
                 length = Buffer.byteLength(payload) }) {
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

// A text frame of a message (JSON unless a string).
const textFrame = (message) =>
  frame({ payload: Buffer.from(typeof message === "string" ? message : JSON.stringify(message)) });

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

// Connects (from localAddress when given), writes chunks, and gathers what
// comes back until the server closes or `wait` ms pass; then the socket is
// destroyed.
function exchange(port, chunks, wait = 300, localAddress = undefined) {
  return new Promise((resolve) => {
    const socket = net.connect({ port, host: "127.0.0.1", localAddress });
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

// ---- An ordinary game beside whatever a test does: two pages (log
// clients from localAddress), host and guest, answering in turn. step()
// plays one answer and resolves to the time it took to reach the other
// page, in ms; the slowest and the count are kept.
async function ordinaryGame(url, { localAddress = "127.0.0.1", timeout = 10000 } = {}) {
  const room = newRoom();
  const host = await logClient(url, room, { setup: { seed: 7, computers: 0 }, localAddress });
  const guest = await logClient(url, room, { localAddress });
  assert.ok(host.setup && guest.setup, "the ordinary game was made");
  const game = { room, host, guest, played: 0, slowest: 0 };
  game.step = async () => {
    const [from, to] = game.played % 2 ? [host, guest] : [guest, host];
    const wanted = from.entries.length + 1;
    const started = Date.now();
    from.answer(`answer ${game.played}`);
    await to.until((c) => c.entries.length === wanted || c.code !== null, `answer ${game.played}`, timeout);
    const took = Date.now() - started;
    assert.equal(to.entries.length, wanted, `the ordinary game's page was closed with ${to.code}`);
    await from.until((c) => c.entries.length === wanted || c.code !== null, `answer ${game.played}`, timeout);
    assert.equal(JSON.stringify(from.entries), JSON.stringify(to.entries), "the ordinary game's pages agree");
    game.slowest = Math.max(game.slowest, took);
    ++game.played;
    return took;
  };
  // Plays an answer every `every` ms while going() is true.
  game.playWhile = async (going, every = 100) => {
    while (going()) {
      await game.step();
      await pause(every);
    }
  };
  game.close = async () => {
    await host.close();
    await guest.close();
  };
  return game;
}

// Runs a test's main, ending the process with its outcome, or with a
// failure once `limit` ms have passed however it goes.
function runTest(main, limit, what = "the test") {
  setTimeout(() => {
    console.error(`${what} took more than ${limit / 1000} s`);
    process.exit(1);
  }, limit).unref();
  main().then(() => process.exit(0), (error) => {
    console.error(error);
    process.exit(1);
  });
}

module.exports = {
  runTest, SERVE, pause, freePort, temporaryFolder, startServer, stopServer, assertAlive, residentBytes, cpuSeconds,
  peakDuring, waitFor, randomSource, socketClient, hello, newPage, newRoom, upgrade, frame, textFrame,
  serverFrames, closeCode, settle, exchange, ordinaryGame,
};
