// The glue to a shared game: "Pelaa yhdessä" shares a new game (the one on
// the screen if nothing has been answered yet), and a link with a room
// after '#' joins one. The shared game's module (shared_game.js, beside
// the page) comes with its first use, so that the page alone stays light;
// it plays through the view below, which offers it the page's terminal,
// its checks of a record and the header's places for what it has to say.

import { term, say } from "./layout.js";
import { texts } from "./texts.js";
import { isSeed, isComputers, isStrength, isLanguage, newSeed } from "./record.js";
import { current, startGame, endReplay } from "./runner.js";
import { editLine } from "./typing.js";
import { chosenComputers, chosenStrength, chosenLanguage } from "./choices.js";

const shareButton = document.getElementById("share");
const sharedBar = document.getElementById("shared");

const sharedView = {
  say,
  // The page's text of that name, in the page's language now.
  text: (name, ...values) => (typeof texts[name] === "function" ? texts[name](...values) : texts[name]),
  isSeed,
  isComputers,
  isStrength,
  isLanguage,
  // A game played again from the record goes on where one that ended here
  // left the keyboard on "new game": typing goes back to the terminal.
  startGame: (record, shared) => {
    const game = startGame(record, false, shared);
    if (document.activeElement === document.getElementById("new-game")) term.focus();
    return game;
  },
  endReplay,
  editLine,
  echo: (game, text) => {
    if (game.replay) game.replayed += text;
    else term.write(text);
  },
  showConnection: (text) => {
    document.getElementById("connection").textContent = text;
  },
  showTurn: (text) => {
    document.getElementById("turn").textContent = text;
  },
  showLink: (address) => {
    document.getElementById("share-link").value = address;
    sharedBar.hidden = false;
    shareButton.hidden = true;
  },
  // The people registered: this page's named, the others to take.
  showSeats: (people, host) => {
    const own = people.filter((person) => person.mine).map((person) => person.name);
    document.getElementById("own-players").textContent = own.length ? texts.ownPlayers(own.join(", ")) : "";
    const choice = document.getElementById("seat-choice");
    const others = host ? [] : people.filter((person) => !person.mine);
    const chosen = choice.value;
    choice.replaceChildren(...others.map((person) => {
      const option = document.createElement("option");
      option.value = String(person.number);
      option.textContent = person.free ? person.name : texts.seatElsewhere(person.name);
      option.translate = false;  // a name, whatever language it seems to be in
      return option;
    }));
    if (others.some((person) => String(person.number) === chosen)) choice.value = chosen;
    document.getElementById("seats").hidden = others.length === 0;
  },
};

// Imported as it stands beside the page, never bundled into it.
const SHARED_MODULE = "./shared_game.js";
let sharedModule = null;
// Joins the room given, or shares a new game with the setup given.
export function openShared(room, setup) {
  sharedModule = sharedModule || import(SHARED_MODULE);
  sharedModule.then((module) => {
    leaveShared();
    module.open(sharedView, room, setup);
  }).catch((error) => {
    console.error(error);
    say(texts.noShared);
  });
}

export function leaveShared() {
  if (current && current.shared) current.shared.leave();
  if (location.hash) history.replaceState(null, "", location.pathname + location.search);
  sharedBar.hidden = true;
  shareButton.hidden = false;
  document.getElementById("turn").textContent = "";
}

export function setUpSharing() {
  shareButton.addEventListener("click", () => {
    // The game on the screen goes on shared if nothing has been answered
    // yet, with the computer traders, their strength and the language chosen now.
    const fresh = current && !current.over && current.record.answers.length === 0;
    const setup = { seed: fresh ? current.record.seed : newSeed(), computers: chosenComputers(),
                    strength: chosenStrength(), language: chosenLanguage() };
    term.focus();
    // A page from a static host (or from disk) has no server to share
    // through: the game's server answers GET shared, nothing else does.
    // An address given with ?server= names one.
    (new URLSearchParams(location.search).get("server") ? Promise.resolve(true)
      : fetch("shared", { cache: "no-store" }).then((response) => response.status === 204, () => false))
      .then((served) => (served ? openShared(null, setup) : say(texts.noServer)));
  });
  document.getElementById("take-seat").addEventListener("click", () => {
    const choice = document.getElementById("seat-choice");
    if (current && current.shared && choice.value) current.shared.take(Number(choice.value));
    term.focus();
  });
  document.getElementById("share-link").addEventListener("focus", (event) => event.target.select());
  // A link to another room opened in this tab.
  window.addEventListener("hashchange", () => location.reload());
}

// The room named by the page's address, or null.
export function linkedRoom() {
  return /^#[0-9a-f]{32}$/.test(location.hash) ? location.hash.slice(1) : null;
}
