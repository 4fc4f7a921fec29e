#!/usr/bin/env node
// The shared games' protocol through a real server (web/serve.js on a free
// port, a data folder of its own): every message that is not one of the
// protocol's, whole and exactly, closes its connection with 4400; an answer
// or claim at the log's end is placed, stored and sent to every page of the
// game with the sender's page id, and one at any other position is refused
// and changes nothing; the setup is written once, by the first page, its
// host; a page id is held by the secret it first wrote with, across a
// restart too; a page coming back gets exactly the entries it lacks; a log
// takes MAX_ENTRIES entries and then refuses with "full"; new games from
// one address are limited by --games-per-hour; a game stays in memory only
// while a page has it open. Then the reading of the log's entries and
// messages (web/page/shared_log.js) for what no server path reaches.
//
// Usage: node tests/web/log_protocol_test.js build-web/site
"use strict";

const assert = require("node:assert/strict");
const path = require("node:path");
const h = require("./server_harness.js");
const { MAX_ENTRIES, MAX_LINE, MAX_MESSAGE, readMessage, entryKind, readStoredSetup } =
  require("../../web/page/shared_log.js");
const { LevelStore } = require("../../web/server/stores.js");
const { hashOf } = require("../../web/server/rooms.js");

const site = path.resolve(process.argv[2] || "build-web/site");
const SETUP = { seed: 12345, computers: 1 };

// A page connected to room with its hello said; resolves once the server
// has answered it with the game (or closed first).
async function page(port, room, { who = h.newPage(), from = 0, setup, localAddress } = {}) {
  const client = await h.socketClient(port, { localAddress });
  client.page = who.page;
  client.key = who.key;
  client.send(h.hello(room, client, { from, setup }));
  await client.until((c) => c.of("game").length > 0 || c.code !== null, "the game");
  return client;
}

// The code a client's connection was closed with, or "still open" after a
// few seconds.
const closedCode = (client) => Promise.race([client.closed, h.pause(3000).then(() => "still open")]);

// Resolves once nothing has come to the clients for a moment: what was
// going to arrive has.
async function quiet(clients, ms = 300) {
  const count = () => clients.reduce((sum, client) => sum + client.messages.length, 0);
  let before = -1;
  while (before !== count()) {
    before = count();
    await h.pause(ms);
  }
}

