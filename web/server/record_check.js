// The record server's gate: every update a page sends is tried on a copy
// of the room's record before the record takes it, and refused unless it
// only appends. It may write the game's setup once, into an empty record,
// and append well-formed entries at the end of the log; it may not delete,
// change or insert before anything, touch any other part of the document,
// or grow the record beyond its limit. Parts that wait for others the
// record lacks yet (a page's answer sent before the record it follows) are
// held, and tried with the update that completes them. A refused update closes its connection with REFUSED; the record
// and every other page go on untouched.
"use strict";

const Y = require("yjs");
const decoding = require("lib0/decoding");
const { GAME, LOG, entryKind, isSetupShape } = require("../shared_record.js");

// Close codes of the record server (4000-4999 are the application's own).
const REFUSED = { code: 4400, reason: "update refused" };
const TOO_LARGE = { code: 4413, reason: "record full" };
const NOT_ALLOWED = { code: 4405, reason: "message not allowed" };

// Message types of the record protocol, as the provider writes them.
const SYNC = 0;
const AUTH = 2;
const QUERY_AWARENESS = 3;
const CLOSE = 7;
const SYNC_STEP_2 = 1;
const SYNC_UPDATE = 2;

class Refusal extends Error {
  constructor({ code, reason }) {
    super(reason);
    this.code = code;
    this.reason = reason;
  }
}

// What one update does to the log and the setup, read from a copy of the
// record that takes it first; a reason to refuse it, or null.
function tryUpdate(copy, update) {
  const game = copy.getMap(GAME);
  const log = copy.getArray(LOG);
  const emptyBefore = game.size === 0;
  const lengthBefore = log.length;
  let fault = null;
  let inserted = [];
  const onLog = (event) => {
    const delta = event.changes.delta;
    const appended = delta.length === 1 && lengthBefore === 0 && delta[0].insert;
    const retained = delta.length === 2 && delta[0].retain === lengthBefore && delta[1].insert;
    if (appended || retained) inserted = delta[delta.length - 1].insert;
    else fault = "the log changed other than at its end";
  };
  const onGame = (event) => {
    const actions = [...event.changes.keys.values()].map((change) => change.action);
    if (!emptyBefore || actions.some((action) => action !== "add")) {
      fault = "the setup changed";
    }
  };
  const onTransaction = (transaction) => {
    if (transaction.deleteSet.clients.size > 0) fault = "a deletion";
    for (const type of transaction.changed.keys()) {
      if (type !== game && type !== log) fault = "a part that is not the record's";
    }
  };
  log.observe(onLog);
  game.observe(onGame);
  copy.on("afterTransaction", onTransaction);
  try {
    Y.applyUpdate(copy, update);
  } catch (error) {
    fault = "an unreadable update";
  } finally {
    log.unobserve(onLog);
    game.unobserve(onGame);
    copy.off("afterTransaction", onTransaction);
  }
  if (fault) return fault;
  if (!inserted.every((entry) => entryKind(entry) !== null)) return "an entry of no known kind";
  if (emptyBefore && game.size > 0 && !isSetupShape(game.toJSON())) return "a setup of no known shape";
  if (!emptyBefore || game.size > 0 || inserted.length === 0) return null;
  return "entries before the setup";
}

// One room's gate: a copy of its record that follows the record, and the
// record's size.
class Gate {
  constructor(document) {
    this.document = document;
    this.rebuild();
    this.follow = (update) => Y.applyUpdate(this.copy, update);
    document.on("update", this.follow);
  }

  rebuild() {
    this.copy = new Y.Doc({ gc: false });
    const state = Y.encodeStateAsUpdate(this.document);
    Y.applyUpdate(this.copy, state);
    this.size = state.length;
  }

  admit(update, limit) {
    if (this.size + update.length > limit) throw new Refusal(TOO_LARGE);
    const fault = tryUpdate(this.copy, update);
    if (fault) {
      // The copy may hold part of what was refused: it starts again from
      // the record.
      this.rebuild();
      throw new Refusal({ ...REFUSED, reason: `${REFUSED.reason}: ${fault}` });
    }
    this.size += update.length;
  }
}

// The extension: a gate per loaded room. recordLimit: the most bytes of
// updates one room takes.
function recordCheck({ recordLimit }) {
  const gates = new WeakMap();
  return {
    // After the stores' load hooks: the gate starts from the loaded record.
    // It goes with its room's document when that is unloaded.
    async afterLoadDocument({ document }) {
      gates.set(document, new Gate(document));
    },
    async beforeHandleMessage({ document, update: message, connection }) {
      try {
        const decoder = decoding.createDecoder(message);
        decoding.readVarString(decoder);
        const type = decoding.readVarUint(decoder);
        if (type === AUTH || type === QUERY_AWARENESS || type === CLOSE) return;
        if (type !== SYNC) throw new Refusal(NOT_ALLOWED);
        const step = decoding.readVarUint(decoder);
        if (step !== SYNC_STEP_2 && step !== SYNC_UPDATE) return;
        let gate = gates.get(document);
        if (!gate) {
          gate = new Gate(document);
          gates.set(document, gate);
        }
        gate.admit(decoding.readVarUint8Array(decoder), recordLimit);
      } catch (error) {
        const refusal = error instanceof Refusal ? error : new Refusal(REFUSED);
        // The socket itself closes with the code, so that the page learns
        // its update was refused and starts again from the record. The
        // message is never handled: the hook never settles, and the chain
        // waiting on it goes with the connection (an error thrown here
        // would be written to the log for every refusal).
        connection.webSocket.close(refusal.code, refusal.reason);
        return new Promise(() => {});
      }
    },
  };
}

module.exports = { recordCheck, tryUpdate, REFUSED, TOO_LARGE, NOT_ALLOWED };
