// The shared game's record as both its readers know it: the record server
// (web/serve.js), which refuses any update that is not an append, and the
// shared page (web/shared_game.js), which plays it. One file, so that the
// two never disagree on what an entry looks like.
//
// The record is a replicated document with two parts:
// - the map "game": the game's setup (format, seed, computers, host, and
//   any later setting), written once when the game is made and never
//   changed;
// - the array "log": every answer { a, p, n } (the line, null for a key
//   that ended a pause; the page that gave it; the position the page gave
//   it at) and every seat claim { s, p } (the registration number and the
//   page that took it), in the order they were given. Entries are only
//   ever appended.
//
// Whether an entry counts is decided from the log up to it, by the pages.
"use strict";

const FORMAT = 2;
const GAME = "game";
const LOG = "log";

// The longest line an answer may hold: far more than any question of the
// game reads, and small enough that a record stays small.
const MAX_LINE = 256;
// A page's name: 32 hexadecimal digits (128 random bits).
const PAGE = /^[0-9a-f]{32}$/;
// The setup: at most this many settings, each a short name and a number or
// a short string.
const MAX_SETTINGS = 16;
const SETTING_NAME = /^[a-z]{1,16}$/;
const MAX_SETTING_TEXT = 64;

const isObject = (value) =>
  value !== null && typeof value === "object" && !Array.isArray(value) &&
  Object.getPrototypeOf(value) === Object.prototype;

const hasKeys = (value, keys) => {
  const own = Object.keys(value);
  return own.length === keys.length && keys.every((key) => own.includes(key));
};

// "answer", "claim", or null for anything else.
function entryKind(entry) {
  if (!isObject(entry) || typeof entry.p !== "string" || !PAGE.test(entry.p)) return null;
  if (hasKeys(entry, ["a", "p", "n"]) &&
      (entry.a === null || (typeof entry.a === "string" && entry.a.length <= MAX_LINE)) &&
      Number.isSafeInteger(entry.n) && entry.n >= 0) {
    return "answer";
  }
  if (hasKeys(entry, ["s", "p"]) && Number.isSafeInteger(entry.s) && entry.s >= 1 && entry.s <= 99) {
    return "claim";
  }
  return null;
}

// Whether settings (name -> value) can be a game's setup as written once:
// the format among them, each value a number or a short string.
function isSetupShape(settings) {
  const names = Object.keys(settings);
  return names.length <= MAX_SETTINGS && settings.format === FORMAT &&
    names.every((name) => {
      const value = settings[name];
      return SETTING_NAME.test(name) &&
        ((typeof value === "number" && Number.isFinite(value)) ||
         (typeof value === "string" && value.length <= MAX_SETTING_TEXT));
    });
}

module.exports = { FORMAT, GAME, LOG, MAX_LINE, PAGE, entryKind, isSetupShape };