// Each case: what is said first (nothing, or a hello to a game that
// exists), then the message; every one is closed with 4400 at once and
// nothing enters the log.
function malformedCases(room) {
  const { page: id, key } = h.newPage();
  const hi = { t: "hello", room, page: id, key, from: 0 };
  const answer = { t: "answer", n: 0, a: "x" };
  const take = { t: "take", s: 1, n: 0 };
  const before = (name, message, binary = false) => ({ name, first: null, message, binary });
  const after = (name, message, binary = false) => ({ name, first: hi, message, binary });
  return [
    before("a binary frame", JSON.stringify(hi), true),
    before("bad JSON", "{\"t\":\"hello\","),
    before("an empty text", ""),
    before("JSON that is no object", "[]"),
    before("null", "null"),
    before("a string", "\"hello\""),
    before("an unknown type", { t: "ping" }),
    before("no type", { room }),
    before("an answer before the hello", answer),
    before("a take before the hello", take),
    before("a hello with an extra key", { ...hi, extra: 1 }),
    before("a hello with a __proto__ key", `{"t":"hello","room":"${room}","page":"${id}","key":"${key}",` +
                                           "\"from\":0,\"__proto__\":{}}"),
    before("a hello without from", { t: "hello", room, page: id, key }),
    before("a hello with a short room", { ...hi, room: room.slice(1) }),
    before("a hello with a room in capitals", { ...hi, room: room.toUpperCase() }),
    before("a hello with a page of another form", { ...hi, page: "g".repeat(32) }),
    before("a hello with a number for a page", { ...hi, page: 5 }),
    before("a hello with a short key", { ...hi, key: key.slice(1) }),
    before("a hello from -1", { ...hi, from: -1 }),
    before("a hello from 1.5", { ...hi, from: 1.5 }),
    before("a hello from \"0\"", { ...hi, from: "0" }),
    before("a hello from past the most entries", { ...hi, from: MAX_ENTRIES + 1 }),
    before("a setup with an extra key", { ...hi, setup: { ...SETUP, host: id } }),
    before("a setup without computers", { ...hi, setup: { seed: 1 } }),
    before("a setup with a negative seed", { ...hi, setup: { ...SETUP, seed: -1 } }),
    before("a setup with a seed of 2^32", { ...hi, setup: { ...SETUP, seed: 2 ** 32 } }),
    before("a setup with ten computers", { ...hi, setup: { ...SETUP, computers: 10 } }),
    before("a setup with an unknown strength", { ...hi, setup: { ...SETUP, strength: "brutal" } }),
    before("a setup with ten strengths", { ...hi, setup: { ...SETUP, strength: Array(10).fill("easy").join() } }),
    before("a setup with a strength for each of 2 of 3 computers",
           { ...hi, setup: { ...SETUP, computers: 3, strength: "easy,hard" } }),
    before("a setup with a language in capitals", { ...hi, setup: { ...SETUP, language: "EN" } }),
    before("a setup of null", { ...hi, setup: null }),
    before("a setup that is a list", { ...hi, setup: [] }),
    after("a second hello", hi),
    after("a second hello with a setup", { ...hi, setup: SETUP }),
    after("a binary frame after the hello", JSON.stringify(answer), true),
    after("an answer of 257 characters", { ...answer, a: "x".repeat(MAX_LINE + 1) }),
    after("an answer that is a number", { ...answer, a: 5 }),
    after("an answer without a", { t: "answer", n: 0 }),
    after("an answer without n", { t: "answer", a: "x" }),
    after("an answer at -1", { ...answer, n: -1 }),
    after("an answer at 1.5", { ...answer, n: 1.5 }),
    after("an answer at \"0\"", { ...answer, n: "0" }),
    after("an answer past the most entries", { ...answer, n: MAX_ENTRIES + 1 }),
    after("an answer naming its page", { ...answer, p: id }),
    after("a take of seat 0", { ...take, s: 0 }),
    after("a take of seat 100", { ...take, s: 100 }),
    after("a take of seat 1.5", { ...take, s: 1.5 }),
    after("a take of seat \"1\"", { ...take, s: "1" }),
    after("a take without n", { t: "take", s: 1 }),
    after("a take with an answer", { ...take, a: "x" }),
    after("an entry as the log holds it", { a: "x", p: id, n: 0 }),
  ];
}

async function malformedMessages(port) {
  const room = h.newRoom();
  const host = await page(port, room, { setup: SETUP });
  host.send({ t: "answer", n: 0, a: "Aino" });
  await host.until((c) => c.log().length === 1, "the first answer");
  const cases = malformedCases(room);
  // A few at a time: an address holds at most 32 connections.
  const tryCase = async ({ name, first, message, binary }) => {
    const client = await h.socketClient(port);
    if (first) {
      client.send(first);
      await client.until((c) => c.of("game").length === 1, `the game before ${name}`);
    }
    client.send(typeof message === "string" ? Buffer.from(message) : JSON.stringify(message), binary);
    const code = await closedCode(client);
    client.close();
    assert.equal(code, 4400, `${name} is closed with 4400`);
  };
  for (let i = 0; i < cases.length; i += 16) await Promise.all(cases.slice(i, i + 16).map(tryCase));
  // A message past the largest a page sends is refused by its size alone.
  const big = await h.socketClient(port);
  big.send(JSON.stringify({ t: "answer", n: 0, a: "x".repeat(MAX_MESSAGE) }));
  assert.equal(await closedCode(big), 1009, "a message of more than MAX_MESSAGE bytes is refused as too big");
  // An answer to a game that has no setup yet.
  const early = await page(port, h.newRoom());
  assert.equal(early.of("game")[0].setup, null);
  early.send({ t: "answer", n: 0, a: "x" });
  assert.equal(await closedCode(early), 4400, "an answer to a game without a setup is closed with 4400");

  await quiet([host]);
  assert.deepEqual(host.log(), [{ a: "Aino", p: host.page, n: 0 }], "nothing malformed entered the log");
  host.close();
  return cases.length + 2;
}

