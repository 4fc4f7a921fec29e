// A shared game's log and the messages that carry it, as both ends know
// them: the server (web/serve.js and web/server/), which keeps one ordered
// log per game and is its authority, and the shared page
// (web/page/shared_game.js), which plays it. One file, so that the two
// never disagree on what a message or an entry looks like.
//
// A game is its setup, written once when the game is made, and its log:
// - an answer { a, p, n }: the line (null for a key that ended a pause),
//   the page that gave it, and its position in the log;
// - a claim { s, p }: the registration number of a person and the page
//   that takes it.
// The server fills in p from the connection that sent the entry and gives
// each entry its place; whether an entry counts is decided by the pages,
// from the log up to it.
//
// Messages are JSON objects in WebSocket text frames, each with a type t.
// A page sends:
//   { t: "hello", room, page, key, from[, setup] }  first, and once: the
//       game, the page's id and its secret (the server keeps only a hash),
//       and the position from which the page lacks the log; the setup
//       { seed, computers, strength?, language? } makes the game, this page
//       its host, if it does not exist yet;
//   { t: "answer", n, a }  an answer at position n, taken only while n is
//       the log's end;
//   { t: "take", s, n }    this page takes person s, at position n as an
//       answer is.
// The server sends:
//   { t: "game", setup, length }  once, after the hello: the setup (with
//       its format and host), or null while the game has none yet;
//   { t: "log", from, entries }   entries from position from on, in order;
//       an entry of this page's is its acknowledgement: it is stored;
//   { t: "refused", n, why }      an answer or claim not taken: "late" (the
//       log has moved on past n) or "full" (the log takes no more).
// and closes a connection with one of CLOSE's codes.
"use strict";

const FORMAT = 2;

// The longest line an answer may hold: far more than any question of the
// game reads, and small enough that a log stays small.
const MAX_LINE = 256;
// The most entries a log takes: a real game of 1,000 rounds of four people,
// each on a page of their own, makes 10,351.
const MAX_ENTRIES = 16384;
// The largest message a page sends: a hello with a setup, or an answer of
// MAX_LINE characters each written as a six-byte escape.
const MAX_MESSAGE = 2048;
// A page's id (128 random bits) and its secret (256 random bits).
const PAGE = /^[0-9a-f]{32}$/;
const KEY = /^[0-9a-f]{64}$/;
const ROOM = PAGE;
const SEATS = 99;
const STRENGTH = /^(easy|normal|hard)(,(easy|normal|hard)){0,8}$/;
const LANGUAGE = /^[a-z]{2,3}$/;

// The server's close codes (4000-4999 are the application's own).
const CLOSE = {
  protocol: { code: 4400, reason: "message not allowed" },
  identity: { code: 4401, reason: "page key does not match" },
  slow: { code: 4408, reason: "not reading" },
  busy: { code: 4429, reason: "too many new games or messages" },
  store: { code: 4503, reason: "the store cannot write now" },
  storeFull: { code: 4507, reason: "the store is full" },
};

const isObject = (value) =>
  value !== null && typeof value === "object" && !Array.isArray(value) &&
  Object.getPrototypeOf(value) === Object.prototype;

// Whether value has exactly the keys required, and at most those optional.
function keysAre(value, required, optional = []) {
  const own = Object.keys(value);
  return required.every((key) => own.includes(key)) &&
    own.every((key) => required.includes(key) || optional.includes(key));
}

const isPosition = (n) => Number.isSafeInteger(n) && n >= 0 && n <= MAX_ENTRIES;
const isLine = (line) => line === null || (typeof line === "string" && line.length <= MAX_LINE);
const isSeat = (s) => Number.isSafeInteger(s) && s >= 1 && s <= SEATS;

// A setup as a page proposes it, or null.
function readSetup(setup) {
  if (!isObject(setup) || !keysAre(setup, ["seed", "computers"], ["strength", "language"])) return null;
  const { seed, computers, strength, language } = setup;
  if (!Number.isSafeInteger(seed) || seed < 0 || seed > 0xffffffff) return null;
  if (!Number.isSafeInteger(computers) || computers < 0 || computers > 9) return null;
  // One strength for every computer trader, or one for each.
  if (strength !== undefined && (typeof strength !== "string" || !STRENGTH.test(strength) ||
                                 ![1, computers].includes(strength.split(",").length))) return null;
  if (language !== undefined && (typeof language !== "string" || !LANGUAGE.test(language))) return null;
  const read = { seed, computers };
  if (strength !== undefined) read.strength = strength;
  if (language !== undefined) read.language = language;
  return read;
}

// A page's message as the server reads it: the parsed message, or null for
// anything that is not one of the messages above, whole and exactly.
function readMessage(text) {
  if (typeof text !== "string" || text.length > MAX_MESSAGE) return null;
  let message;
  try {
    message = JSON.parse(text);
  } catch (error) {
    return null;
  }
  if (!isObject(message)) return null;
  switch (message.t) {
    case "hello": {
      if (!keysAre(message, ["t", "room", "page", "key", "from"], ["setup"])) return null;
      const { room, page, key, from } = message;
      if (typeof room !== "string" || !ROOM.test(room) || typeof page !== "string" || !PAGE.test(page) ||
          typeof key !== "string" || !KEY.test(key) || !isPosition(from)) return null;
      if (message.setup === undefined) return { t: "hello", room, page, key, from, setup: null };
      const setup = readSetup(message.setup);
      return setup && { t: "hello", room, page, key, from, setup };
    }
    case "answer":
      return keysAre(message, ["t", "n", "a"]) && isPosition(message.n) && isLine(message.a)
        ? { t: "answer", n: message.n, a: message.a } : null;
    case "take":
      return keysAre(message, ["t", "s", "n"]) && isSeat(message.s) && isPosition(message.n)
        ? { t: "take", s: message.s, n: message.n } : null;
    default:
      return null;
  }
}

// "answer", "claim", or null for anything else: what a page accepts as an
// entry of the log, and the server as an entry relayed from another process.
function entryKind(entry) {
  if (!isObject(entry) || typeof entry.p !== "string" || !PAGE.test(entry.p)) return null;
  if (keysAre(entry, ["a", "p", "n"]) && isLine(entry.a) && isPosition(entry.n)) return "answer";
  if (keysAre(entry, ["s", "p"]) && isSeat(entry.s)) return "claim";
  return null;
}

// A stored setup (the page's proposal with its format and host), or null.
function readStoredSetup(stored) {
  if (!isObject(stored) || stored.format !== FORMAT || typeof stored.host !== "string" ||
      !PAGE.test(stored.host)) return null;
  const { format, host, ...proposed } = stored;
  const setup = readSetup(proposed);
  return setup && { format, host, ...setup };
}

module.exports = {
  FORMAT, MAX_LINE, MAX_ENTRIES, MAX_MESSAGE, PAGE, KEY, ROOM, CLOSE,
  readMessage, readSetup, readStoredSetup, entryKind,
};
