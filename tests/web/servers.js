// The processes behind shared games, started and stopped by the tests and
// the benchmark: web/serve.js, and a Redis server of their own on a free
// loopback port with a data folder of its own and its append-only file on.
// Every process started here is killed when this process ends, however it
// ends short of SIGKILL, so a failing test leaves none behind.
"use strict";

const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { spawn } = require("node:child_process");
const { createRequire } = require("node:module");

const webRequire = createRequire(path.join(__dirname, "..", "..", "web", "package.json"));
const Y = webRequire("yjs");
const { HocuspocusProvider } = webRequire("@hocuspocus/provider");
const WebSocket = webRequire("ws");

const SERVE = path.join(__dirname, "..", "..", "web", "serve.js");
const REDIS = process.env.REDIS_SERVER || "/usr/bin/redis-server";
const START_TIMEOUT = 20000;

const running = new Set();
process.on("exit", () => {
  for (const child of running) child.kill("SIGKILL");
});
for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) {
  process.on(signal, () => process.exit(128 + os.constants.signals[signal]));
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

// Starts a program and resolves once a line of its output matches ready,
// to the child and that match; rejects if it exits first or takes too long.
function start(program, args, ready, options = {}) {
  const child = spawn(program, args, { stdio: ["ignore", "pipe", "pipe"], ...options });
  running.add(child);
  child.exited = new Promise((resolve) => child.once("exit", (code, signal) => {
    running.delete(child);
    resolve(signal || code);
  }));
  let output = "";
  let started = false;
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${path.basename(program)} did not start:\n${output}`)),
                             START_TIMEOUT);
    const read = (bytes) => {
      // Past the start only the end is kept, for a failure to show.
      output = (output + bytes).slice(-8000);
      const found = ready.exec(output);
      if (found && !started) {
        started = true;
        clearTimeout(timer);
        resolve({ child, found });
      }
    };
    child.stdout.on("data", read);
    child.stderr.on("data", (bytes) => {
      read(bytes);
      if (process.env.TRACE) process.stderr.write(bytes);
    });
    child.once("error", reject);
    child.exited.then((status) => {
      clearTimeout(timer);
      reject(new Error(`${path.basename(program)} exited with ${status}:\n${output}`));
    });
  });
}

// Kills a process started here (SIGKILL unless told otherwise) and waits
// until it is gone.
async function stop(child, signal = "SIGKILL") {
  if (!running.has(child)) return;
  child.kill(signal);
  await child.exited;
}

// A Redis server on a free loopback port keeping its data in folder (a new
// temporary one when none is given), every write in its append-only file
// and no snapshots; resolves to { child, port, url, folder }.
async function startRedis(folder = temporaryFolder("redis"), port = null) {
  port = port || await freePort();
  const { child } = await start(REDIS, [
    "--port", String(port), "--bind", "127.0.0.1", "--dir", folder, "--appendonly", "yes",
    "--save", "", "--daemonize", "no", "--logfile", "", "--unixsocket", "",
  ], /Ready to accept connections/);
  return { child, port, url: `redis://127.0.0.1:${port}`, folder };
}

// web/serve.js on port (a free one when none is given) with the given
// options (--data FOLDER or --redis URL, --connections N...); resolves to
// { child, port, address } where address is the site's http://...:port/.
async function startServe(site, options, port = null) {
  port = port || await freePort();
  const args = [SERVE, "--port", String(port), "--host", "127.0.0.1", "--site", site];
  for (const [name, value] of Object.entries(options)) args.push(`--${name}`, String(value));
  const { child, found } = await start(process.execPath, args, /http:\/\/127\.0\.0\.1:(\d+)\//);
  return { child, port: Number(found[1]), address: found[0] };
}

// The record as a program other than the page sees it: a document of its
// own, synced through the server at address (http://... or ws://...).
async function recordClient(address, room) {
  const doc = new Y.Doc();
  const provider = new HocuspocusProvider({
    url: address.replace(/^http/, "ws").replace(/\/$/, ""), name: room, document: doc,
    WebSocketPolyfill: WebSocket,
  });
  await new Promise((resolve) => provider.on("synced", resolve));
  const log = doc.getArray("log");
  // The answers of the log, as the pages gave them.
  const answers = () => log.toArray().filter((entry) => entry && "a" in entry);
  return { doc, provider, log, answers, meta: doc.getMap("game"), close: () => provider.destroy() };
}

module.exports = { freePort, temporaryFolder, startRedis, startServe, stop, recordClient };