// The largest messages a page sends are taken: a hello with the longest
// setup, and an answer of MAX_LINE characters each sent as an escape.
async function largestMessages(port) {
  const room = h.newRoom();
  const setup = { seed: 0xffffffff, computers: 9, strength: Array(9).fill("normal").join(), language: "fin" };
  const host = await page(port, room, { setup });
  assert.deepEqual(host.of("game")[0].setup, { format: 2, ...setup, host: host.page });
  const line = "\u0001".repeat(MAX_LINE);
  const text = JSON.stringify({ t: "answer", n: MAX_ENTRIES, a: line }).replace(`${MAX_ENTRIES}`, "0");
  assert.ok(Buffer.byteLength(text) > 6 * MAX_LINE && Buffer.byteLength(text) <= MAX_MESSAGE);
  host.send(text);
  await host.until((c) => c.log().length === 1, "the longest answer");
  assert.deepEqual(host.log(), [{ a: line, p: host.page, n: 0 }]);
  host.send({ t: "answer", n: 1, a: null });
  await host.until((c) => c.log().length === 2, "an answer of null");
  assert.deepEqual(host.log()[1], { a: null, p: host.page, n: 1 });
  host.close();
}

// Two pages: each entry placed at the log's end reaches both with its
// sender's id; what is not at the end is refused "late" and changes
// nothing; two answers at one position: the first placed, the second
// refused. The setup is the first page's, written once. Resolves to the
// game for the checks after a restart.
async function placing(port) {
  const room = h.newRoom();
  const host = await page(port, room, { setup: SETUP });
  const guest = await page(port, room, { setup: { seed: 99, computers: 0 } });
  const stored = { format: 2, ...SETUP, host: host.page };
  assert.deepEqual(host.of("game"), [{ t: "game", setup: stored, length: 0 }]);
  assert.deepEqual(guest.of("game"), [{ t: "game", setup: stored, length: 0 }],
                   "a second hello with another setup leaves the first");
  host.send({ t: "answer", n: 0, a: "Aino" });
  guest.send({ t: "take", s: 2, n: 1 });
  await guest.until((c) => c.log().length === 2, "the answer and the claim");
  const log = [{ a: "Aino", p: host.page, n: 0 }, { s: 2, p: guest.page }];
  await host.until((c) => c.log().length === 2, "the host to see both");
  assert.deepEqual(host.log(), log);
  assert.deepEqual(guest.log(), log);

  // Positions that are not the end: refused, each with its position.
  for (const [name, message] of [["an answer behind the end", { t: "answer", n: 1, a: "x" }],
                                 ["an answer past the end", { t: "answer", n: 7, a: "x" }],
                                 ["a claim behind the end", { t: "take", s: 1, n: 0 }],
                                 ["an answer at the most entries", { t: "answer", n: MAX_ENTRIES, a: "x" }]]) {
    const before = guest.of("refused").length;
    guest.send(message);
    await guest.until((c) => c.of("refused").length === before + 1, `the refusal of ${name}`);
    assert.deepEqual(guest.of("refused").at(-1), { t: "refused", n: message.n, why: "late" }, name);
  }
  // Both pages answer at position 2 at once: the first to arrive is placed.
  host.send({ t: "answer", n: 2, a: "first" });
  await h.pause(50);
  guest.send({ t: "answer", n: 2, a: "second" });
  await guest.until((c) => c.of("refused").length === 5, "the second answer's refusal");
  assert.deepEqual(guest.of("refused")[4], { t: "refused", n: 2, why: "late" });
  log.push({ a: "first", p: host.page, n: 2 });
  await quiet([host, guest]);
  assert.deepEqual(host.log(), log, "the host's log holds only what was placed");
  assert.deepEqual(guest.log(), log, "the guest's log holds only what was placed");
  assert.equal(host.of("refused").length, 0, "the host is told of no refusal of the guest's");
  // Every log message continues the one before: no entry twice or missed.
  for (const client of [host, guest]) {
    let next = 0;
    for (const { from, entries } of client.of("log")) {
      assert.equal(from, next);
      next += entries.length;
    }
  }
  host.close();
  guest.close();

  // Two pages make one new game at once: one setup, one host.
  const twin = h.newRoom();
  const [one, two] = await Promise.all([page(port, twin, { setup: { seed: 1, computers: 0 } }),
                                        page(port, twin, { setup: { seed: 2, computers: 0 } })]);
  await h.pause(200);
  const seen = [one, two].map((client) => client.of("game").at(-1).setup);
  assert.deepEqual(seen[0], seen[1], "two pages making one game at once see one setup");
  assert.ok([one.page, two.page].includes(seen[0].host) && seen[0].seed === (seen[0].host === one.page ? 1 : 2));
  one.close();
  two.close();
  return { room, log, host, guest, stored };
}

