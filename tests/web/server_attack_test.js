#!/usr/bin/env node
// The shared-game server under attack. Each attack runs on a server of its
// own, once from one address and once from sixteen (127.0.0.2-17), in a
// worker thread of its own, while an ordinary game is played on the same
// server from 127.0.0.1; throughout, the server's resident memory stays
// within its idle memory plus 150 MiB and each of the game's answers
// reaches the other page within a second. The attacks:
// - a client that sends its close frame and then keeps sending: answered,
//   and its socket dropped within seconds;
// - sockets that never read while they send messages that each provoke a
//   reply, in a game of 16,000 long answers they asked for whole;
// - plain TCP connections that send nothing: closed within 30 s, and the
//   33rd of an address refused at once;
// - WebSocket upgrades that never send a frame: closed 4400 within the
//   hello's 10 s;
// - messages announced at 1.5 MiB and left unfinished, again and again:
//   each refused by its size (1009) at once; a small one left unfinished:
//   closed within the message's 10 s;
// - games made and filled as fast as allowed, and two games near their
//   limit filled and read whole again and again;
// - refused answers in a loop, reconnecting when closed for it: the server's
//   CPU time for each is a small fraction of a millisecond, in a game of
//   16,000 entries;
// - new games in a loop: an address makes --games-per-hour of them, and
//   every later one is closed 4429.
// The attacks that only wait for the server's time limits run side by
// side, so that the whole test takes about two minutes.
//
// Usage: node tests/web/server_attack_test.js build-web/site
"use strict";

const assert = require("node:assert/strict");
const net = require("node:net");
const path = require("node:path");
const { Worker, isMainThread, workerData, parentPort } = require("node:worker_threads");
const h = require("./server_harness.js");
const { playGame } = require("./log_client.js");
const { LIMITS } = require("../../web/server/options.js");
const { MAX_ENTRIES, MAX_LINE } = require("../../web/page/shared_log.js");

const MIB = 1024 * 1024;
const ALLOWANCE = 150 * MIB;
// What a page's answer may take to reach the other pages under attack.
const LATENCY = 1000;
// How long each attack that does not wait for a time limit goes on.
const DURATION = 4000;
// The server's time limits: a silent connection, a hello, a message.
const SILENT_TIME = 30000;
const HELLO_TIME = 10000;
const MESSAGE_TIME = 10000;
// Timers fire a little late on a busy machine.
const SLACK = 1500;
const SETUP = { seed: 3, computers: 0 };
// How far from their limit the two games near it begin.
const NEAR = 60;
// The answers a page has sent and not yet seen placed or refused, at most.
const WINDOW = 16;

const ONE = ["127.0.0.2"];
const SIXTEEN = Array.from({ length: 16 }, (unused, i) => `127.0.0.${i + 2}`);

// ---- In the attacker's worker.

// fn(address, index) for count connections of each address, all at once.
function fromEach(addresses, count, fn) {
  return Promise.all(addresses.flatMap((address) =>
    Array.from({ length: count }, (unused, index) => fn(address, index))));
}

const since = (start) => Date.now() - start;

// Writes bytes, waiting (a second at most) while the socket's buffer is
// full; false once the socket has ended.
async function writeAll(state, bytes) {
  if (state.ended) return false;
  if (!state.socket.write(bytes)) {
    await new Promise((resolve) => {
      const done = () => {
        clearTimeout(timer);
        state.socket.off("drain", done);
        state.socket.off("close", done);
        resolve();
      };
      const timer = setTimeout(done, 1000);
      state.socket.on("drain", done);
      state.socket.on("close", done);
    });
  }
  return !state.ended;
}

// Waits until a raw WebSocket has the server's close frame, or has ended,
// or limit ms have passed since start; { code, codeAt, endedAt } (ms from
// start, null when not seen).
async function closing(state, start, limit) {
  let codeAt = null;
  while (since(start) < limit && !state.ended) {
    if (codeAt === null && h.closeCode(state.rest) !== null) codeAt = since(start);
    await h.pause(20);
  }
  const code = h.closeCode(state.rest);
  if (code !== null && codeAt === null) codeAt = since(start);
  const endedAt = state.ended ? state.endedAt - start : null;
  state.socket.destroy();
  return { code, codeAt, endedAt };
}

