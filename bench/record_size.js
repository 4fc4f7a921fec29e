#!/usr/bin/env node
// The size of a real shared game's record: four people, each on a page of
// their own, play 1,000 rounds. The game itself (the node filter) is played
// question by question with a plain strategy (in turn, each person reads
// the newspaper, buys as much as allowed of the first thing offered, or
// sells as much as allowed of the first thing held; the host answers the
// setup and the prompt at each round's start), and every line the game
// reads becomes one entry of the record, appended by the page that answers
// it, as the shared page appends it: the three other pages first claim
// their people, then each answer { a, p, n } is pushed on its page's own
// replicated document and reaches the others. Prints the entries, the
// bytes of every update the pages sent (what the record server counts
// against a room's limit while the room stays loaded), the record as one
// update (what a page that rejoins sends at most, and what the store keeps
// once merged), and how they compare with the server's limits.
//
// Usage: node bench/record_size.js [build-web/rerizev-node.js] [--rounds 1000] [--seed 12345]
"use strict";

const path = require("node:path");
const { spawn } = require("node:child_process");
const { createRequire } = require("node:module");
const crypto = require("node:crypto");
const { LIMITS } = require("../web/server/options.js");

const webRequire = createRequire(path.join(__dirname, "..", "web", "package.json"));
const Y = webRequire("yjs");

function parse(argv) {
  const options = { filter: "build-web/rerizev-node.js", rounds: 1000, seed: 12345 };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === "--rounds") options.rounds = Number(argv[++i]);
    else if (argv[i] === "--seed") options.seed = Number(argv[++i]);
    else options.filter = argv[i];
  }
  return options;
}

const NAMES = ["Aino", "Bertta", "Celtta", "Daavid"];
const SETUP = ["e", "k", "1000", "1000000", "10", "10", "10", "1000"];

// The four pages and the server's copy, kept in step: every update a page
// makes reaches the others at once.
class Record {
  constructor() {
    this.server = new Y.Doc();
    this.pages = NAMES.map(() => {
      const doc = new Y.Doc();
      return { doc, log: doc.getArray("log"), me: crypto.randomBytes(16).toString("hex") };
    });
    this.updates = 0;
    this.updateBytes = 0;
    this.largestUpdate = 0;
    for (const page of this.pages) {
      page.doc.on("update", (update, origin) => {
        if (origin === "relay") return;
        this.updates += 1;
        this.updateBytes += update.length;
        this.largestUpdate = Math.max(this.largestUpdate, update.length);
        Y.applyUpdate(this.server, update, "relay");
        for (const other of this.pages) if (other !== page) Y.applyUpdate(other.doc, update, "relay");
      });
    }
    const host = this.pages[0];
    host.doc.transact(() => {
      const game = host.doc.getMap("game");
      game.set("format", 2);
      game.set("seed", 12345);
      game.set("computers", 0);
      game.set("host", host.me);
    });
  }

  claim(page, seat) {
    page.log.push([{ s: seat, p: page.me }]);
  }

  answer(page, line) {
    page.log.push([{ a: line, p: page.me, n: page.log.length }]);
  }
}

// Plays the game question by question; resolves to what was played.
function play(options, record) {
  const game = spawn(process.execPath, [options.filter, String(options.seed)],
                     { stdio: ["pipe", "pipe", "inherit"] });
  let screen = "";
  let turnOf = 0;   // the person whose turn it is; 0: the table's questions
  let round = 0;
  let turns = 0;
  let setup = 0;
  let registered = 0;
  let plan = null;  // what this turn does: newspaper, buy or sell
  const counts = { answers: 0, keys: 0 };
  return new Promise((resolve, reject) => {
    const give = (line, key = false) => {
      const page = record.pages[turnOf > 0 ? turnOf - 1 : 0];
      record.answer(page, key ? null : line);
      counts.answers += 1;
      if (key) counts.keys += 1;
      game.stdin.write(line + "\n");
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
          for (const [index, page] of record.pages.entries()) if (index > 0) record.claim(page, index + 1);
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
          game.stdin.end();
        } else give("");
      } else if (/Kirjoita L lopettaaksesi pelin\. \n$/.test(screen)) {
        reject(new Error(`somebody won in round ${round}; the game must last ${options.rounds} rounds`));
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
    game.stdout.on("data", (bytes) => {
      screen += bytes.toString("utf8");
      if (/Vuorossa pelaaja/.test(screen)) plan = null;
      question();
    });
    game.on("exit", (code) => {
      if (round <= options.rounds) reject(new Error(`the game ended in round ${round}`));
      else resolve({ rounds: round - 1, turns, ...counts });
    });
  });
}

async function main() {
  const options = parse(process.argv.slice(2));
  const record = new Record();
  const started = Date.now();
  const played = await play(options, record);
  const state = Y.encodeStateAsUpdate(record.server);
  const entries = record.server.getArray("log").length;
  const mib = (bytes) => `${(bytes / 1024 / 1024).toFixed(2)} MiB`;
  console.log(`${played.rounds} rounds of four people, ${played.turns} turns: ${entries} entries ` +
              `(${played.answers} answers, ${played.keys} of them keys, ${entries - played.answers} claims), ` +
              `played in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  console.log(`updates sent by the pages: ${record.updates}, ${record.updateBytes} bytes ` +
              `(${mib(record.updateBytes)}), the largest ${record.largestUpdate} bytes`);
  console.log(`the record as one update: ${state.length} bytes (${mib(state.length)})`);
  console.log(`limits: a room's record ${LIMITS.record} bytes ` +
              `(${(LIMITS.record / record.updateBytes).toFixed(1)} × the updates sent), one message ` +
              `${LIMITS.message} bytes (${(LIMITS.message / state.length).toFixed(1)} × the record as one update)`);
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
