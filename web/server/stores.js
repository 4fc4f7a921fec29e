// Where the server keeps the shared games: for each game its setup, its log
// (one entry a key, in order), and a hash of each writing page's secret.
// An entry is written before any page is told of it, so a server killed at
// any moment has every entry it acknowledged.
// - LevelStore: an embedded LevelDB in a data folder, for one process (the
//   default; no other service);
// - RedisStore: a Redis server shared by every process that serves the
//   games; an append names its position, and Redis itself refuses it when
//   another process has taken that position first. New entries are
//   published to every process that has the game open.
// A store whose write fails throws; the caller acknowledges nothing, and the
// store tries again at its next write (LevelDB keeps a write error until it
// is reopened, so the embedded store reopens itself).
"use strict";

const fs = require("node:fs");
const path = require("node:path");

const DAY = 24 * 60 * 60 * 1000;
const SWEEP_EVERY = 60 * 60 * 1000;
const MEASURE_EVERY = 60 * 1000;
const REOPEN_AFTER = 1000;
// The free space a data folder needs before a failed database is reopened.
const ROOM_NEEDED = 256 * 1024;

const report = (what) => (error) => console.error(`serve.js: ${what}: ${error.message}`);
const position = (n) => n.toString(16).padStart(12, "0");
const readJson = (text) => {
  try {
    return JSON.parse(text);
  } catch (error) {
    return undefined;
  }
};

// The files LevelDB keeps in its folder, but for its text log and lock.
const DATABASE_FILE = /^(CURRENT|MANIFEST-[0-9]+|[0-9]+\.(log|ldb|sst))$/;

// Why the system refused a file operation, in words for the server's host.
const REASONS = {
  ENOTDIR: "a part of its path is a file, not a folder",
  EEXIST: "it is a file, not a folder",
  EISDIR: "a folder stands where a file should",
  EACCES: "permission denied",
  EPERM: "permission denied",
  EROFS: "the file system is read-only",
  ENOSPC: "the disk is full",
  EDQUOT: "the disk quota is used up",
  ENOENT: "a part of its path does not exist",
};

// A damaged folder, from LevelDB's words: a file that says something it
// should not (corruption), or one that another names and that is gone.
function isDamage(folder, message) {
  if (/corrupt/i.test(message)) return true;
  const missing = /^IO error: (.*): No such file or directory$/.exec(message);
  return missing !== null && path.dirname(missing[1]) === folder;
}

// What mends a damaged folder; a running server is stopped first.
const repairLine = (folder, running = false) =>
  `${running ? "stop this server, then " : ""}node web/serve.js --repair --data ${folder} ` +
  "recovers what can be recovered";

// Why a data folder cannot be opened or written, in words for its host.
function folderFault(folder, error, running = false) {
  const cause = error.cause || error;
  const message = cause.message || String(cause);
  if (cause.code === "LEVEL_LOCKED" || /^IO error: lock /.test(message)) {
    return `the data folder ${folder} is in use by another server`;
  }
  if (cause.code === "LEVEL_CORRUPTION" || isDamage(folder, message)) {
    return `the data folder ${folder} is damaged (${message}); ${repairLine(folder, running)}`;
  }
  const reason = REASONS[cause.code] ||
    Object.entries(REASONS).find(([, words]) => message.toLowerCase().includes(words))?.[1] ||
    (/read-only/i.test(message) && REASONS.EROFS) || (/no space/i.test(message) && REASONS.ENOSPC) ||
    message;
  return `cannot write the data folder ${folder}: ${reason}`;
}

// An error of the store for the server's log: a damaged folder named as
// such, with what mends it; any other as it came.
function storeError(folder, error) {
  const cause = error.cause || error;
  if (cause.code !== "LEVEL_CORRUPTION" && !isDamage(folder, cause.message || "")) return error;
  return new Error(folderFault(folder, error, true), { cause: error });
}