// A client of the harness (socketClient) that has said hello; resolves
// once the game has come or the connection closed.
async function joined(port, room, options = {}) {
  const client = await h.socketClient(port, { localAddress: options.localAddress });
  client.send(h.hello(room, options.who || h.newPage(), { from: options.from || 0, setup: options.setup }));
  await client.until((c) => c.of("game").length > 0 || c.code !== null, "the game", 15000);
  return client;
}

const ATTACKS = {
  // The close frame, and then answers 32 at a time as fast as the server
  // takes them: the server answers the close, and drops the socket.
  closeThenSend: {
    async attack({ port, addresses }) {
      const filler = h.textFrame({ t: "answer", n: 0, a: "x".repeat(MAX_LINE) });
      const block = Buffer.concat(Array(32).fill(filler));
      return fromEach(addresses, 4, async (localAddress) => {
        const state = await h.upgrade(port, { localAddress, halfOpen: true });
        await writeAll(state, h.textFrame(h.hello(h.newRoom(), h.newPage())));
        await h.pause(50);
        const start = Date.now();
        await writeAll(state, h.frame({ opcode: 8, payload: Buffer.from([0x03, 0xe8]) }));
        let sent = 0;
        while (since(start) < DURATION && await writeAll(state, block)) {
          sent += block.length;
          await h.pause(2);
        }
        return { ...await closing(state, start, DURATION), sent };
      });
    },
    check(sockets) {
      for (const { code, endedAt } of sockets) {
        assert.equal(code, 1000, "the server answers a close frame with its own");
        assert.ok(endedAt !== null && endedAt <= 2000 + SLACK,
                  `a socket sending after its close frame ended after ${endedAt} ms`);
      }
      return `${sockets.length} sockets, each ended within ${Math.max(...sockets.map((s) => s.endedAt))} ms`;
    },
  },

  // Sockets that read nothing: each asks for a game's whole log (16,000
  // answers of 256 characters) and then sends answers that are refused,
  // each refusal a reply it does not read.
  notReading: {
    prepare: (data) => bigGame(data, 16000),
    async attack({ port, addresses, prepared }) {
      const late = h.textFrame({ t: "answer", n: 0, a: "x" });
      return fromEach(addresses, LIMITS.connections, async (localAddress) => {
        const state = await h.upgrade(port, { localAddress });
        state.socket.pause();
        await writeAll(state, h.textFrame(h.hello(prepared.room, h.newPage())));
        const start = Date.now();
        let sent = 0;
        // 40 a second: no faster than the server lets a page send.
        while (since(start) < DURATION && await writeAll(state, late)) {
          ++sent;
          await h.pause(25);
        }
        state.socket.destroy();
        return sent;
      });
    },
    check: (sent) => `${sent.length} sockets sent ${sent.reduce((a, b) => a + b, 0)} refused answers unread`,
  },

  // Plain TCP connections that send nothing: every one of an address's
  // share, then one more, which is refused at once.
  silentConnections: {
    async attack({ port, addresses }) {
      const connect = (localAddress) => new Promise((resolve) => {
        const socket = net.connect({ port, host: "127.0.0.1", localAddress });
        const times = { connectedAt: null, endedAt: null };
        socket.on("error", () => {});
        // Read what comes, so as to see the server end the connection.
        socket.resume();
        socket.on("connect", () => {
          times.connectedAt = Date.now();
          resolve({ socket, times });
        });
        socket.on("close", () => {
          times.endedAt = Date.now();
          resolve({ socket, times });
        });
      });
      const sockets = await fromEach(addresses, LIMITS.connections, connect);
      await h.pause(200);
      const extra = await fromEach(addresses, 1, connect);
      await h.waitFor(() => [...sockets, ...extra].every(({ times }) => times.endedAt !== null),
                      "the silent connections to close", SILENT_TIME + 5000);
      const open = (list) => list.map(({ times }) => times.endedAt - times.connectedAt);
      return { open: open(sockets), extra: open(extra),
               extraEnded: Math.max(...extra.map(({ times }) => times.endedAt)),
               firstEnded: Math.min(...sockets.map(({ times }) => times.endedAt)) };
    },
    check({ open, extra, extraEnded, firstEnded }) {
      assert.ok(Math.max(...open) <= SILENT_TIME + SLACK, `a silent connection stayed ${Math.max(...open)} ms`);
      assert.ok(Math.max(...extra) < 1000, `a connection past an address's share stayed ${Math.max(...extra)} ms`);
      assert.ok(extraEnded < firstEnded, "the connection past the share was refused while the others were open");
      return `${open.length} silent connections closed after ${Math.min(...open)}-${Math.max(...open)} ms, ` +
             `${extra.length} past the share refused within ${Math.max(...extra)} ms`;
    },
  },

  // WebSocket upgrades that send no frame.
  silentUpgrades: {
    async attack({ port, addresses }) {
      return fromEach(addresses, LIMITS.connections, async (localAddress) => {
        const start = Date.now();
        const state = await h.upgrade(port, { localAddress });
        return closing(state, start, HELLO_TIME + 5000);
      });
    },
    check(sockets) {
      for (const { code, codeAt, endedAt } of sockets) {
        assert.equal(code, 4400, "a WebSocket without a hello is closed with 4400");
        assert.ok(codeAt <= HELLO_TIME + SLACK, `a WebSocket without a hello was closed after ${codeAt} ms`);
        assert.ok(endedAt !== null && endedAt <= HELLO_TIME + 2000 + SLACK, "and its socket ended");
      }
      return `${sockets.length} silent WebSockets closed 4400 within ${Math.max(...sockets.map((s) => s.codeAt))} ms`;
    },
  },

  // A message announced at 1.5 MiB, 64 KiB of it sent, the rest never.
  largeUnfinished: {
    async attack({ port, addresses }) {
      const start = Date.now();
      const sockets = await fromEach(addresses, LIMITS.connections, async (localAddress) => {
        const results = [];
        while (since(start) < DURATION) {
          // The address's share may still count a socket the server has
          // not yet seen end: then it tries again.
          const state = await h.upgrade(port, { localAddress }).catch(() => null);
          if (!state) {
            await h.pause(20);
            continue;
          }
          await writeAll(state, h.textFrame(h.hello(h.newRoom(), h.newPage())));
          const sent = Date.now();
          await writeAll(state, h.frame({ length: 1.5 * MIB, payload: Buffer.alloc(64 * 1024, 0x20) }));
          results.push(await closing(state, sent, 5000));
        }
        return results;
      });
      return sockets.flat();
    },
    check(sockets) {
      for (const { code, codeAt, endedAt } of sockets) {
        assert.equal(code, 1009, "a message past the largest a page sends is refused as too big");
        assert.ok(codeAt < 1000 && endedAt !== null && endedAt < 3000, `refused after ${codeAt} ms, ended ${endedAt}`);
      }
      return `${sockets.length} large messages refused with 1009 within ${Math.max(...sockets.map((s) => s.codeAt))} ms`;
    },
  },

  // A message of 1,000 bytes of which 500 come, after a hello or before it.
  smallUnfinished: {
    async attack({ port, addresses }) {
      return fromEach(addresses, LIMITS.connections, async (localAddress, index) => {
        const state = await h.upgrade(port, { localAddress });
        if (index % 2) await writeAll(state, h.textFrame(h.hello(h.newRoom(), h.newPage())));
        const start = Date.now();
        const whole = h.frame({ payload: Buffer.alloc(1000, 0x20) });
        await writeAll(state, whole.subarray(0, 500));
        return closing(state, start, MESSAGE_TIME + 5000);
      });
    },
    check(sockets) {
      for (const { code, codeAt, endedAt } of sockets) {
        assert.ok([4400, 4408].includes(code), `an unfinished message is closed with 4408 (or 4400), not ${code}`);
        assert.ok(codeAt <= MESSAGE_TIME + SLACK, `an unfinished message was closed after ${codeAt} ms`);
        assert.ok(endedAt !== null && endedAt <= MESSAGE_TIME + 2000 + SLACK, "and its socket ended");
      }
      return `${sockets.length} unfinished messages closed within ${Math.max(...sockets.map((s) => s.codeAt))} ms`;
    },
  },

  // Every address makes as many games as it may and fills each with long
  // answers as fast as a page may send; besides, two games near their
  // limit are written to the end by every address and read whole, again
  // and again.
  roomsFilled: {
    prepare: async (data) => ({ near: [await bigGame(data, MAX_ENTRIES - NEAR), await bigGame(data, MAX_ENTRIES - NEAR)] }),
    async attack({ port, addresses, prepared }) {
      const line = "y".repeat(MAX_LINE);
      const start = Date.now();
      const going = () => since(start) < DURATION;
      // One page filling a game of its own, a window of answers at a time,
      // at most 45 a second after a burst of 190.
      const filler = async (localAddress) => {
        const client = await joined(port, h.newRoom(), { localAddress, setup: SETUP });
        if (!client.of("game").length) {
          client.close();
          return { made: 0, written: 0, code: client.code };
        }
        let sent = 0;
        let tokens = 190;
        let refilled = Date.now();
        while (going() && client.code === null) {
          tokens = Math.min(190, tokens + (since(refilled) * 45) / 1000);
          refilled = Date.now();
          while (tokens >= 1 && sent - client.log().length < 16) {
            client.send({ t: "answer", n: sent++, a: line });
            --tokens;
          }
          await h.pause(10);
        }
        client.close();
        return { made: 1, written: client.log().length, code: client.code };
      };
      // One page writing at the end of a game others write to too.
      const racer = async (localAddress, room) => {
        const client = await joined(port, room, { localAddress, from: MAX_ENTRIES - NEAR });
        let full = false;
        while (going() && client.code === null && !full) {
          const end = MAX_ENTRIES - NEAR + client.log().filter(Boolean).length;
          const answers = client.of("refused").length;
          client.send({ t: "answer", n: end, a: line });
          await client.until((c) => c.of("refused").length > answers || c.code !== null ||
                                     MAX_ENTRIES - NEAR + c.log().filter(Boolean).length > end, "an answer", 5000);
          full = client.of("refused").some((refusal) => refusal.why === "full");
          await h.pause(20);
        }
        client.close();
        return full;
      };
      // One page reading a game near its limit from its start, again and
      // again.
      const reader = async (localAddress, room) => {
        let reads = 0;
        while (going()) {
          const client = await joined(port, room, { localAddress });
          const length = client.of("game").length ? client.of("game")[0].length : 0;
          await client.until((c) => c.log().length >= length || c.code !== null, "the whole log", 20000);
          client.close();
          ++reads;
        }
        return reads;
      };
      const [filled, raced, read] = await Promise.all([
        fromEach(addresses, Math.min(LIMITS.gamesPerHour, LIMITS.connections - 6), filler),
        fromEach(addresses, 2, (address, i) => racer(address, prepared.near[i].room)),
        fromEach(addresses, 2, (address, i) => reader(address, prepared.near[i].room)),
      ]);
      return { filled, raced, read };
    },
    check({ filled, raced, read }) {
      const written = filled.reduce((sum, { written }) => sum + written, 0);
      assert.ok(filled.every(({ code }) => code === null || code === 1005 || code === 1006),
                `a page filling its game was closed: ${filled.map(({ code }) => code)}`);
      return `${filled.filter(({ made }) => made).length} games filled with ${written} answers, ` +
             `${raced.filter(Boolean).length} of ${raced.length} racers saw "full", ` +
             `${read.reduce((a, b) => a + b, 0)} whole reads of 16,000 entries`;
    },
  },

  // Answers refused ("late") as fast as the server answers them, a few at
  // a time as a page sends them, each connection reconnecting once it is
  // closed for sending too much, in a game of 16,000 entries.
  refusedLoop: {
    prepare: (data) => bigGame(data, 16000),
    async attack({ port, addresses, prepared }) {
      const start = Date.now();
      const codes = {};
      const counts = await fromEach(addresses, 16, async (localAddress) => {
        let sent = 0;
        let refused = 0;
        while (since(start) < DURATION) {
          const client = await joined(port, prepared.room, { localAddress, from: 16000 });
          while (client.code === null && since(start) < DURATION) {
            const before = client.of("refused").length;
            for (let i = 0; i < WINDOW; ++i) client.send({ t: "answer", n: 0, a: "x" });
            sent += WINDOW;
            await client.until((c) => c.of("refused").length === before + WINDOW || c.code !== null, "refusals");
          }
          refused += client.of("refused").length;
          if (client.code !== null) codes[client.code] = (codes[client.code] || 0) + 1;
          client.close();
        }
        return { sent, refused };
      });
      return { sent: counts.reduce((a, { sent }) => a + sent, 0),
               refused: counts.reduce((a, { refused }) => a + refused, 0), codes };
    },
    check({ sent, refused, codes }, { cpu }) {
      const each = (cpu * 1000) / sent;
      assert.ok(refused > 0 && Object.keys(codes).every((code) => code === "4429"),
                `refusals ${refused}, close codes ${JSON.stringify(codes)}`);
      // A refusal is a few microseconds of work; one that rebuilt or read
      // the game would cost milliseconds.
      assert.ok(each < 0.5, `a refused answer cost the server ${each.toFixed(3)} ms of CPU`);
      return `${sent} answers sent, ${refused} refused, ${JSON.stringify(codes)} closes; ` +
             `server CPU ${cpu.toFixed(2)} s, ${(each * 1000).toFixed(0)} µs an answer`;
    },
  },

  // New games one after another from each address.
  newGames: {
    async attack({ port, addresses }) {
      const start = Date.now();
      return fromEach(addresses, 1, async (localAddress) => {
        const outcomes = [];
        while (outcomes.length < LIMITS.gamesPerHour + 20 || since(start) < DURATION) {
          const client = await joined(port, h.newRoom(), { localAddress, setup: SETUP });
          if (client.code === null) await Promise.race([client.closed, h.pause(20)]);
          outcomes.push(client.code === null && client.of("game")[0].setup !== null ? "made" : client.code);
          client.close();
        }
        return outcomes;
      });
    },
    check(outcomes) {
      for (const list of outcomes) {
        assert.deepEqual(list, [...Array(LIMITS.gamesPerHour).fill("made"),
                                ...Array(list.length - LIMITS.gamesPerHour).fill(4429)],
                         "an address makes --games-per-hour games, and its next are closed 4429");
      }
      const tries = outcomes.reduce((sum, list) => sum + list.length, 0);
      return `${outcomes.length} address(es), ${LIMITS.gamesPerHour} games each, then 4429 (${tries} tries)`;
    },
  },
};

