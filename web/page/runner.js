// The game runner: one WebAssembly instance per game played, the current
// one fed with the lines typed on the page (or, for a shared game, with
// the shared record's answers) and its output written to the terminal. A
// saved game is replayed unseen, its answers given again, and only the
// screen it has reached is drawn. A game no longer current waits forever
// and is collected with its page. The game comes from rerizev.js in
// Finnish and from rerizev-CODE.js in another language, each added to the
// page the first time a game in its language starts. The game lays its
// screens out for the terminal's columns, asked at every clearing. The
// header names the player whose turn it is, from the questions the game
// reports, so that it stays in sight however tall the screen.

import { terminalBox, say, write, resetTerminal, terminalColumns } from "./layout.js";
import { texts, followLanguage } from "./texts.js";
import { RECORD_FORMAT, tabId, newSeed, saveRecord, dropRecord } from "./record.js";
import { chosenComputers, chosenStrength, chosenPace, chosenLanguage } from "./choices.js";
import { showLetters } from "./keypad.js";

const CLEAR = "\x1b[H\x1b[2J\x1b[3J";
const PLAYER_NAME = 0;  // the topic of the question for a player's name
const encoder = new TextEncoder();
const newGameButton = document.getElementById("new-game");
const nowPlaying = document.getElementById("now-playing");

// The game on the screen, null before the first.
export let current = null;

// The game's file for each language, as a promise of its createRerizev.
// Each file names its game createRerizev among the page's globals; the name
// stays the Finnish game's (for the developer tools and the page's test),
// and another language's game is taken from it as soon as its file has run.
const gameFiles = {};
function gameFile(language) {
  if (!gameFiles[language]) {
    gameFiles[language] = new Promise((resolve, reject) => {
      const script = document.createElement("script");
      // As urgent as the terminal's scripts, which load beside it.
      script.fetchPriority = "high";
      const finnish = language === "fi";
      script.src = finnish ? "rerizev.js" : `rerizev-${language}.js`;
      const before = window.createRerizev;
      script.onload = () => {
        const create = window.createRerizev;
        if (!finnish) window.createRerizev = before;
        if (typeof create === "function" && create !== before) resolve(create);
        else reject(new Error(`${script.src} holds no game`));
      };
      script.onerror = () => {
        delete gameFiles[language];  // tried again at the next game
        reject(new Error(`${script.src} did not load`));
      };
      document.body.append(script);
    });
  }
  return gameFiles[language];
}

// The game's arguments: the seed, the computer traders, their strength
// when the record names one, the pace chosen now (the bytes do not depend
// on it) and the language when it is not Finnish.
function gameArguments(record) {
  const args = [String(record.seed), "--computers", String(record.computers)];
  if (record.strength) args.push("--strength", record.strength);
  args.push("--pace", String(chosenPace()));
  if (record.language && record.language !== "fi") args.push("--language", record.language);
  return args;
}

// A shared game (shared given) is not saved here: its record is shared.
export function startGame(record, replaying, shared) {
  const game = {
    record: record,
    shared: shared || null,
    owner: !shared,
    over: false,
    frozen: false,
    // While a saved game is replayed: the answers still to give, and the
    // output since the last clearing of the screen, drawn when they run out.
    replay: replaying ? record.answers.slice() : null,
    replayed: "",
    decoder: new TextDecoder(),
    lines: [],        // lines typed and not yet taken by the game
    editing: "",      // the line being typed
    afterReturn: false,  // the last character typed was a carriage return
    handing: null,    // the rest of a line being handed over in pieces
    waiter: null,     // the game's wait for a line or a key, when it waits
    lingering: null,  // ends the wait over a computer's answer, while there is one
    names: [],        // the players' names, in the order they registered
    turnOf: -1,       // the number of the player whose turn it is, -1 for none
  };
  current = game;
  resetTerminal();
  showNowPlaying(game);
  const language = record.language || "fi";
  terminalBox.lang = language;
  saveRecord(game, true);
  // The keypad's letters are the game's answer letters, given with each question.
  const question = (topic, kind, minimum, maximum, turnOf, letters) => {
    if (game !== current) return;
    showLetters(letters);
    game.turnOf = turnOf;
    showNowPlaying(game);
    if (shared) shared.asking(game, topic, kind, minimum, maximum, turnOf);
  };
  // The game reports every name it registers, the computer traders' too:
  // the k-th is player k's.
  const answered = (topic, kind, minimum, maximum, turnOf, line) => {
    if (game !== current) return;
    if (topic === PLAYER_NAME) game.names.push(line);
    if (shared) shared.answered(game, topic, kind, minimum, maximum, turnOf, line);
  };
  gameFile(language).then((createRerizev) => createRerizev({
    question,
    answered,
    columns: terminalColumns,
    arguments: gameArguments(record),
    readInput: (capacity) => readInput(game, capacity),
    waitForKey: () => waitForKey(game),
    linger: (why, milliseconds) => linger(game, milliseconds),
    writeOutput: (bytes) => writeOutput(game, bytes),
    gameOver: () => endGame(game, texts.over),
    onAbort: () => endGame(game, texts.failed),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  }), (error) => {
    // The game's file did not load (the network away, say): the saved game
    // stays as it is, for a reload to continue.
    console.error(error);
    if (game !== current) return;
    game.over = true;
    say(texts.noGame);
  }).catch((error) => console.error(error));
  return game;
}