// ---- The embedded store. Keys, for a game ROOM:
//   "s!ROOM"          its setup (JSON)
//   "e!ROOM!POSITION" an entry (JSON), POSITION twelve hexadecimal digits
//   "p!ROOM!PAGE"     the hash of a page's secret
//   "t!ROOM"          { touched, length } (JSON)
// Writes go to the database one batch at a time, each batch every write
// that came while the one before was written: a batch that fails fails
// whole, and none is written after it until the database is reopened.
class LevelStore {
  constructor(folder, keepDays) {
    this.folder = folder;
    this.db = null;          // the database, once start() has looked at the folder
    this.keep = keepDays * DAY;
    this.open = new Set();   // games open now, never swept
    this.failed = 0;         // when the last write failed, or 0
    this.reopening = null;
    this.gathered = [];      // writes waiting for the next batch
    this.writing = false;
    this.measured = 0;       // the folder's size as last measured
    this.written = 0;        // bytes written since
  }

  // Opens the database, or throws an Error whose message says in plain
  // words what keeps it from opening. LevelDB makes a new, empty database
  // in a folder without its CURRENT file, and then deletes the files it
  // does not know: a folder that has them but not that one is damaged,
  // and is left as it is. (The database object is made only then: it
  // opens itself unless told to open at once.)
  async openFolder() {
    // Loaded only here: a server on Redis never opens the native module.
    const { ClassicLevel } = require("classic-level");
    let names = [];
    try {
      names = fs.readdirSync(this.folder);
    } catch (error) {
      if (error.code !== "ENOENT") throw new Error(folderFault(this.folder, error));
    }
    if (!names.includes("CURRENT") && names.some((name) => DATABASE_FILE.test(name))) {
      throw new Error(`the data folder ${this.folder} is damaged (its CURRENT file is missing); ` +
                      repairLine(this.folder));
    }
    this.db = new ClassicLevel(this.folder, { keyEncoding: "utf8", valueEncoding: "utf8" });
    try {
      await this.db.open();
    } catch (error) {
      throw new Error(folderFault(this.folder, error), { cause: error });
    }
  }

  // Mends a damaged folder: LevelDB keeps what it can read of its files,
  // then every game's log is cut back to its first missing or unreadable
  // entry. Resolves to the number of games changed; throws when the folder
  // does not hold a store or another server has it open.
  static async repair(folder) {
    const { ClassicLevel } = require("classic-level");
    let names;
    try {
      names = fs.readdirSync(folder);
    } catch (error) {
      throw new Error(error.code === "ENOENT" ? `there is no data folder ${folder}` : folderFault(folder, error));
    }
    if (!names.some((name) => DATABASE_FILE.test(name))) throw new Error(`${folder} holds no games`);
    // A server that has the folder open holds its lock, which LevelDB
    // takes before reading anything; the repair itself takes none.
    const probe = new ClassicLevel(folder, { createIfMissing: false });
    try {
      await probe.open();
      await probe.close();
    } catch (error) {
      const fault = folderFault(folder, error);
      if (/in use by another server/.test(fault)) throw new Error(fault);
    }
    await ClassicLevel.repair(folder);
    const store = new LevelStore(folder, 36500);
    await store.openFolder();
    try {
      return await store.checkGames();
    } finally {
      await store.db.close();
    }
  }

  async start() {
    await this.openFolder();
    await this.sweep();
    await this.measure();
    this.sweeper = setInterval(() => this.sweep().catch(report("sweeping old games")), SWEEP_EVERY);
    this.measurer = setInterval(() => this.measure().catch(() => {}), MEASURE_EVERY);
    this.sweeper.unref();
    this.measurer.unref();
  }

