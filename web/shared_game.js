// A game shared by several pages, each on its own device: the page imports
// this module only when a game is shared. Every page runs the same game
// from the same record and feeds it the same answers in the same order, so
// every page shows the same screens; the record is a replicated document
// kept in step through the record server (web/serve.js).
//
// The record: a map "game" { format, seed, computers, host }, where host is
// the page that created the game; an array "answers", each { a, p }: the
// line (null for a key that ended a pause) and the page that gave it; a
// map "seats", registration number -> the page that holds that player; and
// an array "claims" of every { s, p } a page ever took, so that an answer
// given before a player moved to another device still counts after.
//
// Whose question it is: the host answers the table's questions (the
// registration, the catalogue and settings, the prompt to continue, the
// victory screen's wait, a pause between turns) and the turns of every
// person no other page holds; a page that holds a person answers that
// person's turns, pauses included. The computer traders answer their own
// turns on every page and are never recorded. Only the page whose question
// it is appends an answer; an answer that does not fit the question (a
// damaged or hostile record) is passed over on every page alike, with one
// line of notice.
import * as Y from "yjs";
import { WebsocketProvider } from "y-websocket";

const FORMAT = 1;
const PLAYER_NAME = 0;  // Topic::PlayerName
const KEY = 4;          // AnswerKind::Key
const NOTICES = {
  unfit: "Yhteisessä pelissä oli vastaus, joka ei sovi peliin; se ohitettiin.",
  damaged: "Yhteistä peliä ei voitu avata: sen tiedot ovat vialliset.",
  waiting: "Haetaan yhteistä peliä palvelimelta...",
  offline: "Palvelimeen ei saada yhteyttä; vastaukset lähtevät muille, kun yhteys palaa.",
  lost: (name) => `${name} ehti toisen laitteen pelaajaksi.`,
  moved: (name) => `${name} pelaa nyt toisella laitteella.`,
  host: "Pelin aloittaja",
};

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
    this.doc = new Y.Doc();
    this.meta = this.doc.getMap("game");
    this.answers = this.doc.getArray("answers");
    this.seats = this.doc.getMap("seats");
    this.claims = this.doc.getArray("claims");
    this.setup = null;    // the game's format, seed, computers and host, once valid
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
    this.me = (session && session.getItem(idKey)) || randomName();
    try {
      if (session) session.setItem(idKey, this.me);
    } catch (error) {
      // a page that cannot keep its name is a new page after a reload
    }
    // The page's own copy of the record outlives a reload, answers not yet
    // sent included.
    this.copyKey = `rerizev.shared.${room}`;
    const local = store("localStorage");
    const copy = local && local.getItem(this.copyKey);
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

  create(seed, computers) {
    this.doc.transact(() => {
      this.meta.set("format", FORMAT);
      this.meta.set("seed", seed);
      this.meta.set("computers", computers);
      this.meta.set("host", this.me);
    });
  }

  connect() {
    this.provider = new WebsocketProvider(serverAddress(), this.room, this.doc);
    this.connected = false;
    const offline = () => {
      if (!this.connected) this.page.showConnection(NOTICES.offline);
    };
    this.provider.on("status", ({ status }) => {
      this.connected = status === "connected";
      if (this.connected) this.page.showConnection("");
      else if (status === "disconnected") offline();
    });
    this.offlineTimer = setTimeout(offline, 3000);
    this.meta.observe(() => this.begin());
    this.answers.observe((event) => this.answersChanged(event));
    this.seats.observe(() => this.seatsChanged());
    if (!this.begin()) this.page.say(NOTICES.waiting);
  }

  leave() {
    this.closed = true;
    clearTimeout(this.offlineTimer);
    if (this.provider) this.provider.destroy();
    this.page.showConnection("");
  }

  // Starts the game once the record names it; false while it does not yet.
  begin() {
    if (this.setup) return true;
    if (!this.meta.has("format")) return false;
    const setup = {
      format: this.meta.get("format"), seed: this.meta.get("seed"),
      computers: this.meta.get("computers"), host: this.meta.get("host"),
    };
    if (setup.format !== FORMAT || !this.page.isSeed(setup.seed) ||
        !this.page.isComputers(setup.computers) ||
        typeof setup.host !== "string") {
      this.page.say(NOTICES.damaged);
      return true;
    }
    this.setup = setup;
    this.page.say("");
    this.seatsChanged();
    this.play();
    return true;
  }

  // The game from the start, the record replayed; the screen is drawn once
  // the record has run out.
  play() {
    this.taken = 0;
    this.names = [];
    this.question = null;
    this.pressed = false;
    this.game = this.page.startGame(
      { format: FORMAT, seed: this.setup.seed, computers: this.setup.computers, answers: [] },
      this);
    if (this.answers.length > 0) this.game.replay = [];
    this.showSeats();
  }

  // The record changed before what this page's game has already taken (a
  // concurrent answer ordered before one of ours, or a removal): the game
  // is played again from the record, as every other page plays it.
  answersChanged(event) {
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

  // The page that answers the question being asked.
  holderOf(question) {
    const turnOf = question ? question.turnOf : -1;
    if (turnOf > this.setup.computers) {
      const holder = this.seats.get(String(turnOf));
      if (typeof holder === "string") return holder;
    }
    return this.setup.host;
  }

  mine() {
    return this.holderOf(this.question) === this.me;
  }

  // Whether page may have answered the question: the host, or a page that
  // took the player whose turn it is.
  mayAnswer(page) {
    if (page === this.setup.host) return true;
    const turnOf = this.question ? this.question.turnOf : -1;
    if (turnOf <= this.setup.computers) return false;
    return this.claims.toArray().some((claim) =>
      claim !== null && typeof claim === "object" && claim.s === turnOf && claim.p === page);
  }

  fits(entry, key) {
    if (entry === null || typeof entry !== "object" || entry instanceof Y.AbstractType) return false;
    const line = entry.a;
    if (key ? line !== null : typeof line !== "string" || /[\r\n]/.test(line)) return false;
    return typeof entry.p === "string" && this.mayAnswer(entry.p);
  }

  // The next answer for the game: one from the record, or one typed here
  // when the question is this page's; undefined while there is none yet.
  // A line comes back as a string, a key as null.
  next(game, key) {
    if (game !== this.game) return undefined;
    while (this.taken < this.answers.length) {
      const entry = this.answers.get(this.taken++);
      if (this.fits(entry, key)) {
        // Shown as the terminal showed it where it was typed.
        if (!key) this.page.echo(game, entry.a + "\r\n");
        return key ? null : entry.a;
      }
      this.page.say(NOTICES.unfit);
    }
    if (game.replay) this.page.endReplay(game);
    this.showTurn();
    if (!this.mine()) {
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
    const line = game.lines.shift();
    this.give(line);
    return line;
  }

  // An answer typed here goes into the record and straight to the game,
  // which has shown it already.
  give(line) {
    this.answers.push([{ a: line, p: this.me }]);
    this.taken = this.answers.length;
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
    else this.page.showTurn(`Vuorossa: ${turnOf > 0 ? this.nameOf(turnOf) : NOTICES.host}`);
  }

  // The people registered so far (the computer traders not among them),
  // each free, this page's, or another page's.
  showSeats() {
    if (!this.setup) return;
    const people = [];
    for (let number = this.setup.computers + 1; number <= this.names.length; ++number) {
      const holder = this.seats.get(String(number));
      people.push({ number, name: this.nameOf(number),
                    mine: holder === this.me || (holder === undefined && this.me === this.setup.host),
                    free: typeof holder !== "string" });
    }
    this.page.showSeats(people, this.me === this.setup.host);
  }

  take(number) {
    this.claiming.add(number);
    this.doc.transact(() => {
      this.claims.push([{ s: number, p: this.me }]);
      this.seats.set(String(number), this.me);
    });
  }

  // Of two pages that take the same player at once, the record keeps one;
  // the other is told, and so is a page whose player has moved elsewhere.
  seatsChanged() {
    if (!this.setup) return;
    const holding = new Set();
    for (const [number, holder] of this.seats.entries()) {
      if (holder === this.me) holding.add(Number(number));
    }
    for (const number of this.claiming) {
      if (!holding.has(number)) this.page.say(NOTICES.lost(this.nameOf(number)));
    }
    for (const number of this.held) {
      if (!holding.has(number) && !this.claiming.has(number)) {
        this.page.say(NOTICES.moved(this.nameOf(number)));
      }
    }
    this.claiming.clear();
    this.held = holding;
    this.showSeats();
    this.showTurn();
    this.wake();
  }
}

// Opens the shared game of room, or creates one (setup { seed, computers })
// when room is null: the page's address then names the new room.
export function open(page, room, setup) {
  const name = room || randomName();
  // The address names the room, also on a page that opened the link (the
  // page clears it when it leaves a game): a reload comes back to it.
  history.replaceState(null, "", `${location.pathname}${location.search}#${name}`);
  const shared = new SharedGame(page, name);
  if (!room) shared.create(setup.seed, setup.computers);
  shared.connect();
  page.showLink(location.href);
  return shared;
}