// A page that sends faster than any page does (a burst of 200 messages,
// then 50 a second) is closed 4429; up to then each message is answered.
async function tooFast(port) {
  const room = h.newRoom();
  const host = await page(port, room, { setup: SETUP });
  let sent = 0;
  while (host.code === null && sent < 400) {
    for (let i = 0; i < 40; ++i) host.send({ t: "answer", n: 5, a: "x" });
    sent += 40;
    await host.until((c) => c.of("refused").length >= sent - 1 || c.code !== null, "the refusals");
  }
  await Promise.race([host.closed, h.pause(1000)]);
  assert.equal(host.code, 4429, "a page sending 400 messages at once is closed 4429");
  const refused = host.of("refused").length;
  assert.ok(refused >= 199 && refused < 300, `${refused} messages were answered before the close`);
}

// A page id belongs to the secret it first wrote with: another secret is
// closed 4401 at its hello, or at its first write when both came before
// either wrote; nothing is written in that page's name.
async function identity(port, game) {
  const impostor = await page(port, game.room, { who: { page: game.host.page, key: h.newPage().key } });
  assert.equal(await closedCode(impostor), 4401, "the host's page id with another secret is closed 4401");
  assert.equal(impostor.of("game").length, 0, "and is told nothing of the game");

  // Two secrets for a page id that has not written yet: the first to write
  // holds it.
  const room = h.newRoom();
  const host = await page(port, room, { setup: SETUP });
  const shared = h.newPage().page;
  const first = await page(port, room, { who: { page: shared, key: h.newPage().key } });
  const second = await page(port, room, { who: { page: shared, key: h.newPage().key } });
  first.send({ t: "take", s: 1, n: 0 });
  await host.until((c) => c.log().length === 1, "the first claim");
  second.send({ t: "answer", n: 1, a: "mine" });
  assert.equal(await closedCode(second), 4401, "a second secret for a page id that wrote is closed 4401 at its write");
  await quiet([host, first]);
  assert.deepEqual(host.log(), [{ s: 1, p: shared }], "nothing was written in the page's name");
  for (const client of [host, first]) client.close();
  return { room, shared, first };
}

// After a restart: the log and setup as they were stored, the pages' ids
// still held by their secrets.
async function afterRestart(port, game, held) {
  const reader = await page(port, game.room, { setup: { seed: 5, computers: 0 } });
  assert.deepEqual(reader.of("game")[0], { t: "game", setup: game.stored, length: game.log.length });
  await reader.until((c) => c.log().length === game.log.length, "the stored log");
  assert.deepEqual(reader.log(), game.log, "the log is as it was stored");
  const impostor = await page(port, game.room, { who: { page: game.host.page, key: h.newPage().key } });
  assert.equal(await closedCode(impostor), 4401, "after a restart another secret is still closed 4401");
  const stranger = await page(port, held.room, { who: { page: held.shared, key: h.newPage().key } });
  assert.equal(await closedCode(stranger), 4401);
  const host = await page(port, game.room, { who: game.host, from: game.log.length });
  host.send({ t: "answer", n: game.log.length, a: "back" });
  await reader.until((c) => c.log().length === game.log.length + 1, "the host's answer after a restart");
  assert.deepEqual(reader.log().at(-1), { a: "back", p: game.host.page, n: game.log.length });
  reader.close();
  host.close();
}