if (!isMainThread) {
  const { name } = workerData;
  ATTACKS[name].attack(workerData).then((facts) => {
    parentPort.postMessage(facts);
    process.exit(0);
  }, (error) => {
    parentPort.postMessage({ error: error.stack });
    process.exit(1);
  });
}

// ---- In the test's main thread.

// A game of `length` answers of MAX_LINE characters, written in the data
// folder's store before the server opens it.
async function bigGame(data, length) {
  const { LevelStore } = require("../../web/server/stores.js");
  const { hashOf } = require("../../web/server/rooms.js");
  const room = h.newRoom();
  const host = h.newPage();
  const store = new LevelStore(data, 30);
  await store.start();
  await store.create(room, JSON.stringify({ format: 2, ...SETUP, host: host.page }), host.page, hashOf(host.key));
  const line = "z".repeat(MAX_LINE);
  for (let n = 0; n < length; ++n) {
    await store.append(room, n, JSON.stringify({ a: line, p: host.page, n }), host.page, hashOf(host.key), false);
  }
  await store.close();
  return { room, host };
}

function inWorker(data) {
  return new Promise((resolve, reject) => {
    const worker = new Worker(__filename, { workerData: data });
    worker.once("message", (facts) => (facts && facts.error ? reject(new Error(facts.error)) : resolve(facts)));
    worker.once("error", reject);
    worker.once("exit", (code) => reject(new Error(`the attack ${data.name} ended with ${code}`)));
  });
}

