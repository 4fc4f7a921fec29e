// What stands between the network and the shared games: every connection,
// plain HTTP included, counted against its address's limit and the
// server's; and each page's WebSocket, whose messages are read whole and
// checked before anything else, closed at once when it breaks the
// protocol, when it is silent too long or leaves a message unfinished, when
// it sends faster than any page does, or when it does not read what it is
// sent.
"use strict";

const { CLOSE, readMessage } = require("../page/shared_log.js");
const { BACKLOG, BATCH } = require("./rooms.js");

// A page says hello within this time of its upgrade; a message once begun
// is whole within this time; a ping unanswered for this long ends the
// connection; a page that does not read is dropped after this long.
const HELLO_TIME = 10000;
const MESSAGE_TIME = 10000;
const PING_EVERY = 15000;
const STALLED_TIME = 30000;
// Messages a page may send at once, and then a second: a page that comes
// back sends the answers it kept a window at a time.
const BURST = 200;
const PER_SECOND = 50;

// Counts the open connections of each address and of the whole server.
class AddressCount {
  constructor(perAddress, total) {
    this.perAddress = perAddress;
    this.total = total;
    this.count = 0;
    this.open = new Map();
  }

  // Whether address may open one more; if so it is counted until release.
  take(address) {
    const count = this.open.get(address) || 0;
    if (count >= this.perAddress || this.count >= this.total) return false;
    this.open.set(address, count + 1);
    ++this.count;
    return true;
  }

  release(address) {
    const count = this.open.get(address) - 1;
    --this.count;
    if (count > 0) this.open.set(address, count);
    else this.open.delete(address);
  }
}

// One page's WebSocket.
class PageConnection {
  constructor(socket, address, rooms) {
    this.socket = socket;
    this.address = address;
    this.rooms = rooms;
    this.room = null;
    this.page = null;
    this.hash = null;
    this.cursor = 0;        // the next position of the log to send
    this.perMessage = BATCH;  // entries to read for the next message
    this.pumping = false;
    this.writing = 0;
    this.said = false;      // the hello has come
    this.gameSent = undefined;  // the setup last sent
    this.closed = false;
    this.tokens = BURST;
    this.refilled = Date.now();
    this.alive = true;
    this.helloTimer = setTimeout(() => this.close(CLOSE.protocol), HELLO_TIME);
    this.pinger = setInterval(() => this.ping(), PING_EVERY);
    this.messageTimer = null;
    this.dropTimer = null;
    const raw = socket._socket;
    const receiver = socket._receiver;
    this.raw = raw;
    // A message begun must end in time. This listener runs after ws has
    // read the bytes that came (its own listener was added first): while ws
    // holds bytes of a frame not yet whole, or pieces of a message not yet
    // ended, the clock runs; once it holds none, the clock stops. (A pong
    // between the pieces of a message does not stop it.)
    this.onData = () => {
      // Bytes after a close frame, the peer's or the server's: ws reads no
      // more of them, and the peer has a moment to end before it is
      // dropped.
      if (socket.readyState !== socket.OPEN) {
        this.dropSoon();
        return;
      }
      if (receiver._bufferedBytes > 0 || receiver._fragments.length > 0) {
        if (!this.messageTimer) this.messageTimer = setTimeout(() => this.close(CLOSE.slow), MESSAGE_TIME);
      } else {
        this.settled();
      }
    };
    raw.on("data", this.onData);
    socket.on("message", (data, isBinary) => this.receive(data, isBinary));
    socket.on("pong", () => {
      this.alive = true;
    });
    socket.on("close", () => {
      // Nothing left to drop: what the connection held goes now.
      clearTimeout(this.dropTimer);
      this.gone();
    });
    // A broken frame, an oversized message: ws closes the socket itself.
    socket.on("error", () => {});
  }

  settled() {
    clearTimeout(this.messageTimer);
    this.messageTimer = null;
  }

  ping() {
    if (!this.alive) {
      this.socket.terminate();
      return;
    }
    this.alive = false;
    this.socket.ping();
  }

  // At most BURST messages at once, PER_SECOND a second after that.
  mayReceive() {
    const now = Date.now();
    this.tokens = Math.min(BURST, this.tokens + ((now - this.refilled) * PER_SECOND) / 1000);
    this.refilled = now;
    if (this.tokens < 1) return false;
    this.tokens -= 1;
    return true;
  }

