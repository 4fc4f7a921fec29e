// A game shared by several pages, each on its own device: the page imports
// this module only when a game is shared. Every page runs the same game
// from the same log and feeds it the same answers in the same order, so
// every page shows the same screens. The server (web/serve.js) keeps each
// game's log and is its authority: a page sends it its answers and claims,
// each at the position it expects, and the server places, stores and then
// passes on what it takes. ./shared_log.js describes the log and the
// messages.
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
// when it fits the question and comes from the page that held the question
// then. Anything else is passed over on every page alike, with one line of
// notice.
//
// A page plays its own answers at once: they wait, in order, until the
// server has stored them, and go to it one at a time, each once the one
// before is stored. An answer the server could not place where the page
// gave it (another page's entry took that place first) is passed over with
// the notice, the answers given after it too, and the game is played again
// from the log; a claim is only moved to the log's new end.
import { FORMAT, MAX_LINE, PAGE, KEY, CLOSE, entryKind } from "./shared_log.js";

const PLAYER_NAME = 0;  // Topic::PlayerName
const KEY_ANSWER = 4;   // AnswerKind::Key
// Entries sent and not yet acknowledged, at most. One: an answer sent
// behind one not yet placed could be taken at the place the other page's
// entry pushed it to, there to answer the question before its own.
const WINDOW = 1;
// Reconnection: the first wait, the longest, and the wait after the server
// refused a new game for now.
const RETRY_FIRST = 500;
const RETRY_MOST = 10000;
const RETRY_BUSY = 60000;

