// A game shared by several pages, each on its own device: the page imports
// this module only when a game is shared. Every page runs the same game
// from the same record and feeds it the same answers in the same order, so
// every page shows the same screens; the record is a replicated document
// kept in step through the record server (web/serve.js), which takes only
// appends. web/shared_record.js describes the record.
//
// Whose question it is: the host (the page that made the game) answers the
// table's questions (the registration, the catalogue and settings, the
// prompt to continue, the victory screen's wait, a pause between turns) and
// the turns of every person no page has claimed; the page that last claimed
// a person answers that person's turns, pauses included. The computer
// traders answer their own turns on every page and are never recorded.
//
// Whether an entry of the log counts is decided from the log up to that
// entry, so that an open page, a reloaded page and a new device agree: a
// claim counts for a person, never for a computer trader; an answer counts
// when it stands where its page gave it (its n), fits the question and
// comes from the page that held the question then. Anything else is passed
// over on every page alike, with one line of notice.
import * as Y from "yjs";
import { HocuspocusProvider } from "@hocuspocus/provider";
import { FORMAT, GAME, LOG, MAX_LINE, PAGE, entryKind } from "./shared_record.js";

const PLAYER_NAME = 0;  // Topic::PlayerName
const KEY = 4;          // AnswerKind::Key
// The record server's close codes: an update it refused, a record full.
const REFUSED = 4400;
const FULL = 4413;