export function startNewGame() {
  say("");
  startGame({ format: RECORD_FORMAT, seed: newSeed(), computers: chosenComputers(),
              strength: chosenStrength(), language: chosenLanguage(), answers: [], tab: tabId },
            false);
}

const forever = new Promise(() => {});

// The player whose turn it is, in the header (written only when it
// changes: a saved game replayed asks thousands of questions at once).
function showNowPlaying(game) {
  const number = game.over ? -1 : game.turnOf;
  const text = number > 0 ? texts.turnOf(game.names[number - 1] || `${number}.`) : "";
  if (nowPlaying.textContent !== text) nowPlaying.textContent = text;
}

// Whose turn it is, and a shared game's players, in the page's language.
followLanguage(() => {
  if (!current) return;
  showNowPlaying(current);
  if (current.shared) current.shared.languageChanged();
});

export function endReplay(game) {
  game.replay = null;
  write(game.replayed + game.decoder.decode());
  game.replayed = "";
}

function remember(game, answer) {
  game.record.answers.push(answer);
  saveRecord(game);
}

// The next answer: the recorded ones first while replaying, then the lines
// typed on the page; null while there is none yet.
function nextLine(game) {
  if (game.replay) {
    if (game.replay.length > 0) {
      const line = game.replay.shift();
      if (line === null) {
        // A key where the game asks for a line: not this game's record.
        resumeFailed();
        return null;
      }
      // Shown as the terminal showed it when it was typed.
      game.replayed += line + "\r\n";
      return line;
    }
    endReplay(game);
  }
  if (game.lines.length === 0 || game.frozen) return null;
  const line = game.lines.shift();
  remember(game, line);
  return line;
}

function readInput(game, capacity) {
  if (game !== current) return forever;
  return new Promise((resolve) => {
    const attempt = () => {
      if (!game.handing) {
        const line = game.shared ? game.shared.next(game, false) : nextLine(game);
        if (line === null || line === undefined) {
          game.waiter = { key: false, wake: attempt };
          return;
        }
        game.handing = encoder.encode(line + "\n");
      }
      const piece = game.handing.subarray(0, capacity);
      game.handing = game.handing.length > capacity ? game.handing.subarray(capacity) : null;
      resolve(piece);
    };
    attempt();
  });
}

// One key ends a pause. Keys typed before it, or a line begun, end it at
// once and are dropped with it, as a real terminal drops typed-ahead keys.
function waitForKey(game) {
  if (game !== current) return forever;
  return new Promise((resolve) => {
    if (game.shared) {
      const attempt = () => {
        if (game.shared.next(game, true) === undefined) game.waiter = { key: false, wake: attempt };
        else resolve(true);
      };
      attempt();
      return;
    }
    if (game.replay) {
      if (game.replay.length > 0) {
        // A line where the game waits for a key: not this game's record.
        if (game.replay.shift() !== null) resumeFailed();
        else resolve(true);
        return;
      }
      endReplay(game);
    }
    const takeKey = () => {
      game.lines = [];
      game.editing = "";
      remember(game, null);
      resolve(true);
    };
    if (!game.frozen && (game.lines.length > 0 || game.editing)) {
      takeKey();
    } else {
      game.waiter = { key: true, wake: takeKey };
    }
  });
}

// The wait over a computer trader's answer, or over the screen its turn
// left: ends after milliseconds, or at once at a key, which is taken for
// nothing else. A replayed game, saved or shared, never waits.
function linger(game, milliseconds) {
  if (game !== current) return forever;
  if (game.replay || game.frozen) return Promise.resolve();
  return new Promise((resolve) => {
    const done = () => {
      clearTimeout(timer);
      game.lingering = null;
      resolve();
    };
    const timer = setTimeout(done, milliseconds);
    game.lingering = done;
  });
}

function writeOutput(game, bytes) {
  if (game !== current) return;
  if (!game.replay) {
    write(bytes);
    return;
  }
  game.replayed += game.decoder.decode(bytes, { stream: true });
  const clearedAt = game.replayed.lastIndexOf(CLEAR);
  if (clearedAt > 0) game.replayed = game.replayed.slice(clearedAt);
}

// The game has ended, by itself or stopped by an error in the WebAssembly.
// During a replay that means the record is not a game this page left
// unfinished (its answers ended the game, or more were saved than it
// took). Otherwise the last screen stays and the saved game is dropped.
function endGame(game, message) {
  if (game !== current) return;
  if (game.replay && !game.shared) {
    resumeFailed();
    return;
  }
  if (game.replay) endReplay(game);
  game.over = true;
  showNowPlaying(game);
  if (game.shared) game.shared.showTurn();
  if (game.owner) dropRecord();
  say(message);
  newGameButton.focus();
}

// The saved game cannot be continued: a new one begins, and the page says so.
export function resumeFailed() {
  dropRecord();
  startNewGame();
  say(texts.damaged);
}
