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

const DAY = 24 * 60 * 60 * 1000;
const SWEEP_EVERY = 60 * 60 * 1000;
const MEASURE_EVERY = 60 * 1000;
const REOPEN_AFTER = 1000;

const report = (what) => (error) => console.error(`serve.js: ${what}: ${error.message}`);
const position = (n) => n.toString(16).padStart(12, "0");

// Why a data folder cannot be opened, in words for its host.
function folderFault(folder, error) {
  const cause = error.cause || error;
  if (cause.code === "LEVEL_LOCKED" || /lock/i.test(cause.message || "")) {
    return `the data folder ${folder} is in use by another server`;
  }
  if (cause.code === "LEVEL_CORRUPTION" || /corrupt/i.test(cause.message || "")) {
    return `the data folder ${folder} is damaged (${cause.message}); ` +
           `node web/serve.js --repair --data ${folder} recovers what can be recovered`;
  }
  if (cause.code === "EACCES" || cause.code === "EPERM" || cause.code === "EROFS" ||
      /permission|read-only/i.test(cause.message || "")) {
    return `cannot write the data folder ${folder}: ${cause.message}`;
  }
  return `cannot open the data folder ${folder}: ${cause.message}`;
}

// ---- The embedded store. Keys, for a game ROOM:
//   "s!ROOM"          its setup (JSON)
//   "e!ROOM!POSITION" an entry (JSON), POSITION twelve hexadecimal digits
//   "p!ROOM!PAGE"     the hash of a page's secret
//   "t!ROOM"          { touched, length } (JSON)
class LevelStore {
  constructor(folder, keepDays) {
    // Loaded only here: a server on Redis never opens the native module.
    const { ClassicLevel } = require("classic-level");
    this.folder = folder;
    this.db = new ClassicLevel(folder, { keyEncoding: "utf8", valueEncoding: "utf8" });
    this.keep = keepDays * DAY;
    this.open = new Set();   // games open now, never swept
    this.failed = 0;         // when the last write failed, or 0
    this.reopening = null;
    this.measured = 0;       // the folder's size as last measured
    this.written = 0;        // bytes written since
  }

  static async repair(folder) {
    const { ClassicLevel } = require("classic-level");
    await ClassicLevel.repair(folder);
    const store = new LevelStore(folder, 36500);
    await store.db.open();
    const dropped = await store.checkGames();
    await store.db.close();
    return dropped;
  }

  async start() {
    try {
      await this.db.open();
    } catch (error) {
      throw new Error(folderFault(this.folder, error));
    }
    await this.sweep();
    await this.measure();
    this.sweeper = setInterval(() => this.sweep().catch(report("sweeping old games")), SWEEP_EVERY);
    this.measurer = setInterval(() => this.measure().catch(() => {}), MEASURE_EVERY);
    this.sweeper.unref();
    this.measurer.unref();
  }

  // After a failed write, the database is reopened before it is used again
  // (at most once a second), so a disk that has space again is written.
  async ready() {
    if (!this.failed) return;
    if (!this.reopening) {
      if (Date.now() - this.failed < REOPEN_AFTER) throw new Error("the store failed a moment ago");
      this.reopening = (async () => {
        try {
          await this.db.close();
          await this.db.open();
          this.failed = 0;
        } catch (error) {
          this.failed = Date.now();
          throw error;
        } finally {
          this.reopening = null;
        }
      })();
    }
    await this.reopening;
  }

  async write(operations) {
    await this.ready();
    try {
      await this.db.batch(operations);
    } catch (error) {
      this.failed = Date.now();
      throw error;
    }
    for (const operation of operations) this.written += operation.key.length + (operation.value || "").length;
  }

  async load(room) {
    await this.ready();
    const [setup, touched] = await this.db.getMany([`s!${room}`, `t!${room}`]);
    const pages = new Map();
    for await (const [key, hash] of this.db.iterator({ gte: `p!${room}!`, lt: `p!${room}"` })) {
      pages.set(key.slice(room.length + 3), hash);
    }
    return { setup: setup === undefined ? null : setup, length: touched ? JSON.parse(touched).length : 0, pages };
  }