// A page coming back with from = k gets exactly the entries from k on; one
// whose from is past the log's end (its copy is another's) gets it from 0.
async function catchUp(port) {
  const room = h.newRoom();
  const host = await page(port, room, { setup: SETUP });
  for (let n = 0; n < 10; ++n) host.send({ t: "answer", n, a: String(n) });
  await host.until((c) => c.log().length === 10, "ten answers");
  const log = host.log();
  const cases = [() => [0, 0], () => [4, 4], (end) => [end - 1, end - 1], (end) => [end, null],
                 (end) => [end + 1, 0], () => [MAX_ENTRIES, 0]];
  for (const fromOf of cases) {
    const end = log.length;
    const [from, first] = fromOf(end);
    const client = await page(port, room, { from });
    await quiet([client], 200);
    assert.deepEqual(client.of("game"), [{ t: "game", setup: { format: 2, ...SETUP, host: host.page }, length: end }]);
    const logs = client.of("log");
    if (first === null) {
      assert.deepEqual(logs, [], "a page with the whole log gets none of it again");
    } else {
      assert.ok(logs.length > 0 && logs[0].from === first, `a page from ${from} gets the log from ${first}`);
      assert.deepEqual(logs.flatMap((message) => message.entries), log.slice(first), `from ${from}`);
    }
    // It follows the game from then on.
    host.send({ t: "answer", n: end, a: "more" });
    log.push({ a: "more", p: host.page, n: end });
    await client.until((c) => c.log().length === end + 1, "the next answer");
    assert.deepEqual(client.log()[end], log[end]);
    client.close();
  }
  host.close();
}

// A log of MAX_ENTRIES - 2 entries, made in the store before the server
// starts: the last two positions are taken, the next is refused "full";
// a page from 0 gets every entry, in order, over several messages.
async function fullLog() {
  const data = h.temporaryFolder("full");
  const room = h.newRoom();
  const host = h.newPage();
  const store = new LevelStore(data, 30);
  await store.start();
  await store.create(room, JSON.stringify({ format: 2, ...SETUP, host: host.page }), host.page, hashOf(host.key));
  for (let n = 0; n < MAX_ENTRIES - 2; ++n) {
    await store.append(room, n, JSON.stringify({ a: String(n % 7), p: host.page, n }), host.page,
                       hashOf(host.key), false);
  }
  await store.close();
  const server = await h.startServer(site, { data });
  try {
    const writer = await page(server.port, room, { who: host, from: MAX_ENTRIES - 2 });
    assert.equal(writer.of("game")[0].length, MAX_ENTRIES - 2);
    writer.send({ t: "answer", n: MAX_ENTRIES - 2, a: "last but one" });
    writer.send({ t: "take", s: 3, n: MAX_ENTRIES - 1 });
    writer.send({ t: "answer", n: MAX_ENTRIES, a: "one too many" });
    writer.send({ t: "take", s: 4, n: MAX_ENTRIES });
    await writer.until((c) => c.of("refused").length === 2, "the refusals of a full log");
    assert.deepEqual(writer.of("refused"), [{ t: "refused", n: MAX_ENTRIES, why: "full" },
                                            { t: "refused", n: MAX_ENTRIES, why: "full" }]);
    assert.deepEqual(writer.log().slice(MAX_ENTRIES - 2),
                     [{ a: "last but one", p: host.page, n: MAX_ENTRIES - 2 }, { s: 3, p: host.page }]);
    // Behind the end, a full log's refusal still says "full": the page
    // stops sending.
    writer.send({ t: "answer", n: 5, a: "x" });
    await writer.until((c) => c.of("refused").length === 3, "a refusal behind the end");
    assert.equal(writer.of("refused")[2].why, "full");

    const reader = await page(server.port, room);
    await reader.until((c) => c.log().length === MAX_ENTRIES, "the whole full log", 20000);
    const logs = reader.of("log");
    assert.ok(logs.length > 1, "a long log comes in several messages");
    let next = 0;
    for (const { from, entries } of logs) {
      assert.equal(from, next, "each message continues the one before");
      next += entries.length;
    }
    const all = reader.log();
    assert.equal(all.length, MAX_ENTRIES);
    assert.ok(all.slice(0, MAX_ENTRIES - 2).every((entry, n) => entry.n === n && entry.a === String(n % 7)));
    writer.close();
    reader.close();
    h.assertAlive(server, "a full log");
  } finally {
    await h.stopServer(server);
  }
}