  receive(data, isBinary) {
    if (this.closed) return;
    const message = isBinary ? null : readMessage(data.toString());
    if (!message || (message.t === "hello") === this.said) {
      this.close(CLOSE.protocol);
      return;
    }
    if (!this.mayReceive()) {
      this.close(CLOSE.busy);
      return;
    }
    const failed = (error) => this.close(error && error.code >= 4000 ? error : this.storeFault(error));
    if (message.t === "hello") {
      this.said = true;
      clearTimeout(this.helloTimer);
      this.rooms.hello(this, message).catch(failed);
      return;
    }
    if (!this.room) {
      // The hello is still being answered: the page waits for it.
      this.close(CLOSE.protocol);
      return;
    }
    try {
      this.rooms.write(this, message).catch(failed);
    } catch (error) {
      failed(error);
    }
  }

  storeFault(error) {
    this.rooms.storeFailed(error);
    return CLOSE.store;
  }

  joined(room, page, hash, from) {
    this.room = room;
    this.page = page;
    this.hash = hash;
    this.cursor = from;
  }

  send(text) {
    if (this.closed) return;
    // Sent as bytes: a string the socket cannot write at once is copied
    // natively at three times its length, and a page that does not read
    // would hold that copy too.
    this.socket.send(Buffer.from(text), { binary: false });
    if (this.socket.bufferedAmount > this.raw.writableHighWaterMark + 4 * BACKLOG) this.close(CLOSE.slow);
  }

  // The game's setup, once it has one and each time it changes from none;
  // then the log the page lacks.
  sendGame() {
    const room = this.room;
    if (this.closed || !room || this.gameSent === room.setup) return;
    this.gameSent = room.setup;
    if (this.cursor > room.length) this.cursor = 0;
    this.send(`{"t":"game","setup":${room.setup === null ? "null" : room.setup},"length":${room.length}}`);
    this.pump();
  }

  refuse(n, why) {
    this.send(JSON.stringify({ t: "refused", n, why }));
  }

  // Sends what the page lacks, a message at a time, each once the socket
  // has passed on most of what it was given before; a page that reads
  // nothing for long is dropped.
  async pump() {
    const room = this.room;
    if (this.pumping || this.closed || !room || room.setup === null || this.gameSent !== room.setup) return;
    this.pumping = true;
    try {
      while (!this.closed && this.cursor < room.length) {
        if (this.raw.writableNeedDrain) {
          await this.drained();
          continue;
        }
        const from = this.cursor;
        const entries = await room.entriesFrom(from, this.perMessage);
        if (entries.length === 0 || this.cursor !== from) break;
        // At most about BACKLOG bytes of entries a message (one at least),
        // however long the answers; the next read asks for about as many
        // as fit.
        let count = 1;
        let bytes = entries[0].length;
        for (; count < entries.length && bytes < BACKLOG; ++count) bytes += entries[count].length + 1;
        this.perMessage = Math.max(1, Math.min(BATCH, Math.floor((BACKLOG * count) / bytes)));
        this.cursor = from + count;
        this.send(`{"t":"log","from":${from},"entries":[${entries.slice(0, count).join(",")}]}`);
      }
    } catch (error) {
      this.close(this.storeFault(error));
    } finally {
      this.pumping = false;
    }
  }

  drained() {
    return new Promise((resolve) => {
      const raw = this.raw;
      const timer = setTimeout(() => {
        raw.off("drain", done);
        this.close(CLOSE.slow);
        resolve();
      }, STALLED_TIME);
      const done = () => {
        clearTimeout(timer);
        resolve();
      };
      raw.once("drain", done);
    });
  }

  close({ code, reason }) {
    if (this.closed) return;
    this.closed = true;
    this.socket.close(code, reason);
    this.dropSoon();
    this.gone();
  }

  // A peer that does not answer a close, or sends on after one, is not
  // waited for long.
  dropSoon() {
    if (!this.dropTimer) this.dropTimer = setTimeout(() => this.socket.terminate(), 2000).unref();
  }

  gone() {
    this.closed = true;
    clearTimeout(this.helloTimer);
    clearInterval(this.pinger);
    this.settled();
    this.raw.off("data", this.onData);
    if (this.room) this.room.leave(this);
  }
}

module.exports = { AddressCount, PageConnection };
