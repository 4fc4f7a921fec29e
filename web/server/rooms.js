// The shared games open on this server, each with its pages' connections:
// the authority over each game's log. A page's hello joins it to its game
// (and makes the game, once); its answers and claims are checked against
// the log's end, given their place, stored, and only then sent to every
// page of the game, the writer's acknowledgement among them. What a page
// lacks is sent from the store a batch at a time, as fast as the page
// reads, so that no page's backlog grows.
// A game is in memory only while a page has it open, and then only its
// setup, its length, its pages' hashes and its last entries.
"use strict";

const crypto = require("node:crypto");
const { FORMAT, MAX_ENTRIES, CLOSE, entryKind, readStoredSetup } = require("../page/shared_log.js");

// Entries a message carries at most, the entries each game keeps in memory
// for the pages that follow its end, and the bytes of entries a message
// carries at most (a page that has not read what it was sent gets no more
// until it has; one whose unsent data passes the socket's own bound and
// four times this besides is dropped).
const BATCH = 256;
const TAIL = 512;
const BACKLOG = 16 * 1024;
// Answers and claims a page may have waiting for their place.
const WAITING = 64;
// Reads of the store for pages catching up, under way at once.
const READERS = 4;

const hashOf = (key) => crypto.createHash("sha256").update(key).digest("hex");

class Room {
  constructor(rooms, name) {
    this.rooms = rooms;
    this.name = name;
    this.setup = null;        // the stored setup's text, once there is one
    this.length = 0;
    this.pages = new Map();   // page -> hash of its secret
    this.tail = [];           // the last entries (JSON), from tailFrom on
    this.tailFrom = 0;
    this.connections = new Set();
    this.queue = Promise.resolve();
    this.waiting = 0;         // writes queued
  }

  get store() {
    return this.rooms.store;
  }

  async load() {
    const { setup, length, pages } = await this.store.load(this.name);
    this.length = length;
    this.tailFrom = length;
    this.pages = pages;
    if (setup !== null) this.takeSetup(setup);
    this.store.keepOpen(this.name, true);
    this.store.follow(this.name, (message) => this.heard(message));
  }

  takeSetup(text) {
    let setup = null;
    try {
      setup = readStoredSetup(JSON.parse(text));
    } catch (error) {
      // unreadable
    }
    if (!setup) {
      this.rooms.warn(`the game ${this.name} has a damaged setup`);
      return;
    }
    this.setup = text;
    for (const connection of this.connections) connection.sendGame();
  }

  // Runs the writes of this game one at a time, in the order they came.
  enqueue(write) {
    ++this.waiting;
    const done = this.queue.then(write).finally(() => {
      --this.waiting;
      this.unloadIfIdle();
    });
    this.queue = done.catch(() => {});
    return done;
  }

  // An entry the store holds at position n, known here once.
  accept(n, entry) {
    if (n !== this.length) return;
    this.length = n + 1;
    this.tail.push(entry);
    if (this.tail.length > TAIL) {
      this.tail.splice(0, this.tail.length - TAIL);
    }
    this.tailFrom = this.length - this.tail.length;
    for (const connection of this.connections) connection.pump();
  }

  // What another process published: a setup, or an entry; checked as
  // every entry is, and read from the store itself when some are missing.
  heard(message) {
    if (message === "setup") {
      if (this.setup === null) {
        this.store.load(this.name).then(({ setup }) => {
          if (setup !== null && this.setup === null) this.takeSetup(setup);
        }).catch(() => {});
      }
      return;
    }
    const space = message.indexOf(" ");
    const n = Number(message.slice(0, space));
    if (!Number.isSafeInteger(n) || n < this.length) return;
    if (n === this.length && this.fits(n, message.slice(space + 1))) this.accept(n, message.slice(space + 1));
    else this.catchUp().catch(() => {});
  }

  // Whether an entry read from the store or relayed can stand at n.
  fits(n, text) {
    let entry = null;
    try {
      entry = JSON.parse(text);
    } catch (error) {
      // unreadable
    }
    const kind = entryKind(entry);
    if (kind === null || (kind === "answer" && entry.n !== n)) {
      this.rooms.warn(`the game ${this.name} has a damaged entry at ${n}`);
      return false;
    }
    return true;
  }

  // Takes the entries other processes have stored since this one last did.
  async catchUp() {
    const { length } = await this.store.load(this.name);
    while (this.length < length) {
      const from = this.length;
      const entries = await this.store.read(this.name, from, Math.min(length, from + BATCH));
      if (entries.length === 0 || from !== this.length) return;
      for (const [i, entry] of entries.entries()) {
        if (!this.fits(from + i, entry)) return;
        this.accept(from + i, entry);
      }
    }
  }

  // The entries from position from on, at most `most`.
  async entriesFrom(from, most = BATCH) {
    const to = Math.min(this.length, from + most);
    if (from >= this.tailFrom) return this.tail.slice(from - this.tailFrom, to - this.tailFrom);
    return this.rooms.reading(() => this.store.read(this.name, from, to));
  }

  join(connection) {
    this.connections.add(connection);
  }

  leave(connection) {
    this.connections.delete(connection);
    this.unloadIfIdle();
  }

  unloadIfIdle() {
    if (this.connections.size > 0 || this.waiting > 0 || this.rooms.rooms.get(this.name) !== this) return;
    this.rooms.rooms.delete(this.name);
    this.store.unfollow(this.name);
    this.store.keepOpen(this.name, false);
  }
}