  // After a failed write, the database is reopened before it is written
  // again (at most once a second), so a disk that has space again is
  // written; while the disk has none, it is left open for reading.
  async ready() {
    if (!this.failed) return;
    if (!this.reopening) {
      if (Date.now() - this.failed < REOPEN_AFTER) throw new Error("the store failed a moment ago");
      this.reopening = (async () => {
        try {
          await this.makeRoom();
          await this.db.close();
          await this.db.open();
          this.failed = 0;
        } catch (error) {
          this.failed = Date.now();
          throw storeError(this.folder, error);
        } finally {
          this.reopening = null;
        }
      })();
    }
    await this.reopening;
  }

  // Throws unless the folder takes a file of ROOM_NEEDED bytes now.
  async makeRoom() {
    const probe = path.join(this.folder, "room-probe");
    try {
      await fs.promises.writeFile(probe, Buffer.alloc(ROOM_NEEDED));
    } finally {
      await fs.promises.rm(probe, { force: true });
    }
  }

  // Resolves once operations are written; rejects if they are not.
  write(operations) {
    return new Promise((resolve, reject) => {
      this.gathered.push({ operations, resolve, reject });
      if (!this.writing) this.writeGathered();
    });
  }

  async writeGathered() {
    this.writing = true;
    while (this.gathered.length > 0) {
      const batch = this.gathered.splice(0);
      const operations = batch.flatMap((write) => write.operations);
      try {
        await this.ready();
        try {
          await this.db.batch(operations);
        } catch (error) {
          this.failed = Date.now();
          throw storeError(this.folder, error);
        }
        for (const { key, value } of operations) this.written += key.length + (value || "").length;
        for (const write of batch) write.resolve();
      } catch (error) {
        for (const write of batch) write.reject(error);
      }
    }
    this.writing = false;
  }

  // Runs a read, a damaged folder's error said as such. A database whose
  // write failed is still read; one closed by a reopening that failed is
  // reopened first.
  async reading(read) {
    if (this.reopening) await this.reopening.catch(() => {});
    if (this.db.status !== "open") await this.ready();
    try {
      return await read();
    } catch (error) {
      throw storeError(this.folder, error);
    }
  }

  load(room) {
    return this.reading(async () => {
      const [setup, touched] = await this.db.getMany([`s!${room}`, `t!${room}`]);
      const pages = new Map();
      for await (const [key, hash] of this.db.iterator({ gte: `p!${room}!`, lt: `p!${room}"` })) {
        pages.set(key.slice(room.length + 3), hash);
      }
      const length = touched === undefined ? 0 : readJson(touched)?.length;
      if (!Number.isSafeInteger(length) || length < 0) {
        throw new Error(`the game ${room} is damaged; ${repairLine(this.folder, true)}`);
      }
      return { setup: setup === undefined ? null : setup, length, pages };
    });
  }

  // The entries from position from up to (not including) to, as JSON.
  // By their keys, not an iterator: an iterator's native memory goes only
  // when the collector finds its wrapper, and pages that catch up make
  // many reads.
  read(room, from, to) {
    const keys = [];
    for (let n = from; n < to; ++n) keys.push(`e!${room}!${position(n)}`);
    return this.reading(async () => (await this.db.getMany(keys)).filter((value) => value !== undefined));
  }

  // Writes the setup of a game that has none, with its host's hash: true,
  // or false when the game has one already. (One process, whose writes to
  // a game come one at a time: nothing writes the setup in between.)
  async create(room, setup, page, hash) {
    if (await this.reading(() => this.db.get(`s!${room}`)) !== undefined) return false;
    await this.write([
      { type: "put", key: `s!${room}`, value: setup },
      { type: "put", key: `p!${room}!${page}`, value: hash },
      { type: "put", key: `t!${room}`, value: JSON.stringify({ touched: Date.now(), length: 0 }) },
    ]);
    return true;
  }