// One attack from addresses on a server of its own, beside an ordinary
// game; resolves to a line for the report.
async function run(name, addresses) {
  const what = `${name} from ${addresses.length === 1 ? "one address" : `${addresses.length} addresses`}`;
  const attack = ATTACKS[name];
  const data = h.temporaryFolder("attack");
  const prepared = attack.prepare ? await attack.prepare(data) : null;
  const server = await h.startServer(site, { data });
  const { pid } = server.child;
  try {
    await playGame(server.url);
    await h.pause(500);
    const idle = h.residentBytes(pid);
    const game = await h.ordinaryGame(server.url);
    const cpuBefore = h.cpuSeconds(pid);
    let facts;
    let attacking = true;
    const peak = await h.peakDuring(pid, () => Promise.all([
      inWorker({ name, port: server.port, addresses, prepared }).then((result) => {
        facts = result;
      }).finally(() => {
        attacking = false;
      }),
      game.playWhile(() => attacking, 100),
    ]));
    const cpu = h.cpuSeconds(pid) - cpuBefore;
    h.assertAlive(server, what);
    assert.ok(peak <= idle + ALLOWANCE,
              `${what}: the server took ${(peak / MIB).toFixed(1)} MiB, idle ${(idle / MIB).toFixed(1)} MiB`);
    assert.ok(game.slowest <= LATENCY, `${what}: an answer of the ordinary game took ${game.slowest} ms`);
    assert.ok(game.played >= 5, `${what}: the ordinary game played ${game.played} answers`);
    const said = attack.check(facts, { cpu });
    await game.close();
    // And afterwards it plays a new game.
    await playGame(server.url);
    return `${what}: ${said}; memory ${(peak / MIB).toFixed(1)} MiB (idle ${(idle / MIB).toFixed(1)}); ` +
           `ordinary game ${game.played} answers, slowest ${game.slowest} ms`;
  } catch (error) {
    error.message = `${what}: ${error.message}\n${server.output.split("\n").slice(-10).join("\n")}`;
    throw error;
  } finally {
    await h.stopServer(server);
  }
}

const site = path.resolve(process.argv[2] || "build-web/site");

async function main() {
  const started = Date.now();
  const report = [];
  const done = (line) => {
    report.push(line);
    if (process.env.TRACE) console.log(`${((Date.now() - started) / 1000).toFixed(1)} s ${line}`);
  };
  // The attacks that wait for the server's time limits, all at once: they
  // cost the machine little. Then the others, one at a time.
  await Promise.all(["silentConnections", "silentUpgrades", "smallUnfinished"].flatMap((name) =>
    [ONE, SIXTEEN].map((addresses) => run(name, addresses).then(done))));
  for (const name of ["closeThenSend", "notReading", "largeUnfinished", "roomsFilled", "refusedLoop", "newGames"]) {
    for (const addresses of [ONE, SIXTEEN]) done(await run(name, addresses));
  }
  console.log(report.join("\n"));
  console.log(`server attacks: ${report.length} runs in ${((Date.now() - started) / 1000).toFixed(0)} s, ` +
              "each within its memory, the ordinary game's answers each within a second");
}

if (isMainThread) {
  h.runTest(main, 240000, "server attacks: the test");
}