const hex = (bytes) => Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
const randomHex = (bytes) => hex(crypto.getRandomValues(new Uint8Array(bytes)));
export const roomOf = (hash) => (/^#[0-9a-f]{32}$/.test(hash) ? hash.slice(1) : null);

// The server: ?server=ws://host:port, or the host that served the page.
function serverAddress() {
  const given = new URLSearchParams(location.search).get("server");
  if (given) return given.replace(/\/+$/, "");
  return (location.protocol === "https:" ? "wss://" : "ws://") + location.host;
}

const SETUP_FIELDS = ["format", "seed", "computers", "strength", "language", "host"];
const sameSetup = (one, other) =>
  one !== null && other !== null && typeof one === "object" && typeof other === "object" &&
  SETUP_FIELDS.every((field) => one[field] === other[field]);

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
    this.retry = RETRY_FIRST;
    // A page keeps its id and secret for the game while it is open, reloads
    // included; another tab or device is another page.
    const session = store("sessionStorage");
    const idKey = `rerizev.sharedPage.${room}`;
    const [keptId, keptKey] = ((session && session.getItem(idKey)) || "").split(":");
    if (PAGE.test(keptId || "") && KEY.test(keptKey || "")) {
      this.me = keptId;
      this.key = keptKey;
    } else {
      this.newIdentity();
    }
    // The page's own copy of the log outlives a reload, the answers not yet
    // stored included.
    this.copyKey = `rerizev.shared.${room}`;
    this.readCopy();
  }

  newIdentity() {
    this.me = randomHex(16);
    this.key = randomHex(32);
    try {
      const session = store("sessionStorage");
      if (session) session.setItem(`rerizev.sharedPage.${this.room}`, `${this.me}:${this.key}`);
    } catch (error) {
      // a page that cannot keep its id is a new page after a reload
    }
  }

  // The log as this page knows it: what the server has stored (log), then
  // this page's entries waiting for it (pending).
  readCopy() {
    this.stored = null;   // the setup as the server or the copy gives it
    this.proposed = null; // the setup this page makes the game with
    this.log = [];
    this.pending = [];
    const local = store("localStorage");
    const text = local && local.getItem(this.copyKey);
    if (!text) return;
    try {
      const copy = JSON.parse(text);
      if (!Array.isArray(copy.log) || !Array.isArray(copy.pending)) return;
      this.stored = copy.stored || null;
      this.proposed = copy.proposed || null;
      this.log = copy.log;
      this.pending = copy.pending.filter((entry) => entryKind(entry) !== null && entry.p === this.me);
    } catch (error) {
      // an unreadable copy: the server's log alone
    }
  }

  keepCopy() {
    clearTimeout(this.copyTimer);
    this.copyTimer = null;
    const local = store("localStorage");
    if (!local || this.closed) return;
    try {
      local.setItem(this.copyKey, JSON.stringify({
        stored: this.stored, proposed: this.proposed, log: this.log, pending: this.pending,
      }));
    } catch (error) {
      // storage refused: the log on the server and the other pages remain
    }
  }

  keepCopySoon() {
    if (!this.copyTimer) this.copyTimer = setTimeout(() => this.keepCopy(), 500);
  }

  get length() {
    return this.log.length + this.pending.length;
  }

  entryAt(index) {
    return index < this.log.length ? this.log[index] : this.pending[index - this.log.length];
  }

  create(seed, computers, strength, language) {
    this.proposed = { seed, computers, strength, language };
    this.stored = { format: FORMAT, ...this.proposed, host: this.me };
    this.keepCopy();
  }

  // ready: whether the game may start from the copy as it stands (a game
  // made here); otherwise it starts once the server's log has arrived or
  // the server is found away, so that a page coming back draws the screen
  // the others left once, not every screen on the way.
  connect(ready) {
    this.ready = ready;
    this.offlineTimer = setTimeout(() => this.offline(), 3000);
    if (!this.begin()) this.page.say(this.page.text("sharedWaiting"));
    this.open();
  }

  open() {
    if (this.closed) return;
    this.connected = false;
    this.sent = 0;
    this.expected = null;
    let socket;
    try {
      // The address names the game, a key by which a balancer keeps a game
      // on one process.
      socket = new WebSocket(`${serverAddress()}/?room=${this.room}`);
    } catch (error) {
      this.lost(0);
      return;
    }
    this.socket = socket;
    socket.onopen = () => {
      const hello = { t: "hello", room: this.room, page: this.me, key: this.key, from: this.log.length };
      if (this.proposed && this.stored && this.stored.host === this.me) {
        hello.setup = Object.fromEntries(Object.entries(this.proposed).filter(([, value]) => value !== undefined));
      }
      socket.send(JSON.stringify(hello));
    };
    socket.onmessage = (event) => {
      if (socket !== this.socket) return;
      let message = null;
      try {
        message = JSON.parse(event.data);
      } catch (error) {
        // not a message of the server's
      }
      if (message && message.t === "game") this.gameMessage(message);
      else if (message && message.t === "log") this.logMessage(message);
      else if (message && message.t === "refused") this.refusedMessage(message);
    };
    socket.onclose = (event) => {
      if (socket === this.socket) this.lost(event.code);
    };
  }

  offline() {
    if (this.connected || this.closed) return;
    this.page.showConnection(this.page.text("sharedOffline"));
    this.start();
  }

  // The connection ended: the page says so and tries again, sooner or
  // later as the server asked.
  lost(code) {
    this.socket = null;
    this.connected = false;
    if (this.closed) return;
    if (code === CLOSE.identity.code) this.newIdentity();
    const busy = code === CLOSE.busy.code || code === CLOSE.storeFull.code;
    if (busy) this.page.say(this.page.text("sharedBusy"));
    this.offline();
    clearTimeout(this.retryTimer);
    this.retryTimer = setTimeout(() => this.open(), busy ? RETRY_BUSY : this.retry);
    this.retry = Math.min(this.retry * 2, RETRY_MOST);
  }

  gameMessage({ setup, length }) {
    this.connected = true;
    this.retry = RETRY_FIRST;
    clearTimeout(this.offlineTimer);
    this.page.showConnection("");
    if (setup === null) {
      if (!this.setup) this.page.say(this.page.text("sharedWaiting"));
      return;
    }
    // A copy the server does not know (its game or its log is another's):
    // the server's log alone, as a new device would have it.
    if (!sameSetup(setup, this.stored) || length < this.log.length) {
      const played = this.setup !== null;
      this.log = [];
      this.pending = [];
      this.stored = setup;
      this.proposed = null;
      this.setup = null;
      this.game = null;
      if (played) this.ready = false;
    }
    this.expected = length;
    this.keepCopySoon();
    if (this.log.length >= length) this.start();
    this.sendPending();
  }

  logMessage({ from, entries }) {
    if (!Number.isSafeInteger(from) || !Array.isArray(entries) || from > this.log.length) {
      if (this.socket) this.socket.close();
      return;
    }
    let dropped = null;
    for (let i = this.log.length - from; i < entries.length; ++i) {
      const entry = entries[i];
      const index = this.log.length;
      this.log.push(entry);
      const waiting = this.pending[0];
      if (waiting) {
        if (JSON.stringify(entry) === JSON.stringify(waiting)) {
          this.pending.shift();
          this.sent = Math.max(0, this.sent - 1);
        } else {
          dropped = dropped === null ? index : dropped;
          this.dropPending();
        }
      }
    }
    this.keepCopySoon();
    if (this.expected !== null && this.log.length >= this.expected) this.start();
    if (dropped !== null && this.game && this.taken > dropped) {
      this.play();
    } else {
      this.seatsChanged();
      this.wake();
    }
    this.sendPending();
  }

  // The page's waiting entries were not stored where it gave them: the
  // answers are passed over, with the notice, and the claims go to the
  // log's new end (whoever holds a person is who took it last).
  dropPending() {
    if (this.pending.some((entry) => "a" in entry)) this.page.say(this.page.text("sharedUnfit"));
    this.pending = this.pending.filter((entry) => "s" in entry);
    this.sent = 0;
  }

  refusedMessage({ why }) {
    // A place taken ("late") is settled by the entry that took it, which
    // the log brings; a full log takes nothing more.
    if (why !== "full") return;
    this.page.say(this.page.text("sharedFull"));
    this.full = true;
    const lost = this.log.length;
    this.pending = [];
    this.sent = 0;
    if (this.game && this.taken > lost) this.play();
  }

  // Sends what waits, once the page has the log the server had when it
  // said hello: an entry sent before could only be refused.
  sendPending() {
    if (!this.connected || !this.socket || this.expected === null || this.log.length < this.expected) return;
    while (this.sent < this.pending.length && this.sent < WINDOW) {
      const entry = this.pending[this.sent++];
      const message = "a" in entry ? { t: "answer", n: entry.n, a: entry.a }
                                   : { t: "take", s: entry.s, n: this.log.length + this.sent - 1 };
      this.socket.send(JSON.stringify(message));
    }
  }

  // The game may start: at once if the log names it, or as soon as it
  // does (a page that found the server away before it had the game starts
  // once the server's log has come).
  start() {
    this.ready = true;
    this.begin();
  }

  disconnect() {
    clearTimeout(this.offlineTimer);
    clearTimeout(this.retryTimer);
    const socket = this.socket;
    this.socket = null;
    if (socket) {
      socket.onclose = null;
      socket.close();
    }
  }

  leave() {
    this.keepCopy();
    this.closed = true;
    this.disconnect();
    this.page.showConnection("");
  }

  // Starts the game once the log names it; false while it does not yet.
  // The setup is read once: nothing written over it later counts.
  begin() {
    if (this.setup) return true;
    if (!this.ready || !this.stored) return false;
    const setup = this.stored;
    // A game from before the strengths and languages has the normal
    // strength and is Finnish.
    if (setup.format !== FORMAT || !this.page.isSeed(setup.seed) ||
        !this.page.isComputers(setup.computers) ||
        (setup.strength !== undefined && !this.page.isStrength(setup.strength, setup.computers)) ||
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

  // The game from the start, the log replayed; the screen is drawn once
  // the log has run out.
  play() {
    if (!this.setup) return;
    this.taken = 0;
    this.seats = new Map();  // registration number -> page, as of the entry taken last
    this.names = [];
    this.question = null;
    this.pressed = false;
    this.game = this.page.startGame(
      { format: FORMAT, seed: this.setup.seed, computers: this.setup.computers,
        strength: this.setup.strength, language: this.setup.language, answers: [] },
      this);
    if (this.length > 0) this.game.replay = [];
    this.seatsChanged();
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
    while (this.taken < this.length) {
      const index = this.taken++;
      const entry = this.entryAt(index);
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

  // An answer typed here goes into the log at the end, where this page has
  // taken everything, and straight to the game, which has shown it
  // already; it waits there until the server has stored it.
  give(line) {
    this.pending.push({ a: line, p: this.me, n: this.length });
    this.taken = this.length;
    this.keepCopy();
    this.sendPending();
  }

  // What is typed on the page counts only on the page's own questions.
  typed(game, data) {
    if (game !== this.game || !this.question || !this.mine()) return;
    if (this.question.kind === KEY_ANSWER) this.pressed = true;
    else this.page.editLine(game, data);
    if (this.pressed || game.lines.length > 0) this.wake();
  }

  // ---- Who plays where.

  nameOf(number) {
    return this.names[number - 1] || `${number}.`;
  }

  // The page's language changed: what this game shows in the header is
  // written again in it.
  languageChanged() {
    this.showTurn();
    if (this.setup) this.showSeats();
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
    for (const entries of [this.log, this.pending]) {
      for (const entry of entries) {
        if (entryKind(entry) === "claim" && this.seatOf(entry)) holders.set(entry.s, entry.p);
      }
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
    if (!this.setup) return;
    this.claiming.add(number);
    this.pending.push({ s: number, p: this.me });
    this.keepCopy();
    this.sendPending();
    this.seatsChanged();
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
// strength, language }) when room is null: the page's address then names
// the new room.
export function open(page, room, setup) {
  const name = room || randomHex(16);
  // The address names the room, also on a page that opened the link (the
  // page clears it when it leaves a game): a reload comes back to it.
  history.replaceState(null, "", `${location.pathname}${location.search}#${name}`);
  const shared = new SharedGame(page, name);
  if (!room) shared.create(setup.seed, setup.computers, setup.strength, setup.language);
  shared.connect(!room);
  page.showLink(location.href);
  return shared;
}
