#!/usr/bin/env node
// The size of a real shared game's log: four people, each on a page of
// their own, play 1,000 rounds. The game itself (the node filter) is played
// question by question with a plain strategy (in turn, each person reads
// the newspaper, buys as much as allowed of the first thing offered, or
// sells as much as allowed of the first thing held; the host answers the
// setup, the registration and the prompt at each round's start), and every
// line the game reads becomes one entry of the log, sent by the page that
// answers it, as the shared page sends it: the host's hello makes the game,
// the three other pages say hello and take their people once registered,
// and each answer is a message { t: "answer", n, a } from its page.
//
// Every message is read as the server reads it (web/page/shared_log.js) and
// written through the server's own rooms and embedded store
// (web/server/rooms.js, stores.js) into a temporary data folder; the
// network is left out, as a page's answers come far slower than the
// server's limit on messages a second and this game's come as fast as the
// filter asks. The entries are then read back from the store.
//
// Prints the entries, the bytes of the log as stored, the bytes of the
// messages the pages sent and what a page that joins late is sent, and how
// they compare with the limits of shared_log.js (MAX_ENTRIES, MAX_MESSAGE,
// MAX_LINE). Exits with status 1 if a real game would not fit them: a
// message or an entry refused, more entries than a log takes, a line longer
// than an answer holds, or a legitimate message at its largest (the longest
// answer, the fullest setup) larger than a message may be.
//
// Usage: node bench/record_size.js [build-web/rerizev-node.js] [--rounds 1000] [--seed 12345]
"use strict";

const crypto = require("node:crypto");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { spawn } = require("node:child_process");
const { MAX_ENTRIES, MAX_MESSAGE, MAX_LINE, readMessage, entryKind } = require("../web/page/shared_log.js");
const { Rooms, BATCH } = require("../web/server/rooms.js");
const { LevelStore } = require("../web/server/stores.js");

function parse(argv) {
  const options = { filter: "build-web/rerizev-node.js", rounds: 1000, seed: 12345 };
  const whole = (name, text) => {
    if (!/^[0-9]{1,9}$/.test(text || "")) throw new Error(`${name} needs a whole number, not ${JSON.stringify(text)}`);
    return Number(text);
  };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === "--rounds") options.rounds = whole("--rounds", argv[++i]);
    else if (argv[i] === "--seed") options.seed = whole("--seed", argv[++i]);
    else if (argv[i].startsWith("--")) throw new Error(`unknown option ${JSON.stringify(argv[i])}`);
    else options.filter = argv[i];
  }
  return options;
}

const NAMES = ["Aino", "Bertta", "Celtta", "Daavid"];
const SETUP = ["e", "k", "1000", "1000000", "10", "10", "10", "1000"];
const bytes = (text) => Buffer.byteLength(text, "utf8");
const hex = (count) => crypto.randomBytes(count).toString("hex");

// One page as the rooms see a connection: what they call on it, kept to
// what a page needs here (no socket: what the server would send it is
// counted from the store afterwards).
class Page {
  constructor() {
    this.page = hex(16);
    this.key = hex(32);
    this.address = "127.0.0.1";
    this.closed = false;
    this.writing = 0;
    this.room = null;
    this.refusals = [];
  }

  joined(room, page, hash) {
    this.room = room;
    this.page = page;
    this.hash = hash;
  }

  sendGame() {}
  pump() {}

  refuse(n, why) {
    this.refusals.push({ n, why });
  }
}

// The pages of one game and every message they send, each read as the
// server reads it before the rooms take it.
class Table {
  constructor(rooms) {
    this.rooms = rooms;
    this.room = hex(16);
    this.pages = NAMES.map(() => new Page());
    this.messages = 0;
    this.messageBytes = 0;
    this.largestMessage = 0;
    this.longestLine = 0;
    this.refused = [];
  }

  read(text) {
    this.messages += 1;
    this.messageBytes += bytes(text);
    this.largestMessage = Math.max(this.largestMessage, bytes(text));
    const message = readMessage(text);
    if (!message || bytes(text) > MAX_MESSAGE) this.refused.push(`message ${text.slice(0, 80)}`);
    return message;
  }

  async hello(page, setup) {
    const hello = { t: "hello", room: this.room, page: page.page, key: page.key, from: 0 };
    if (setup) hello.setup = setup;
    const message = this.read(JSON.stringify(hello));
    if (message) await this.rooms.hello(page, message);
  }

  async send(page, sent) {
    const message = this.read(JSON.stringify(sent));
    if (!message) return;
    const before = page.refusals.length;
    await this.rooms.write(page, message);
    for (const { n, why } of page.refusals.slice(before)) this.refused.push(`entry ${n}: ${why}`);
  }