const hex = (bytes) => Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
// 128 random bits: a room nobody finds by guessing.
const randomName = () => hex(crypto.getRandomValues(new Uint8Array(16)));
export const roomOf = (hash) => (/^#[0-9a-f]{32}$/.test(hash) ? hash.slice(1) : null);

// The record server: ?server=ws://host:port, or the host that served the page.
function serverAddress() {
  const given = new URLSearchParams(location.search).get("server");
  if (given) return given.replace(/\/+$/, "");
  return (location.protocol === "https:" ? "wss://" : "ws://") + location.host;
}

function store(kind) {
  try {
    return window[kind];
  } catch (error) {
    return null;
  }
}


class SharedGame {
  constructor(page, room) {
    this.page = page;
    this.room = room;
    this.setup = null;    // the game's setup, once valid
    this.game = null;     // the page's game being played
    this.names = [];      // the players registered so far, in order
    this.question = null; // the question being asked
    this.held = new Set();      // the players this page holds
    this.claiming = new Set();  // the players this page has just taken
    this.closed = false;
    // A page keeps its name for the room while it is open, reloads included;
    // another tab or device is another page.
    const session = store("sessionStorage");
    const idKey = `rerizev.sharedPage.${room}`;
    const kept = session && session.getItem(idKey);
    this.me = kept && PAGE.test(kept) ? kept : randomName();
    try {
      if (session) session.setItem(idKey, this.me);
    } catch (error) {
      // a page that cannot keep its name is a new page after a reload
    }
    // The page's own copy of the record outlives a reload, answers not yet
    // sent included.
    this.copyKey = `rerizev.shared.${room}`;
    this.newRecord(true);
  }

  // A record for this page: its saved copy (keep) or nothing, to be filled
  // from the server.
  newRecord(keep) {
    this.doc = new Y.Doc();
    this.meta = this.doc.getMap(GAME);
    this.log = this.doc.getArray(LOG);
    const local = store("localStorage");
    const copy = keep && local && local.getItem(this.copyKey);
    if (copy) {
      try {
        Y.applyUpdate(this.doc, Uint8Array.from(atob(copy), (c) => c.charCodeAt(0)));
      } catch (error) {
        // an unreadable copy: the server's record alone
      }
    }
    this.doc.on("update", () => this.keepCopy());
  }

  keepCopy() {
    const local = store("localStorage");
    if (!local || this.closed) return;
    const update = Y.encodeStateAsUpdate(this.doc);
    let text = "";
    for (let i = 0; i < update.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, update.subarray(i, i + 0x8000));
    }
    try {
      local.setItem(this.copyKey, btoa(text));
    } catch (error) {
      // storage refused: the copy on the server and the other pages remain
    }
  }

  create(seed, computers, strength, language) {
    this.doc.transact(() => {
      this.meta.set("format", FORMAT);
      this.meta.set("seed", seed);
      this.meta.set("computers", computers);
      this.meta.set("strength", strength);
      this.meta.set("language", language);
      this.meta.set("host", this.me);
    });
  }

  // ready: whether the game may start from the record as it stands (a
  // game made here); otherwise it starts once the server's record has
  // arrived or the server is found away, so that a page coming back draws
  // the screen the others left once, not every screen on the way.
  connect(ready) {
    this.connected = false;
    this.ready = ready;
    // No presence: who plays where is in the record itself. A page asks
    // for what it lacks every ten seconds, which also tells it that the
    // connection still lives. The address names the room, a key by which a
    // balancer keeps a room on one process.
    this.provider = new HocuspocusProvider({ url: `${serverAddress()}/?room=${this.room}`, name: this.room,
                                             document: this.doc, awareness: null,
                                             forceSyncInterval: 10000 });
    const offline = () => {
      if (this.connected) return;
      this.page.showConnection(this.page.text("sharedOffline"));
      this.start();
    };
    this.provider.on("status", ({ status }) => {
      this.connected = status === "connected";
      if (this.connected) this.page.showConnection("");
      else if (status === "disconnected") offline();
    });
    this.provider.on("synced", () => this.start());
    this.provider.on("close", ({ event }) => this.refused(event && event.code));
    this.offlineTimer = setTimeout(offline, 3000);
    this.meta.observe(() => this.begin());
    this.log.observe((event) => this.logChanged(event));
    if (!this.begin()) this.page.say(this.page.text("sharedWaiting"));
  }

  start() {
    if (this.ready) return;
    this.ready = true;
    this.begin();
  }

  disconnect() {
    clearTimeout(this.offlineTimer);
    if (this.provider) this.provider.destroy();
    this.provider = null;
  }

  // The server refused what this page sent (an answer ordered before one
  // the server already had, or a record damaged here): the page starts
  // again from the server's record, as a new device would.
  refused(code) {
    if (this.closed || (code !== REFUSED && code !== FULL)) return;
    if (code === FULL) {
      this.page.say(this.page.text("sharedFull"));
      this.full = true;
    }
    this.disconnect();
    const local = store("localStorage");
    if (local) local.removeItem(this.copyKey);
    this.newRecord(false);
    this.setup = null;
    this.game = null;
    this.connect(false);
  }

  leave() {
    this.closed = true;
    this.disconnect();
    this.page.showConnection("");
  }

  // Starts the game once the record names it; false while it does not yet.
  // The setup is read once: nothing written over it later counts.
  begin() {
    if (this.setup) return true;
    if (!this.ready || !this.meta.has("format")) return false;
    const setup = {
      format: this.meta.get("format"), seed: this.meta.get("seed"),
      computers: this.meta.get("computers"), host: this.meta.get("host"),
      strength: this.meta.get("strength"), language: this.meta.get("language"),
    };
    // A record from before the strengths and languages has the normal
    // strength and is Finnish.
    if (setup.format !== FORMAT || !this.page.isSeed(setup.seed) ||
        !this.page.isComputers(setup.computers) ||
        (setup.strength !== undefined && !this.page.isStrength(setup.strength)) ||
        (setup.language !== undefined && !this.page.isLanguage(setup.language)) ||
        typeof setup.host !== "string" || !PAGE.test(setup.host)) {
      this.page.say(this.page.text("sharedDamaged"));
      return true;
    }
    this.setup = setup;
    this.page.say("");
    this.play();
    return true;
  }

  // The game from the start, the record replayed; the screen is drawn once
  // the record has run out.
  play() {
    this.taken = 0;
    this.seats = new Map();  // registration number -> page, as of the entry taken last
    this.names = [];
    this.question = null;
    this.pressed = false;
    this.game = this.page.startGame(
      { format: FORMAT, seed: this.setup.seed, computers: this.setup.computers,
        strength: this.setup.strength, language: this.setup.language, answers: [] },
      this);
    if (this.log.length > 0) this.game.replay = [];
    this.seatsChanged();
  }

  // The log changed before what this page's game has already taken (a
  // concurrent entry ordered before one of ours): the game is played again
  // from the record, as every other page plays it.
  logChanged(event) {
    if (!this.game) return;
    let index = 0;
    for (const change of event.changes.delta) {
      if (change.retain) {
        index += change.retain;
        continue;
      }
      if (index < this.taken) {
        this.play();
        return;
      }
      break;
    }
    this.seatsChanged();
    this.wake();
  }

  wake() {
    const waiter = this.game && this.game.waiter;
    if (!waiter) return;
    this.game.waiter = null;
    waiter.wake();
  }

  // ---- The game's side: each question, and each answer it took.

  asking(game, topic, kind, minimum, maximum, turnOf) {
    if (game !== this.game) return;
    this.question = { topic, kind, turnOf };
    this.showTurn();
  }

  answered(game, topic, kind, minimum, maximum, turnOf, line) {
    if (game !== this.game || topic !== PLAYER_NAME) return;
    // The game reports only the names it registers; the k-th is player k.
    this.names.push(line);
    this.showSeats();
  }

  // A claim's seat, or 0 when the claim names a computer trader.
  seatOf(claim) {
    return claim.s > this.setup.computers ? claim.s : 0;
  }

  // The page that answers the question being asked, with the seats as
  // given (as of an entry being judged, or now): seats hold people only,
  // so a computer trader's pause is the host's.
  holderOf(question, seats) {
    return (question && seats.get(question.turnOf)) || this.setup.host;
  }

  mine() {
    return this.holderOf(this.question, this.seats) === this.me;
  }

  // Whether the answer entry at index counts for the question being asked.
  counts(entry, index, key) {
    const line = entry.a;
    if (key ? line !== null : line === null || /[\r\n]/.test(line)) return false;
    return entry.n === index && entry.p === this.holderOf(this.question, this.seats);
  }

  // The next answer for the game: one from the record, or one typed here
  // when the question is this page's; undefined while there is none yet.
  // A line comes back as a string, a key as null.
  next(game, key) {
    if (game !== this.game) return undefined;
    while (this.taken < this.log.length) {
      const index = this.taken++;
      const entry = this.log.get(index);
      const kind = entryKind(entry);
      if (kind === "claim") {
        if (this.seatOf(entry)) this.seats.set(entry.s, entry.p);
        continue;
      }
      if (kind === "answer" && this.counts(entry, index, key)) {
        // Shown as the terminal showed it where it was typed.
        if (!key) this.page.echo(game, entry.a + "\r\n");
        return key ? null : entry.a;
      }
      this.page.say(this.page.text("sharedUnfit"));
    }
    if (game.replay) this.page.endReplay(game);
    this.showTurn();
    if (!this.mine() || this.full) {
      game.lines = [];
      this.pressed = false;
      return undefined;
    }
    if (key) {
      if (!this.pressed && game.lines.length === 0 && !game.editing) return undefined;
      this.pressed = false;
      game.lines = [];
      game.editing = "";
      this.give(null);
      return null;
    }
    if (game.lines.length === 0) return undefined;
    // A line longer than any record takes is cut to what it takes.
    const line = game.lines.shift().slice(0, MAX_LINE);
    this.give(line);
    return line;
  }

  // An answer typed here goes into the record at the end, where this page
  // has taken everything, and straight to the game, which has shown it
  // already.
  give(line) {
    this.log.push([{ a: line, p: this.me, n: this.log.length }]);
    this.taken = this.log.length;
  }

  // What is typed on the page counts only on the page's own questions.
  typed(game, data) {
    if (game !== this.game || !this.question || !this.mine()) return;
    if (this.question.kind === KEY) this.pressed = true;
    else this.page.editLine(game, data);
    if (this.pressed || game.lines.length > 0) this.wake();
  }

  // ---- Who plays where.

  nameOf(number) {
    return this.names[number - 1] || `${number}.`;
  }

  showTurn() {
    if (!this.question || !this.game || this.game.over) {
      this.page.showTurn("");
      return;
    }
    const turnOf = this.question.turnOf;
    if (this.mine()) this.page.showTurn("");
    else this.page.showTurn(this.page.text("turnOf", turnOf > 0 ? this.nameOf(turnOf) : this.page.text("host")));
  }

  // Who holds each person now: every claim in the whole log, the last one
  // for a person winning.
  holders() {
    const holders = new Map();
    for (const entry of this.log) {
      if (entryKind(entry) === "claim" && this.seatOf(entry)) holders.set(entry.s, entry.p);
    }
    return holders;
  }

  // The people registered so far (the computer traders not among them),
  // each free, this page's, or another page's.
  showSeats(holders = this.holders()) {
    if (!this.setup) return;
    const people = [];
    for (let number = this.setup.computers + 1; number <= this.names.length; ++number) {
      const holder = holders.get(number);
      people.push({ number, name: this.nameOf(number),
                    mine: holder === this.me || (holder === undefined && this.me === this.setup.host),
                    free: holder === undefined });
    }
    this.page.showSeats(people, this.me === this.setup.host);
  }

  take(number) {
    this.claiming.add(number);
    this.log.push([{ s: number, p: this.me }]);
  }

  // Of two pages that take the same player at once, the log keeps the
  // later; the other is told, and so is a page whose player has moved
  // elsewhere.
  seatsChanged() {
    if (!this.setup) return;
    const holders = this.holders();
    const holding = new Set();
    for (const [number, holder] of holders) {
      if (holder === this.me) holding.add(number);
    }
    for (const number of this.claiming) {
      if (!holding.has(number)) this.page.say(this.page.text("seatLost", this.nameOf(number)));
    }
    for (const number of this.held) {
      if (!holding.has(number) && !this.claiming.has(number)) {
        this.page.say(this.page.text("seatMoved", this.nameOf(number)));
      }
    }
    this.claiming.clear();
    this.held = holding;
    this.showSeats(holders);
    this.showTurn();
  }
}

// Opens the shared game of room, or creates one (setup { seed, computers,
// strength, language })
// when room is null: the page's address then names the new room.
export function open(page, room, setup) {
  const name = room || randomName();
  // The address names the room, also on a page that opened the link (the
  // page clears it when it leaves a game): a reload comes back to it.
  history.replaceState(null, "", `${location.pathname}${location.search}#${name}`);
  const shared = new SharedGame(page, name);
  if (!room) shared.create(setup.seed, setup.computers, setup.strength, setup.language);
  shared.connect(!room);
  page.showLink(location.href);
  return shared;
}