  // The entries from position from up to (not including) to, as JSON.
  async read(room, from, to) {
    await this.ready();
    return this.db.values({ gte: `e!${room}!${position(from)}`, lt: `e!${room}!${position(to)}` }).all();
  }

  // Writes the setup of a game that has none, with its host's hash; true.
  // (One process: the caller knows the game has none.)
  async create(room, setup, page, hash) {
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
      const room = key.slice(2);
      if (!this.open.has(room) && JSON.parse(value).touched < before) old.push(room);
    }
    for (const room of old) await this.dropGame(room);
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
    await this.db.close();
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
  // connect(): a new client of the server, not yet connected.
  constructor(connect, keepDays, prefix, where) {
    this.redis = connect();
    this.listener = connect();
    this.keep = keepDays * DAY;
    this.prefix = prefix;
    this.where = where;
    this.followed = new Map();  // room -> what hears its news
    this.away = false;
    this.onBack = () => {};
    this.redis.defineCommand("appendAt", { numberOfKeys: 3, lua: APPEND });
    this.redis.defineCommand("createGame", { numberOfKeys: 2, lua: CREATE });
    // One line when the server goes away, one when it is back; the
    // clients retry meanwhile, and every write fails at once.
    for (const client of [this.redis, this.listener]) {
      client.on("error", (error) => {
        if (this.away || !this.started) return;
        this.away = true;
        console.error(`serve.js: Redis at ${this.where} is away (${error.message}); ` +
                      "no answer is taken until it is back");
      });
    }
    this.redis.on("ready", () => this.back());
    this.listener.on("ready", () => {
      for (const room of this.followed.keys()) this.listener.subscribe(this.channel(room)).catch(() => {});
      this.back();
    });
    this.listener.on("message", (channel, message) => {
      const hear = this.followed.get(channel.slice(this.prefix.length + 5));
      if (hear) hear(message);
    });
  }

  back() {
    if (!this.away || this.redis.status !== "ready" || this.listener.status !== "ready") return;
    this.away = false;
    console.error(`serve.js: Redis at ${this.where} is back`);
    this.onBack();
  }

  async start() {
    await this.redis.connect();
    await this.listener.connect();
    this.started = true;
  }

  keys(room) {
    return [`${this.prefix}log:${room}`, `${this.prefix}pages:${room}`, `${this.prefix}setup:${room}`];
  }

  channel(room) {
    return `${this.prefix}room:${room}`;
  }

  async load(room) {
    const [log, pages, setup] = this.keys(room);
    const [[, stored], [, length], [, hashes]] = await this.redis.multi()
      .get(setup).llen(log).hgetall(pages).exec();
    return { setup: stored, length, pages: new Map(Object.entries(hashes || {})) };
  }

  async read(room, from, to) {
    return this.redis.lrange(this.keys(room)[0], from, to - 1);
  }

  // true, or false when another process made the game first.
  async create(room, setup, page, hash) {
    const [, pages, setupKey] = this.keys(room);
    return (await this.redis.createGame(setupKey, pages, setup, page, hash, this.keep,
                                        this.channel(room))) === 1;
  }

  // "ok"; "late" when position n is taken; "identity" when the page's
  // secret is another's; "gone" when the game has expired.
  async append(room, n, entry, page, hash) {
    const [log, pages, setup] = this.keys(room);
    const result = await this.redis.appendAt(log, pages, setup, n, entry, page, hash, this.keep,
                                             this.channel(room));
    return { 1: "ok", [-1]: "late", [-2]: "identity", [-3]: "gone" }[result];
  }

  // hear(message): "setup", or "N ENTRY" for an entry at position N.
  follow(room, hear) {
    this.followed.set(room, hear);
    if (this.listener.status === "ready") this.listener.subscribe(this.channel(room)).catch(() => {});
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