  answer(index, line) {
    if (line !== null) this.longestLine = Math.max(this.longestLine, line.length);
    const page = this.pages[index];
    return this.send(page, { t: "answer", n: page.room.length, a: line });
  }

  take(index, seat) {
    const page = this.pages[index];
    return this.send(page, { t: "take", s: seat, n: page.room.length });
  }
}

// Plays the game question by question; every answer is stored before the
// game reads it. Resolves to what was played.
function play(options, table) {
  const game = spawn(process.execPath, [options.filter, String(options.seed)],
                     { stdio: ["pipe", "pipe", "inherit"] });
  let screen = "";
  let turnOf = 0;   // the person whose turn it is; 0: the table's questions
  let round = 0;
  let turns = 0;
  let setup = 0;
  let registered = 0;
  let plan = null;  // what this turn does: newspaper, buy or sell
  let failed = null;
  const counts = { answers: 0, keys: 0 };
  let writing = Promise.resolve();
  return new Promise((resolve, reject) => {
    const after = (step) => {
      writing = writing.then(step).catch((error) => {
        failed = failed || error;
        game.kill();
      });
    };
    const give = (line, key = false) => {
      const index = turnOf > 0 ? turnOf - 1 : 0;
      counts.answers += 1;
      if (key) counts.keys += 1;
      after(async () => {
        await table.answer(index, key ? null : line);
        if (game.stdin.writable) game.stdin.write(line + "\n");
      });
    };
    const question = () => {
      const lastLine = screen.slice(screen.lastIndexOf("\n", screen.length - 2) + 1);
      const turn = /Vuorossa pelaaja (\d+): /.exec(screen.slice(-4000));
      if (/Pelikierros \d+ alkaa/.test(screen)) turnOf = 0;
      if (turn && screen.lastIndexOf("Vuorossa pelaaja") > screen.lastIndexOf("Pelikierros")) {
        turnOf = Number(turn[1]);
      }
      if (/Anna pelaajan \d+ nimi: $/.test(screen)) {
        if (registered === NAMES.length) {
          // Everybody is registered: the other pages take their people.
          after(async () => {
            for (let index = 1; index < NAMES.length; ++index) await table.take(index, index + 1);
          });
        }
        give(NAMES[registered++] || "");
      } else if (/\(K\/E\): $/.test(screen) || (setup > 1 && setup < SETUP.length && /: $/.test(screen) &&
                                                  turnOf === 0 && round === 0)) {
        give(SETUP[setup++]);
      } else if (/Press any key to continue \. \. \. $/.test(screen)) {
        give("", true);
      } else if (/jatkaaksesi, tai kirjoita L lopettaaksesi pelin\. \n$/.test(screen)) {
        round += 1;
        turnOf = 0;
        if (round > options.rounds) {
          give("L");
          after(() => game.stdin.end());
        } else give("");
      } else if (/Kirjoita L lopettaaksesi pelin\. \n$/.test(screen)) {
        failed = new Error(`somebody won in round ${round}; the game must last ${options.rounds} rounds`);
        game.kill();
        return;
      } else if (/Tee valintasi, .*: $/.test(lastLine)) {
        if (plan === null) plan = ["1", "2", "3"][turns++ % 3];
        else plan = "1";  // an action refused: the newspaper ends the turn
        give(plan);
      } else if (/Valintasi: $/.test(lastLine)) {
        give(/Montako kappaletta/.test(screen.slice(-300)) ? "" : "1");
      } else {
        return;
      }
      screen = "";
    };
    game.stdout.on("data", (chunk) => {
      screen += chunk.toString("utf8");
      if (/Vuorossa pelaaja/.test(screen)) plan = null;
      question();
    });
    game.on("exit", async () => {
      await writing;
      if (failed) reject(failed);
      else if (round <= options.rounds) reject(new Error(`the game ended in round ${round}`));
      else resolve({ rounds: round - 1, turns, ...counts });
    });
  });
}

// The largest messages a page may legitimately send: an answer of the
// longest line, every character of it written as a six-byte escape, at the
// log's last position; a hello that makes a game with the fullest setup.
function largestLegitimate() {
  const answer = JSON.stringify({ t: "answer", n: MAX_ENTRIES, a: "\u0001".repeat(MAX_LINE) });
  const hello = JSON.stringify({
    t: "hello", room: hex(16), page: hex(16), key: hex(32), from: MAX_ENTRIES,
    setup: { seed: 0xffffffff, computers: 9, strength: Array(9).fill("normal").join(","), language: "abc" },
  });
  return [{ what: "the longest answer", text: answer }, { what: "a hello with the fullest setup", text: hello }];
}