// --games-per-hour 2: an address makes two games, and its third hello with
// a setup for a new game is closed 4429 and makes nothing; a hello with a
// setup for a game that exists is no new game; another address still makes
// games.
async function gamesPerHour() {
  const server = await h.startServer(site, { extra: ["--games-per-hour", "2"] });
  const { port } = server;
  try {
    const from = (address) => ({ localAddress: address, setup: SETUP });
    const made = [];
    for (let i = 0; i < 2; ++i) {
      const room = h.newRoom();
      const client = await page(port, room, from("127.0.0.2"));
      assert.notEqual(client.of("game")[0].setup, null, `game ${i + 1} of an address is made`);
      made.push(room);
      client.close();
    }
    const third = h.newRoom();
    const refused = await page(port, third, from("127.0.0.2"));
    assert.equal(await closedCode(refused), 4429, "the third new game of an hour is closed 4429");
    const again = await page(port, made[0], from("127.0.0.2"));
    assert.notEqual(again.of("game")[0].setup, null, "a hello with a setup for a game that exists is taken");
    assert.equal(again.code, null);
    again.close();
    const look = await page(port, third, { localAddress: "127.0.0.3" });
    assert.equal(look.of("game")[0].setup, null, "the refused game was not made");
    look.close();
    const other = await page(port, h.newRoom(), from("127.0.0.3"));
    assert.notEqual(other.of("game")[0].setup, null, "another address still makes a game");
    other.close();
  } finally {
    await h.stopServer(server);
  }
}

// A game is in memory only while a page has it open: not after a hello
// whose connection ended before it was answered, nor after a hello refused
// for its secret, nor once its pages have gone. (The server in this
// process, to count its games.)
async function gamesLeaveMemory() {
  const { startServer } = require("../../web/server/server.js");
  const { parseArguments } = require("../../web/server/options.js");
  const data = h.temporaryFolder("memory");
  const store = new LevelStore(data, 30);
  await store.start();
  const options = parseArguments(["--port", String(await h.freePort()), "--site", site, "--data", data]);
  const served = await startServer(options, store, () => {});
  try {
    const open = () => served.rooms.rooms.size + served.rooms.loading.size;
    const room = h.newRoom();
    const host = await page(served.port, room, { setup: SETUP });
    host.send({ t: "answer", n: 0, a: "x" });
    await host.until((c) => c.log().length === 1, "the host's answer");
    for (let i = 0; i < 20; ++i) {
      const state = await h.upgrade(served.port);
      state.socket.end(h.textFrame(h.hello(h.newRoom(), h.newPage())));
    }
    const watcher = await page(served.port, h.newRoom());
    watcher.close();
    await h.waitFor(() => open() === 1, `only the open game in memory, not ${open()}`);
    host.close();
    await h.waitFor(() => open() === 0, "no game in memory once its pages have gone");
    const stranger = await page(served.port, room, { who: { page: host.page, key: h.newPage().key } });
    assert.equal(await closedCode(stranger), 4401);
    await h.waitFor(() => open() === 0, "no game in memory after a hello refused for its secret");
  } finally {
    await served.close();
    await store.close();
  }
}

