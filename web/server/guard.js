// What stands between a client's socket and the record engine: at most so
// many sockets from one address; on each socket, binary messages only, all
// for one room whose name is 32 hexadecimal digits; a handful of small
// messages before the engine has answered; no presence (the provider's
// awareness: the pages keep who plays where in the record, and presence is
// state a client could grow without bound, so it is dropped unread); and
// the whole record asked for at most once in a few seconds, never while the
// last one is still on its way to a client that does not read.
// A socket that breaks a rule is closed with a code of its own; nothing a
// client sends reaches the engine as an exception.
"use strict";

const { EventEmitter } = require("node:events");
const decoding = require("lib0/decoding");

const ROOM = /^[0-9a-f]{32}$/;
const CLOSED = { code: 4405, reason: "message not allowed" };
const SLOW = { code: 4408, reason: "not reading" };
// Messages, and bytes, a client may send before the engine first writes to
// it (the engine keeps them until the client is let in: a page sends a few
// small ones).
const EARLY_MESSAGES = 8;
const EARLY_BYTES = 64 * 1024;
// A client may ask for the record again only once what was sent to it has
// mostly left, and a few seconds after it last asked (a page asks when it
// connects and then every ten seconds): each answer may be a whole record.
const BACKLOG = 64 * 1024;
const ASK_INTERVAL = 4000;
const SYNC = 0;
const SYNC_STEP_1 = 0;
const AWARENESS = 1;

// The room a message is for, whether it asks for the whole record and
// whether it is presence, or null for bytes that are not a message of the
// record protocol.
function readHeading(bytes) {
  try {
    const decoder = decoding.createDecoder(bytes);
    const room = decoding.readVarString(decoder);
    const type = decoding.readVarUint(decoder);
    const asks = type === SYNC && decoding.hasContent(decoder) &&
                 decoding.readVarUint(decoder) === SYNC_STEP_1;
    return { room, asks, presence: type === AWARENESS };
  } catch (error) {
    return null;
  }
}

// The socket as the engine sees it: the same calls, but only the messages
// that pass reach it.
class GuardedSocket extends EventEmitter {
  constructor(socket) {
    super();
    this.socket = socket;
    this.room = null;
    this.early = 0;
    this.earlyBytes = 0;
    this.answered = false;
    this.asked = -Infinity;
    socket.on("message", (data, isBinary) => this.receive(data, isBinary));
    socket.on("close", (code, reason) => this.emit("close", code, reason));
    socket.on("pong", () => this.emit("pong"));
    // A broken frame, an oversized message: ws closes the socket itself.
    socket.on("error", () => {});
  }

  receive(data, isBinary) {
    const heading = isBinary ? readHeading(data) : null;
    if (!heading || !ROOM.test(heading.room) || (this.room !== null && heading.room !== this.room)) {
      this.close(CLOSED.code, CLOSED.reason);
      return;
    }
    this.room = heading.room;
    if (!this.answered && (++this.early > EARLY_MESSAGES ||
                           (this.earlyBytes += data.length) > EARLY_BYTES)) {
      this.close(CLOSED.code, CLOSED.reason);
      return;
    }
    if (heading.asks) {
      const now = Date.now();
      if (now - this.asked < ASK_INTERVAL || this.socket.bufferedAmount > BACKLOG) {
        this.close(SLOW.code, SLOW.reason);
        return;
      }
      this.asked = now;
    }
    if (heading.presence) return;
    this.emit("message", new Uint8Array(data));
  }

  get readyState() {
    return this.socket.readyState;
  }

  set binaryType(type) {
    this.socket.binaryType = type;
  }

  send(message, callback) {
    this.answered = true;
    this.socket.send(message, callback);
  }

  ping() {
    this.socket.ping();
  }

  close(code, reason) {
    this.socket.close(code, reason);
  }
}

// Counts the open sockets of each address.
class AddressCount {
  constructor(limit) {
    this.limit = limit;
    this.open = new Map();
  }

  // Whether address may open one more; if so it is counted until release.
  take(address) {
    const count = this.open.get(address) || 0;
    if (count >= this.limit) return false;
    this.open.set(address, count + 1);
    return true;
  }

  release(address) {
    const count = this.open.get(address) - 1;
    if (count > 0) this.open.set(address, count);
    else this.open.delete(address);
  }
}

module.exports = { GuardedSocket, AddressCount, readHeading };