class Rooms {
  // store: a store of ./stores.js; limits: { gamesPerHour, storeBytes };
  // warn(line): a line for the server's log.
  constructor(store, limits, warn) {
    this.store = store;
    this.limits = limits;
    this.warn = warn;
    this.rooms = new Map();
    this.loading = new Map();
    this.newGames = new Map();  // address -> { tokens, time }
    this.readers = 0;           // reads of the store for pages, under way
    this.waitingReads = [];     // and waiting their turn
    store.onBack = () => {
      for (const room of this.rooms.values()) room.catchUp().catch(() => {});
    };
  }

  // One line for the log when the store fails, and at most one a minute
  // while it goes on failing.
  storeFailed(error) {
    // A store that has said so itself (Redis away) is not said again.
    if (error && error.reported) return;
    const now = Date.now();
    if (this.failing && now - this.failing < 60000) return;
    this.failing = now;
    this.warn(`the store cannot be used now (${error && error.message}); nothing is acknowledged until it can`);
  }

  // Runs read() once fewer than READERS reads for pages are under way:
  // each holds memory of the store's while it waits for its turn, and the
  // pages' reads would crowd out the writes of games being played.
  async reading(read) {
    if (this.readers >= READERS) await new Promise((resolve) => this.waitingReads.push(resolve));
    ++this.readers;
    try {
      return await read();
    } finally {
      --this.readers;
      const next = this.waitingReads.shift();
      if (next) next();
    }
  }

  async room(name) {
    const open = this.rooms.get(name);
    if (open) return open;
    if (!this.loading.has(name)) {
      const room = new Room(this, name);
      this.loading.set(name, room.load().then(() => {
        this.rooms.set(name, room);
        return room;
      }).finally(() => this.loading.delete(name)));
    }
    return this.loading.get(name);
  }

  // Whether address may make one more game now: a bucket of an hour's
  // games, refilled as the hour goes.
  mayMakeGame(address) {
    const perHour = this.limits.gamesPerHour;
    const now = Date.now();
    const bucket = this.newGames.get(address) || { tokens: perHour, time: now };
    bucket.tokens = Math.min(perHour, bucket.tokens + ((now - bucket.time) * perHour) / 3600000);
    bucket.time = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    this.newGames.set(address, bucket);
    if (this.newGames.size > 10000) {
      for (const [known, { tokens, time }] of this.newGames) {
        if (tokens + ((now - time) * perHour) / 3600000 >= perHour) this.newGames.delete(known);
      }
    }
    return true;
  }

  async hello(connection, { room: name, page, key, from, setup }) {
    const room = await this.room(name);
    const hash = hashOf(key);
    const known = room.pages.get(page);
    if (connection.closed || (known !== undefined && known !== hash)) {
      // The page does not join: the game stays in memory only while a
      // page has it open.
      room.unloadIfIdle();
      if (connection.closed) return;
      throw CLOSE.identity;
    }
    connection.joined(room, page, hash, from);
    room.join(connection);
    if (setup && room.setup === null) {
      if (this.store.size() > this.limits.storeBytes) throw CLOSE.storeFull;
      if (!this.mayMakeGame(connection.address)) throw CLOSE.busy;
      await room.enqueue(async () => {
        if (room.setup !== null) return;
        const text = JSON.stringify({ format: FORMAT, ...setup, host: page });
        if (!(await this.store.create(name, text, page, hash))) {
          const stored = await this.store.load(name);
          if (stored.setup !== null && room.setup === null) room.takeSetup(stored.setup);
          return;
        }
        room.pages.set(page, hash);
        room.takeSetup(text);
      });
    }
    connection.sendGame();
  }

  // Gives an answer ({ a, n }) or a claim ({ s, n }) its place at the
  // log's end; refused when its position n is no longer the end.
  write(connection, message) {
    const room = connection.room;
    if (room.setup === null || connection.writing >= WAITING) throw CLOSE.protocol;
    ++connection.writing;
    return room.enqueue(async () => {
      // Another process may have stored entries this one has not heard of
      // yet: they are read, and the position tried again.
      for (let attempt = 0; attempt < 2; ++attempt) {
        const n = message.n;
        if (n !== room.length || room.length >= MAX_ENTRIES) {
          connection.refuse(n, room.length >= MAX_ENTRIES ? "full" : "late");
          return;
        }
        const entry = JSON.stringify(message.t === "answer" ? { a: message.a, p: connection.page, n }
                                                            : { s: message.s, p: connection.page });
        const known = room.pages.get(connection.page);
        if (known !== undefined && known !== connection.hash) throw CLOSE.identity;
        const result = await this.store.append(room.name, n, entry, connection.page, connection.hash,
                                               known === undefined);
        if (result === "ok") {
          room.pages.set(connection.page, connection.hash);
          room.accept(n, entry);
          return;
        }
        if (result === "identity") throw CLOSE.identity;
        if (result === "gone") throw CLOSE.store;
        // Another process took the position: what it stored comes first.
        await room.catchUp();
      }
      connection.refuse(message.n, "late");
    }).finally(() => {
      --connection.writing;
    });
  }
}

module.exports = { Rooms, BACKLOG, BATCH, hashOf };