// The reading of entries and messages, as a page applies it to what the
// server sends and the server to what another process relays.
function reading() {
  const p = "0123456789abcdef".repeat(2);
  const entries = [
    [{ a: "x", p, n: 0 }, "answer"],
    [{ a: null, p, n: MAX_ENTRIES }, "answer"],
    [{ a: "x".repeat(MAX_LINE), p, n: 3 }, "answer"],
    [{ s: 1, p }, "claim"],
    [{ s: 99, p }, "claim"],
    [{ a: "x".repeat(MAX_LINE + 1), p, n: 3 }, null],
    [{ a: 1, p, n: 0 }, null],
    [{ a: "x", p, n: -1 }, null],
    [{ a: "x", p, n: MAX_ENTRIES + 1 }, null],
    [{ a: "x", p }, null],
    [{ a: "x", p, n: 0, s: 1 }, null],
    [{ s: 0, p }, null],
    [{ s: 100, p }, null],
    [{ s: 1, p: p.toUpperCase() }, null],
    [{ s: 1 }, null],
    [{ s: 1, p, n: 0 }, null],
    [[1, 2], null],
    ["x", null],
    [null, null],
    [Object.assign(Object.create(null), { s: 1, p }), null],
    [JSON.parse(`{"s":1,"p":"${p}","__proto__":{"n":0}}`), null],
  ];
  for (const [entry, kind] of entries) assert.equal(entryKind(entry), kind, JSON.stringify(entry));

  const stored = { format: 2, seed: 1, computers: 0, host: p };
  for (const [setup, readable] of [[stored, true], [{ ...stored, strength: "hard" }, true],
                                   [{ ...stored, computers: 2, strength: "easy,hard" }, true],
                                   [{ ...stored, computers: 3, strength: "easy,hard" }, false],
                                   [{ ...stored, format: 1 }, false], [{ ...stored, host: "x" }, false],
                                   [{ seed: 1, computers: 0, host: p }, false],
                                   [{ ...stored, computers: -1 }, false], [{ ...stored, other: 1 }, false]]) {
    assert.equal(readStoredSetup(setup) !== null, readable, JSON.stringify(setup));
  }
  // What the server reads: only text, at most MAX_MESSAGE characters, and
  // only the keys of the message, copied.
  assert.equal(readMessage(Buffer.from("{\"t\":\"answer\",\"n\":0,\"a\":\"x\"}")), null);
  assert.equal(readMessage(`{"t":"answer","n":0,"a":"${"x".repeat(MAX_MESSAGE)}"}`), null);
  assert.deepEqual(readMessage("{\"t\":\"answer\",\"n\":0,\"a\":\"x\"}"), { t: "answer", n: 0, a: "x" });
  assert.deepEqual(readMessage(`{"t":"hello","room":"${p}","page":"${p}","key":"${p}${p}","from":0}`),
                   { t: "hello", room: p, page: p, key: p + p, from: 0, setup: null });
}

async function main() {
  reading();
  let malformed = 0;
  let server = await h.startServer(site);
  try {
    malformed = await malformedMessages(server.port);
    await largestMessages(server.port);
    const game = await placing(server.port);
    const held = await identity(server.port, game);
    await catchUp(server.port);
    await tooFast(server.port);
    h.assertAlive(server, "the protocol's cases");
    await h.stopServer(server, { keepData: true });
    server = await h.startServer(site, { data: server.data });
    await afterRestart(server.port, game, held);
    h.assertAlive(server, "the restart");
  } catch (error) {
    console.error(server.output.split("\n").slice(-20).join("\n"));
    throw error;
  } finally {
    await h.stopServer(server);
  }
  await fullLog();
  await gamesPerHour();
  await gamesLeaveMemory();
  console.log(`log protocol: ${malformed} malformed messages closed; entries placed and stored once, ` +
              "identities held, catch-up, a full log, the games per hour and the games in memory checked");
}

h.runTest(main, 120000);