  // Appends the entry at position n, and the page's hash when the game has
  // none for it yet (isNew). "ok" (one process: the caller has checked n).
  async append(room, n, entry, page, hash, isNew) {
    const operations = [
      { type: "put", key: `e!${room}!${position(n)}`, value: entry },
      { type: "put", key: `t!${room}`, value: JSON.stringify({ touched: Date.now(), length: n + 1 }) },
    ];
    if (isNew) operations.push({ type: "put", key: `p!${room}!${page}`, value: hash });
    await this.write(operations);
    return "ok";
  }

  follow() {}
  unfollow() {}

  keepOpen(room, open) {
    if (open) this.open.add(room);
    else this.open.delete(room);
  }

  // The folder's size as the database estimates it, plus what was written
  // since it last did.
  size() {
    return this.measured + this.written;
  }

  async measure() {
    this.measured = await this.db.approximateSize("", "\xff");
    this.written = 0;
  }

  async dropGame(room) {
    await this.db.batch([
      { type: "del", key: `s!${room}` },
      { type: "del", key: `t!${room}` },
    ]);
    await this.db.clear({ gte: `e!${room}!`, lt: `e!${room}"` });
    await this.db.clear({ gte: `p!${room}!`, lt: `p!${room}"` });
  }

  // Drops every game untouched for longer than the store keeps games, but
  // for games open now.
  async sweep() {
    const before = Date.now() - this.keep;
    const old = [];
    for await (const [key, value] of this.db.iterator({ gte: "t!", lt: "t\"" })) {
      // A game whose time is unreadable is left for a repair to judge.
      const touched = readJson(value)?.touched;
      if (Number.isFinite(touched) && touched < before) old.push(key.slice(2));
    }
    for (const room of old) {
      if (!this.open.has(room)) await this.dropGame(room);
    }
  }

  // After a repair: every game's log made whole again, up to its first
  // missing or unreadable entry; a game without a readable setup is
  // dropped. Resolves to the number of games changed.
  async checkGames() {
    const { entryKind, readStoredSetup } = require("../page/shared_log.js");
    const rooms = new Set();
    for await (const key of this.db.keys({ gte: "e!", lt: "t\"" })) rooms.add(key.split("!")[1]);
    let changed = 0;
    for (const room of rooms) {
      const setup = await this.db.get(`s!${room}`);
      let readable = false;
      try {
        readable = setup !== undefined && readStoredSetup(JSON.parse(setup)) !== null;
      } catch (error) {
        // unreadable
      }
      if (!readable) {
        await this.dropGame(room);
        ++changed;
        continue;
      }
      let length = 0;
      let whole = true;
      for await (const [key, value] of this.db.iterator({ gte: `e!${room}!`, lt: `e!${room}"` })) {
        let entry = null;
        try {
          entry = JSON.parse(value);
        } catch (error) {
          // unreadable
        }
        if (!whole || key !== `e!${room}!${position(length)}` || entryKind(entry) === null ||
            (entry.n !== undefined && entry.n !== length)) {
          whole = false;
          await this.db.del(key);
          continue;
        }
        ++length;
      }
      const touched = await this.db.get(`t!${room}`);
      let recorded = null;
      try {
        recorded = JSON.parse(touched);
      } catch (error) {
        // unreadable
      }
      if (!whole || !recorded || recorded.length !== length) {
        await this.db.put(`t!${room}`, JSON.stringify({ touched: Date.now(), length }));
        ++changed;
      }
    }
    return changed;
  }

  async close() {
    clearInterval(this.sweeper);
    clearInterval(this.measurer);
    if (this.db) await this.db.close();
  }
}

