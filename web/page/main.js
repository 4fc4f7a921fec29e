// The page around the game, bundled into page.js, a classic script, so
// that the site also plays from file://. It gives the game a terminal that
// edits answer lines the way a real terminal does (with a keypad under it
// on touch screens), runs one WebAssembly game per game played, and keeps
// the game in localStorage so that a reloaded page replays it and goes on.
// A game shared with other devices is played through shared_game.js,
// loaded only then. The game's rules, texts and screens all live in the
// WebAssembly: the page passes bytes and keys and never looks inside them.
// Each of its concerns is a module of its own: the terminal's layout, the
// typing, the keypad, the saved record, the game runner, the header's
// choices (computer traders, their strength and pace, the language), the
// shared game's glue and the page's texts in each language; this one
// wires them together and opens the page.

// Modules are strict by themselves; the directive keeps the bundle, a
// classic script, as strict as they are.
"use strict";

import { openTerminal, focusTerminal, say, terminalBox } from "./layout.js";
import { texts } from "./texts.js";
import { loadRecord, dropRecord, tabId, watchOtherTabs } from "./record.js";
import { current, startGame, startNewGame, resumeFailed } from "./runner.js";
import { typed, setUpTyping } from "./typing.js";
import { setUpKeypad } from "./keypad.js";
import { setUpChoices } from "./choices.js";
import { openShared, leaveShared, setUpSharing, linkedRoom } from "./shared.js";

const header = document.querySelector("header");
const menuButton = document.getElementById("menu");
const confirmBar = document.getElementById("confirm");

watchOtherTabs(() => current);
setUpChoices(() => current);
setUpKeypad(typed);

// On a touch screen the header is one row: whose turn it is, and a button
// that opens the rest. A tap on the terminal closes it again.
function showMenu(shown) {
  header.classList.toggle("open", shown);
  menuButton.setAttribute("aria-expanded", String(shown));
}
menuButton.addEventListener("click", () => showMenu(!header.classList.contains("open")));

// "Uusi peli": at once after a game has ended, after a confirmation while
// one is unfinished.

function showConfirm(shown) {
  confirmBar.hidden = !shown;
  if (shown) document.getElementById("confirm-no").focus();
  else focusTerminal();
}

document.getElementById("new-game").addEventListener("click", () => {
  if (current && !current.over) {
    showConfirm(true);
  } else {
    startNewGame();
    showMenu(false);
    focusTerminal();
  }
});
document.getElementById("confirm-yes").addEventListener("click", () => {
  showConfirm(false);
  showMenu(false);
  if (current && current.shared) {
    leaveShared();
  } else {
    dropRecord();
  }
  startNewGame();
});
document.getElementById("confirm-no").addEventListener("click", () => showConfirm(false));

// Opening the page: the saved game going on, or a new game, started at
// once, while the terminal's script is still on its way; a shared game's
// room is joined once the terminal is open.
const room = linkedRoom();
if (!room) {
  const saved = loadRecord();
  if (saved.record) {
    saved.record.tab = tabId;
    startGame(saved.record, true);
  } else if (saved.damaged) {
    resumeFailed();
  } else {
    startNewGame();
  }
}

// The terminal component's script loads beside this one, in either order:
// the terminal opens once both have run.
let opened = false;
function openWhenReady() {
  if (opened || typeof Terminal === "undefined") return;
  opened = true;
  openTerminal();
  terminalBox.addEventListener("pointerup", () => showMenu(false));
  setUpTyping(() => current);
  setUpSharing();
  if (room) openShared(room, null);
}
for (const script of document.querySelectorAll("script[async]")) script.addEventListener("load", openWhenReady);
window.addEventListener("load", () => {
  openWhenReady();
  if (!opened) say(texts.noGame);
});
openWhenReady();