function folderBytes(folder) {
  return fs.readdirSync(folder).reduce((total, name) => total + fs.statSync(path.join(folder, name)).size, 0);
}

async function main() {
  const options = parse(process.argv.slice(2));
  if (!fs.existsSync(options.filter)) throw new Error(`no node filter at ${options.filter}; build the web preset first`);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "rerizev-record-size-"));
  const problems = [];
  try {
    const store = new LevelStore(folder, 30);
    await store.start();
    const rooms = new Rooms(store, { gamesPerHour: 30, storeBytes: Infinity }, (line) => problems.push(line));
    const table = new Table(rooms);
    const started = Date.now();
    await table.hello(table.pages[0], { seed: options.seed, computers: 0, language: "fi" });
    for (const page of table.pages.slice(1)) await table.hello(page);
    const played = await play(options, table);
    const seconds = (Date.now() - started) / 1000;

    // The log as the store keeps it, read back; and what a page that joins
    // late is sent: the log, BATCH entries a message.
    const room = table.pages[0].room;
    const entries = await store.read(table.room, 0, room.length);
    const entryBytes = entries.reduce((total, entry) => total + bytes(entry), 0);
    const keyBytes = entries.length * `e!${table.room}!000000000000`.length;
    let catchUp = 0;
    let catchUpMessages = 0;
    for (let from = 0; from < entries.length; from += BATCH) {
      catchUp += bytes(`{"t":"log","from":${from},"entries":[${entries.slice(from, from + BATCH).join(",")}]}`);
      catchUpMessages += 1;
    }
    const claims = entries.filter((entry) => entryKind(JSON.parse(entry)) === "claim").length;
    const damaged = entries.filter((entry) => entryKind(JSON.parse(entry)) === null).length;
    const written = folderBytes(folder);
    // LevelDB first appends every write to its journal; compacted, the
    // folder holds the entries (compressed) and each game's last state.
    await store.db.compactRange("", "\xff");
    await store.close();
    const onDisk = folderBytes(folder);

    const kib = (count) => `${(count / 1024).toFixed(1)} KiB`;
    const times = (limit, value) => `${(limit / value).toFixed(1)} ×`;
    console.log(`${played.rounds} rounds of four people, ${played.turns} turns, played in ${seconds.toFixed(1)} s: ` +
                `${entries.length} entries (${played.answers} answers, ${played.keys} of them keys, ` +
                `${claims} claims)`);
    console.log(`the log as stored: ${entryBytes} bytes of entries (${kib(entryBytes)}, ` +
                `${(entryBytes / entries.length).toFixed(1)} an entry), ${entryBytes + keyBytes} bytes with the ` +
                `embedded store's keys; its data folder ${written} bytes (${kib(written)}) as written, ` +
                `${onDisk} bytes (${kib(onDisk)}) once compacted`);
    console.log(`messages the pages sent: ${table.messages}, ${table.messageBytes} bytes ` +
                `(${kib(table.messageBytes)}), the largest ${table.largestMessage} bytes, the longest line ` +
                `${table.longestLine} characters`);
    console.log(`a page that joins late is sent the log in ${catchUpMessages} messages, ${catchUp} bytes ` +
                `(${kib(catchUp)})`);
    const largest = largestLegitimate();
    console.log(`limits: ${MAX_ENTRIES} entries a log (${times(MAX_ENTRIES, entries.length)} this game), ` +
                `${MAX_MESSAGE} bytes a message (${times(MAX_MESSAGE, table.largestMessage)} its largest; ` +
                largest.map(({ what, text }) => `${what} ${bytes(text)}`).join(", ") + "), " +
                `${MAX_LINE} characters a line`);

    if (entries.length !== played.answers + NAMES.length - 1) {
      problems.push(`the store holds ${entries.length} entries, not the ${played.answers + NAMES.length - 1} sent`);
    }
    if (damaged) problems.push(`${damaged} entries read back are not entries of a log`);
    if (table.refused.length) {
      problems.push(`${table.refused.length} refused, the first: ${table.refused[0]}`);
    }
    if (entries.length > MAX_ENTRIES) problems.push(`${entries.length} entries, more than a log takes`);
    if (table.longestLine > MAX_LINE) problems.push(`a line of ${table.longestLine} characters`);
    for (const { what, text } of largest) {
      if (bytes(text) > MAX_MESSAGE || !readMessage(text)) problems.push(`${what} does not fit a message`);
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  if (problems.length) {
    console.error(`a real game does not fit the limits:\n  ${problems.join("\n  ")}`);
    process.exitCode = 1;
  }
}

main().catch((error) => {
  console.error(`record_size: ${error.message}`);
  process.exitCode = 1;
});
