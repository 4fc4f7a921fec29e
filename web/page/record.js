// The saved game, kept in localStorage so that a reloaded page replays it
// and goes on: { format, seed, computers, strength, language, answers, tab }
// as JSON text, where computers is the number of computer traders (a record
// without it has none), strength how well they play ("easy", "normal" or
// "hard" for all, or a comma-separated list of one for each, "easy,hard";
// a record without it has "normal"), language the game's ("fi", or the
// code of a language the catalogues add, such as "en"; a record without it
// is Finnish), answers holds every line the game has taken from the page,
// and null for every key that ended a pause, and tab names the tab that owns
// the game. The computer traders' answers are the game's own output and
// are never recorded: they answer again as they did, since they draw
// nothing at random. Only one tab owns the saved game at a time.

import { say } from "./layout.js";
import { texts, LANGUAGES } from "./texts.js";

const STORAGE_KEY = "rerizev.savedGame";
export const RECORD_FORMAT = 1;
const MOST_COMPUTERS = 8;

export const tabId = Date.now().toString(36) + Math.random().toString(36).slice(2);

export function storage() {
  try {
    return window.localStorage;
  } catch (error) {
    return null;  // storage refused: the game is played unsaved
  }
}

// The seed of a new game: the clock's seconds, in 32 bits.
export const newSeed = () => Math.floor(Date.now() / 1000) % 0x100000000;

// The checks of a recorded seed, number of computer traders, strength and
// language, for the page's own record and the shared one alike.
export const isSeed = (seed) => Number.isInteger(seed) && seed >= 0 && seed <= 0xFFFFFFFF;
export const isComputers = (count) => Number.isInteger(count) && count >= 0 && count <= MOST_COMPUTERS;
// A strength is one for every computer trader, or a comma-separated list of
// one for each (of as many as computers, when that is given).
export const isStrength = (strength, computers) => {
  const list = typeof strength === "string" ? strength.split(",") : [];
  return list.length > 0 && list.length <= MOST_COMPUTERS &&
    list.every((one) => ["easy", "normal", "hard"].includes(one)) &&
    (list.length === 1 || list.length === (computers ?? list.length));
};
export const isLanguage = (language) => LANGUAGES.includes(language);

function isRecord(value) {
  return value !== null && typeof value === "object" && value.format === RECORD_FORMAT &&
    isSeed(value.seed) &&
    (value.computers === undefined || isComputers(value.computers)) &&
    (value.strength === undefined || isStrength(value.strength, value.computers || 0)) &&
    (value.language === undefined || isLanguage(value.language)) &&
    Array.isArray(value.answers) && value.answers.every((answer) =>
      answer === null || (typeof answer === "string" && !/[\r\n]/.test(answer)));
}

// { record } for a game to continue, {} for none, { damaged: true } for a
// stored text the page cannot have written.
export function loadRecord() {
  const store = storage();
  const text = store && store.getItem(STORAGE_KEY);
  if (!text) return {};
  try {
    const value = JSON.parse(text);
    if (isRecord(value)) return { record: { ...value, computers: value.computers || 0 } };
  } catch (error) {
    // falls through: not JSON
  }
  return { damaged: true };
}

// The tab that wrote the saved game, or null when there is none.
function ownerOfSavedGame(store) {
  try {
    const value = JSON.parse(store.getItem(STORAGE_KEY));
    return value && typeof value.tab === "string" ? value.tab : null;
  } catch (error) {
    return null;
  }
}

// Another tab has opened the game (or ended it): this tab's game stops
// where it is and is no longer written.
function loseGame(game) {
  game.owner = false;
  game.frozen = true;
  say(texts.otherTab);
}

// Writes the game unless another tab has taken it over meanwhile. Storage
// that refuses the write (full, say) leaves no older record behind to be
// continued by mistake: the game goes on unsaved, and the page says so.
export function saveRecord(game, opening) {
  const store = storage();
  if (!store || !game.owner) return;
  if (!opening && ownerOfSavedGame(store) !== tabId) {
    loseGame(game);
    return;
  }
  try {
    store.setItem(STORAGE_KEY, JSON.stringify(game.record));
  } catch (error) {
    game.owner = false;
    dropRecord();
    say(texts.unsaved);
  }
}

export function dropRecord() {
  const store = storage();
  if (store) store.removeItem(STORAGE_KEY);
}

// Another tab writing or removing the saved game takes it from this tab's
// game, the one currentGame() gives.
export function watchOtherTabs(currentGame) {
  window.addEventListener("storage", (event) => {
    if (event.key !== STORAGE_KEY && event.key !== null) return;
    const current = currentGame();
    if (!current || current.over || !current.owner) return;
    const store = storage();
    if (!store || ownerOfSavedGame(store) !== tabId) loseGame(current);
  });
}