// ---- The shared store, for a game ROOM under the prefix: "setup:ROOM" (a
// string), "log:ROOM" (a list), "pages:ROOM" (a hash), each expiring once
// untouched for longer than the store keeps games; new entries and setups
// are published on "room:ROOM".
const APPEND = `
local known = redis.call("HGET", KEYS[2], ARGV[3])
if known and known ~= ARGV[4] then return -2 end
if redis.call("EXISTS", KEYS[3]) == 0 then return -3 end
if redis.call("LLEN", KEYS[1]) ~= tonumber(ARGV[1]) then return -1 end
redis.call("RPUSH", KEYS[1], ARGV[2])
if not known then redis.call("HSET", KEYS[2], ARGV[3], ARGV[4]) end
for i = 1, 3 do redis.call("PEXPIRE", KEYS[i], ARGV[5]) end
redis.call("PUBLISH", ARGV[6], ARGV[1] .. " " .. ARGV[2])
return 1`;
const CREATE = `
if redis.call("EXISTS", KEYS[1]) == 1 then return 0 end
redis.call("SET", KEYS[1], ARGV[1], "PX", ARGV[4])
redis.call("HSET", KEYS[2], ARGV[2], ARGV[3])
redis.call("PEXPIRE", KEYS[2], ARGV[4])
redis.call("PUBLISH", ARGV[5], "setup")
return 1`;

class RedisStore {
  // connect(): a new client of the server, not yet connected; where: the
  // server's address, as the host gave it.
  constructor(connect, keepDays, prefix, where) {
    this.redis = connect();
    this.listener = connect();
    this.keep = keepDays * DAY;
    this.prefix = prefix;
    this.where = where;
    this.followed = new Map();  // room -> what hears its news
    this.started = false;
    this.away = false;
    this.subscribed = true;     // every followed game's channel listened to
    this.lastError = null;
    this.onBack = () => {};
    this.redis.defineCommand("appendAt", { numberOfKeys: 3, lua: APPEND });
    this.redis.defineCommand("createGame", { numberOfKeys: 2, lua: CREATE });
    // One line when the server goes away, one when it is back; the
    // clients retry meanwhile, and every read and write fails at once.
    for (const client of [this.redis, this.listener]) {
      client.on("error", (error) => {
        this.lastError = error;
        this.wentAway(error.message);
      });
      client.on("close", () => this.wentAway("its connection closed"));
    }
    this.redis.on("ready", () => this.back());
    this.listener.on("ready", () => {
      this.subscribed = false;
      const channels = [...this.followed.keys()].map((room) => this.channel(room));
      (channels.length > 0 ? this.listener.subscribe(...channels) : Promise.resolve()).then(() => {
        this.subscribed = true;
        this.back();
      }, () => {});
    });
    this.listener.on("message", (channel, message) => {
      const room = channel.slice(this.prefix.length + 5);
      if (!this.followed.has(room)) return;
      this.relayed(room, message).then((news) => {
        const hear = this.followed.get(room);
        if (news !== null && hear) hear(news);
      }, () => {});
    });
  }

  wentAway(why) {
    if (!this.started || this.away) return;
    this.away = true;
    console.error(`serve.js: Redis at ${this.where} is away (${why}); no answer is taken until it is back`);
  }

  // Once both clients are connected again and listen to every game
  // followed: what was published meanwhile is read from the logs.
  back() {
    if (!this.away || !this.subscribed || this.redis.status !== "ready" || this.listener.status !== "ready") {
      return;
    }
    this.away = false;
    console.error(`serve.js: Redis at ${this.where} is back`);
    this.onBack();
  }

  async start() {
    try {
      await this.redis.connect();
      await this.listener.connect();
    } catch (error) {
      // The client's own words ("Connection is closed") hide the cause.
      throw new Error((this.lastError || error).message);
    }
    this.started = true;
  }

  keys(room) {
    return [`${this.prefix}log:${room}`, `${this.prefix}pages:${room}`, `${this.prefix}setup:${room}`];
  }

  channel(room) {
    return `${this.prefix}room:${room}`;
  }

  // Throws at once while the server is away: the outage has its line in
  // the log already (reported tells the caller so).
  command(run) {
    if (this.away) {
      const error = new Error(`Redis at ${this.where} is away`);
      error.reported = true;
      return Promise.reject(error);
    }
    return run();
  }

