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
const { logClient, newPage, pause } = require("./log_client");

const SERVE = path.join(__dirname, "..", "..", "web", "serve.js");
const REDIS = process.env.REDIS_SERVER || "/usr/bin/redis-server";
const START_TIMEOUT = 20000;
// What a process started here wrote, kept for the tests that read it.
const OUTPUT_KEPT = 1 << 20;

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
// child.output() is what it has written so far (stdout and stderr, in the
// order they came), child.exited a promise of its exit status or signal.
function start(program, args, ready, options = {}) {
  const child = spawn(program, args, { stdio: ["ignore", "pipe", "pipe"], ...options });
  running.add(child);
  child.exited = new Promise((resolve) => child.once("exit", (code, signal) => {
    running.delete(child);
    resolve(signal || code);
  }));
  let output = "";
  let started = false;
  child.output = () => output;
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${path.basename(program)} did not start:\n${output}`)),
                             START_TIMEOUT);
    const read = (bytes) => {
      output = (output + bytes).slice(-OUTPUT_KEPT);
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
      reject(new Error(`${path.basename(program)} exited with ${status}:\n${output.slice(-8000)}`));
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
// and no snapshots; settings are more of its options ({ appendfsync:
// "always" }...). Resolves to { child, port, url, folder }.
async function startRedis(folder = temporaryFolder("redis"), port = null, settings = {}) {
  port = port || await freePort();
  const args = [
    "--port", String(port), "--bind", "127.0.0.1", "--dir", folder, "--appendonly", "yes",
    "--save", "", "--daemonize", "no", "--logfile", "", "--unixsocket", "",
  ];
  for (const [name, value] of Object.entries(settings)) args.push(`--${name}`, String(value));
  const { child } = await start(REDIS, args, /Ready to accept connections/);
  return { child, port, url: `redis://127.0.0.1:${port}`, folder };
}

// The command line of web/serve.js on port with the given options
// (--data FOLDER or --redis URL, --connections N...).
function serveArguments(site, options, port) {
  const args = [SERVE, "--port", String(port), "--host", "127.0.0.1", "--site", site];
  for (const [name, value] of Object.entries(options)) args.push(`--${name}`, String(value));
  return args;
}

// web/serve.js on port (a free one when none is given) with the given
// options; resolves to { child, port, address } where address is the
// site's http://...:port/.
async function startServe(site, options, port = null) {
  port = port || await freePort();
  const { child, found } = await start(process.execPath, serveArguments(site, options, port),
                                       /http:\/\/127\.0\.0\.1:(\d+)\//);
  return { child, port: Number(found[1]), address: found[0] };
}

// A game's log as a program other than the page sees it, followed through
// the server at address: a client of the protocol (./log_client.js) that
// only reads. record.entries, record.answers(), record.setup,
// record.until(...), record.close().
const recordClient = (address, room) => logClient(address, room);

// A game's log as its clients were told it: the entries (as JSON) at their
// positions. An entry a client is sent is stored, so it stands at its
// position in every later log, whatever befell the server meanwhile:
// see() records what a client was sent, and keeps any entry that differs
// from the one told before at its position in conflicts.
class Ledger {
  constructor(room) {
    this.room = room;
    this.entries = [];
    this.conflicts = [];
  }

  // entries: a client's log from position from on.
  see(entries, from) {
    entries.forEach((entry, i) => {
      const text = JSON.stringify(entry);
      const at = from + i;
      if (at === this.entries.length) this.entries.push(text);
      else if (at < this.entries.length && this.entries[at] !== text) {
        this.conflicts.push(`${this.room} at ${at}: ${text}, told before ${this.entries[at]}`);
      }
    });
  }

  // How many entries told to clients the log (a client's entries) lacks
  // at their positions.
  lost(entries) {
    return this.entries.filter((text, at) => JSON.stringify(entries[at]) !== text).length;
  }
}

// One page writing answers into a game as fast as the server lets a page
// (one every pace ms), over a connection opened again whenever one closes:
// once a connection has the whole log, the answer waiting is sent at its
// end, and sent again when refused as late; it is acknowledged once the
// log holds it, and only then is the next one given. address() names the
// server to connect to; setup makes the game. Counts what it did:
// given, acknowledged, closes (each close code once seen, with its count).
class Writer {
  constructor(ledger, address, { setup = undefined, pace = 25, name = "w" } = {}) {
    this.ledger = ledger;
    this.address = address;
    this.setup = setup;
    this.pace = pace;
    this.name = name;
    this.identity = newPage();
    this.waiting = null;     // the answer given and not yet in the log
    this.given = 0;
    this.acknowledged = 0;
    this.closes = new Map();
    this.client = null;
  }

  // Writes while writing() is true; resolves once it is not and the
  // connection is closed.
  async run(writing) {
    while (writing()) {
      let client;
      try {
        client = await logClient(this.address(), this.ledger.room, { ...this.identity, setup: this.setup });
      } catch (error) {
        await pause(50);
        continue;
      }
      this.client = client;
      if (client.code === null) await this.write(client, writing);
      client.close();
      if (client.code !== null) this.closes.set(client.code, (this.closes.get(client.code) || 0) + 1);
      if (writing()) await pause(50);
    }
  }

  async write(client, writing) {
    let seen = 0;
    let refused = 0;
    let sentAt = null;
    let sentTime = 0;
    while (client.code === null && writing()) {
      const entries = client.entries;
      if (entries.length > seen) {
        this.ledger.see(entries.slice(seen), seen);
        for (const entry of entries.slice(seen)) {
          if (entry.p === this.identity.page && entry.a === this.waiting) {
            this.waiting = null;
            ++this.acknowledged;
          }
        }
        seen = entries.length;
      }
      for (; refused < client.refusals.length; ++refused) {
        if (client.refusals[refused].n === sentAt) sentAt = null;
      }
      if (client.setup && seen >= client.length) {
        const now = Date.now();
        if (this.waiting === null && now - sentTime >= this.pace) {
          this.waiting = `${this.name} ${++this.given}`;
          sentAt = null;
        }
        if (this.waiting !== null && sentAt === null && now - sentTime >= this.pace) {
          sentAt = seen;
          sentTime = now;
          client.answer(this.waiting, seen);
        }
      }
      await pause(5);
    }
  }
}

// The whole log of room at address, read by a new client.
async function wholeLog(address, room) {
  const client = await logClient(address, room);
  try {
    if (client.code !== null) throw new Error(`the server closed the reader with ${client.code}`);
    await client.until((c) => c.entries.length >= c.length, `the log of ${room}`, 20000);
    return client.entries;
  } finally {
    client.close();
  }
}

module.exports = {
  SERVE, freePort, temporaryFolder, start, startRedis, serveArguments, startServe, stop, recordClient,
  Ledger, Writer, wholeLog,
};
