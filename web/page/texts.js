// The page's own texts, keyed by name: its buttons, notices, confirmation
// and labels, both those the page writes from its code and those index.html
// holds. The game's texts are not here: they live in the WebAssembly. A
// language joins as one more table with the same names; a text that takes
// a value is a function of it, so that a language can place the value
// where its grammar wants it.

const FINNISH = {
  lang: "fi",
  // Written by the page as a game goes.
  damaged: "Tallennettua peliä ei voitu jatkaa, joten alkoi uusi peli.",
  otherTab: "Peli jatkuu toisessa välilehdessä, eikä tämä välilehti enää tallenna sitä.",
  unsaved: "Peliä ei voitu tallentaa, joten sitä ei voi jatkaa sivun uudelleenlatauksen jälkeen.",
  failed: "Peli pysähtyi virheeseen. Aloita uusi peli.",
  over: "Peli päättyi.",
  noShared: "Yhteistä peliä ei voitu aloittaa tällä sivulla.",
  ownPlayers: (names) => `Pelaat: ${names.join(", ")}`,
  seatElsewhere: (name) => `${name} (toisella laitteella)`,
  // In index.html.
  newGame: "Uusi peli",
  computers: "Tietokonepelaajia",
  computersHint: "Seuraavaan uuteen peliin; nykyinen peli jatkuu ennallaan.",
  share: "Pelaa yhdessä",
  keypad: "Näppäimet",
  shareLink: "Linkki muille ",
  seat: "Pelaaja",
  takeSeat: "Pelaa tällä laitteella",
  confirmNewGame: "Aloitetaanko uusi peli? Keskeneräinen peli katoaa.",
  confirmYes: "Aloita uusi peli",
  confirmNo: "Jatka peliä",
  game: "Peli",
  keyYes: "K",
  keyNo: "E",
  keyQuit: "L",
  keyDelete: "Poista",
  keyEnter: "Enter",
};

// The texts the page shows now.
export const texts = FINNISH;

// Where index.html holds each of its texts: the element, the text's name
// and the attribute that holds it (none for the text at the start of the
// element's content).
const STATIC_TEXTS = [
  ["#new-game", "newGame"],
  ["label[for=computers]", "computers"],
  ["#computers", "computersHint", "title"],
  ["#share", "share"],
  ["#keypad-switch", "keypad"],
  ["#shared label", "shareLink"],
  ["#seat-choice", "seat", "aria-label"],
  ["#take-seat", "takeSeat"],
  ["#confirm-text", "confirmNewGame"],
  ["#confirm-yes", "confirmYes"],
  ["#confirm-no", "confirmNo"],
  ["#terminal", "game", "aria-label"],
  ["#keypad", "keypad", "aria-label"],
  ["#keypad button:nth-child(11)", "keyYes"],
  ["#keypad button:nth-child(12)", "keyNo"],
  ["#keypad button:nth-child(13)", "keyQuit"],
  ["#keypad button:nth-child(14)", "keyDelete"],
  ["#keypad button:nth-child(15)", "keyEnter"],
];

// Writes a table's texts over those of index.html, and its language as the
// document's, so that a screen reader speaks them right.
export function writeStaticTexts(document, table) {
  document.documentElement.lang = table.lang;
  for (const [selector, name, attribute] of STATIC_TEXTS) {
    const element = document.querySelector(selector);
    if (attribute) element.setAttribute(attribute, table[name]);
    else element.firstChild.data = table[name];
  }
}