  // The replies of a transaction, or the first error among them.
  async transaction(multi) {
    const replies = await this.command(() => multi.exec());
    if (replies === null) throw new Error("a Redis transaction was aborted");
    for (const [error] of replies) if (error) throw error;
    return replies.map(([, reply]) => reply);
  }

  async load(room) {
    const [log, pages, setup] = this.keys(room);
    const [stored, length, hashes] = await this.transaction(this.redis.multi().get(setup).llen(log).hgetall(pages));
    return { setup: stored, length, pages: new Map(Object.entries(hashes || {})) };
  }

  read(room, from, to) {
    return this.command(() => this.redis.lrange(this.keys(room)[0], from, to - 1));
  }

  // true, or false when another process made the game first.
  async create(room, setup, page, hash) {
    const [, pages, setupKey] = this.keys(room);
    return (await this.command(() => this.redis.createGame(setupKey, pages, setup, page, hash, this.keep,
                                                           this.channel(room)))) === 1;
  }

  // "ok"; "late" when position n is taken; "identity" when the page's
  // secret is another's; "gone" when the game has expired.
  async append(room, n, entry, page, hash) {
    const [log, pages, setup] = this.keys(room);
    const result = await this.command(() => this.redis.appendAt(log, pages, setup, n, entry, page, hash,
                                                                this.keep, this.channel(room)));
    return { 1: "ok", [-1]: "late", [-2]: "identity", [-3]: "gone" }[result];
  }

  // What another process published, as news for the game: "setup", or
  // "N ENTRY" when the log holds ENTRY at position N. Anyone who may
  // publish on the server could send anything: an entry is passed on only
  // once read back from the log itself, and anything else is dropped.
  async relayed(room, message) {
    if (message === "setup") return message;
    const found = /^(0|[1-9][0-9]{0,8}) /.exec(message);
    if (!found) return null;
    const stored = await this.command(() => this.redis.lindex(this.keys(room)[0], Number(found[1])));
    return stored === message.slice(found[0].length) ? message : null;
  }

  // hear(news): "setup", or "N ENTRY" for an entry at position N. Entries
  // stored between the game's load and the subscription are not published
  // to this process: once subscribed, the log's last entry is passed on
  // too, which makes the game read any it lacks.
  follow(room, hear) {
    this.followed.set(room, hear);
    if (this.listener.status !== "ready") return;
    const log = this.keys(room)[0];
    this.listener.subscribe(this.channel(room))
      .then(() => this.transaction(this.redis.multi().llen(log).lindex(log, -1)))
      .then(([length, last]) => {
        if (length > 0 && this.followed.get(room) === hear) hear(`${length - 1} ${last}`);
      })
      .catch(() => {});
  }

  unfollow(room) {
    this.followed.delete(room);
    if (this.listener.status === "ready") this.listener.unsubscribe(this.channel(room)).catch(() => {});
  }

  keepOpen() {}

  // Redis bounds its own memory (maxmemory).
  size() {
    return 0;
  }

  async close() {
    this.started = false;
    this.redis.disconnect();
    this.listener.disconnect();
  }
}

// A store from the server's options: the embedded one in --data, or Redis.
function openStore(options, prefix = "rerizev:") {
  if (!options.redis) return new LevelStore(options.data, options["keep-days"]);
  const IORedis = require("ioredis");
  const connect = () => new IORedis(options.redis, {
    lazyConnect: true,
    // Nothing waits for a server that is away: a write fails at once, and
    // the page keeps its answer to send again.
    enableOfflineQueue: false,
    maxRetriesPerRequest: 0,
    autoResubscribe: false,
    retryStrategy: (times) => Math.min(times * 200, 2000),
  });
  return new RedisStore(connect, options["keep-days"], prefix, options.redis);
}

module.exports = { LevelStore, RedisStore, openStore, folderFault };
