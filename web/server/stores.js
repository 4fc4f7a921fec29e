// Where the record server keeps the shared games: every update a page sends
// is appended to its room's list as soon as the record takes it, so a
// server killed at any moment has every answer it took before the kill,
// and a room is loaded back from its list when a page opens it again.
// - LevelStore: an embedded LevelDB in a data folder, for one process
//   (the default; no other service);
// - RedisStore: a Redis server shared by every process that serves the
//   games (the server keeps its data as Redis is set up to, its
//   append-only file for instance).
// Each store merges a room's list into one update when it loads the room,
// and drops rooms untouched for longer than it is told to keep them.
"use strict";

const Y = require("yjs");

const DAY = 24 * 60 * 60 * 1000;
const SWEEP_EVERY = 60 * 60 * 1000;

// ---- The embedded store. Keys: "u!room!sequence" -> update, and
// "t!room" -> when the room last changed (milliseconds, decimal).
class LevelStore {
  constructor(folder, keepDays) {
    // Loaded only here: a server on Redis never opens the native module.
    const { ClassicLevel } = require("classic-level");
    this.db = new ClassicLevel(folder, { keyEncoding: "utf8", valueEncoding: "view" });
    this.keep = keepDays * DAY;
    this.next = new Map(); // room -> the next sequence number, while loaded
  }

  async open() {
    await this.db.open();
    await this.sweep();
    this.sweeper = setInterval(() => this.sweep().catch(report("sweep")), SWEEP_EVERY);
    this.sweeper.unref();
  }

  static key(room, sequence) {
    return `u!${room}!${sequence.toString(16).padStart(12, "0")}`;
  }

  static range(room) {
    return { gte: `u!${room}!`, lt: `u!${room}"` };
  }

  async load(room) {
    const updates = await this.db.values(LevelStore.range(room)).all();
    if (updates.length > 1) {
      const merged = Y.mergeUpdates(updates);
      const batch = (await this.db.keys(LevelStore.range(room)).all())
        .map((key) => ({ type: "del", key }));
      batch.push({ type: "put", key: LevelStore.key(room, 0), value: merged });
      await this.db.batch(batch);
      this.next.set(room, 1);
      return [merged];
    }
    this.next.set(room, updates.length);
    return updates;
  }

  async append(room, update) {
    const sequence = this.next.get(room) || 0;
    this.next.set(room, sequence + 1);
    await this.db.batch([
      { type: "put", key: LevelStore.key(room, sequence), value: update },
      { type: "put", key: `t!${room}`, value: new TextEncoder().encode(String(Date.now())) },
    ]);
  }

  unloaded(room) {
    this.next.delete(room);
  }

  // Drops every room untouched for longer than the store keeps games, but
  // for rooms open now.
  async sweep() {
    const before = Date.now() - this.keep;
    for await (const [key, value] of this.db.iterator({ gte: "t!", lt: "t\"" })) {
      const room = key.slice(2);
      if (this.next.has(room) || Number(new TextDecoder().decode(value)) >= before) continue;
      await this.db.clear(LevelStore.range(room));
      await this.db.del(key);
    }
  }

  async close() {
    clearInterval(this.sweeper);
    await this.db.close();
  }
}

// ---- The shared store: a list per room, "<prefix>record:room", that
// expires once untouched for longer than the store keeps games.
class RedisStore {
  constructor(client, keepDays, prefix) {
    this.redis = client;
    this.redis.defineCommand("replaceHead", {
      numberOfKeys: 1,
      // A list trimmed to nothing is deleted with its expiry: the merged
      // list keeps the time it had left.
      lua: `if redis.call("LLEN", KEYS[1]) >= tonumber(ARGV[1])
              and redis.call("LINDEX", KEYS[1], 0) == ARGV[2] then
              local left = redis.call("PTTL", KEYS[1])
              redis.call("LTRIM", KEYS[1], ARGV[1], -1)
              redis.call("LPUSH", KEYS[1], ARGV[3])
              if left > 0 then redis.call("PEXPIRE", KEYS[1], left) end
            end`,
    });
    this.keep = keepDays * DAY;
    this.prefix = prefix;
  }

  async open() {
    await this.redis.ping();
  }

  key(room) {
    return `${this.prefix}record:${room}`;
  }

  async load(room) {
    const key = this.key(room);
    const updates = await this.redis.lrangeBuffer(key, 0, -1);
    if (updates.length <= 1) return updates;
    const merged = Y.mergeUpdates(updates);
    // Other processes may append meanwhile, or merge the same list: the
    // merge replaces exactly the updates it was made of, and only while the
    // list still begins with them.
    await this.redis.replaceHead(key, updates.length, updates[0], Buffer.from(merged));
    return [merged];
  }

  async append(room, update) {
    const key = this.key(room);
    await this.redis.multi().rpush(key, Buffer.from(update)).pexpire(key, this.keep).exec();
  }

  unloaded() {}

  async close() {
    await this.redis.quit();
  }
}

const report = (what) => (error) => console.error(`serve.js: ${what}: ${error.message}`);

// The extension that loads each room from the store and appends each update
// a page sent (updates relayed from other processes are stored by the
// process their page sent them to). A room whose write failed (the store
// away for a while) writes its whole record next time, at its next change
// or when the engine stores it, so the store never keeps a record with a
// hole that every later update would wait on.
function storage(store, isFromPage) {
  const behind = new Set();
  const write = async (documentName, update) => {
    try {
      await store.append(documentName, update);
    } catch (error) {
      behind.add(documentName);
      report(`storing ${documentName}`)(error);
    }
  };
  const catchUp = (documentName, document) => {
    behind.delete(documentName);
    return write(documentName, Y.encodeStateAsUpdate(document));
  };
  return {
    async onLoadDocument({ document, documentName }) {
      for (const update of await store.load(documentName)) Y.applyUpdate(document, update);
    },
    async onChange({ document, documentName, update, transactionOrigin }) {
      if (!isFromPage(transactionOrigin)) return;
      if (behind.has(documentName)) await catchUp(documentName, document);
      else await write(documentName, update);
    },
    async onStoreDocument({ document, documentName }) {
      if (behind.has(documentName)) await catchUp(documentName, document);
    },
    async afterUnloadDocument({ documentName }) {
      behind.delete(documentName);
      store.unloaded(documentName);
    },
  };
}

module.exports = { LevelStore, RedisStore, storage };
