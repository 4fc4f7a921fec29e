// The page's own texts, keyed by name: its buttons, notices, confirmation
// and labels, both those the page writes from its code and those index.html
// holds. The game's texts are not here: they live in the WebAssembly, and
// so do the answer letters the keypad shows, which the game gives with
// each question. A language joins as one more table with the same names; a
// text that takes a value is a function of it, so that a language can
// place the value where its grammar wants it.

const FINNISH = {
  lang: "fi",
  // Written by the page as a game goes.
  damaged: "Tallennettua peliä ei voitu jatkaa, joten alkoi uusi peli.",
  otherTab: "Peli jatkuu toisessa välilehdessä, eikä tämä välilehti enää tallenna sitä.",
  unsaved: "Peliä ei voitu tallentaa, joten sitä ei voi jatkaa sivun uudelleenlatauksen jälkeen.",
  failed: "Peli pysähtyi virheeseen. Aloita uusi peli.",
  noGame: "Peliä ei voitu ladata. Lataa sivu uudelleen, niin peli jatkuu.",
  over: "Peli päättyi.",
  noShared: "Yhteistä peliä ei voitu aloittaa tällä sivulla.",
  // Written by the shared game's module.
  sharedUnfit: "Yhteisessä pelissä oli vastaus, joka ei sovi peliin; se ohitettiin.",
  sharedDamaged: "Yhteistä peliä ei voitu avata: sen tiedot ovat vialliset.",
  sharedWaiting: "Haetaan yhteistä peliä palvelimelta...",
  sharedOffline: "Palvelimeen ei saada yhteyttä; vastaukset lähtevät muille, kun yhteys palaa.",
  sharedFull: "Yhteinen peli on täynnä; palvelin ei ota siihen enää vastauksia.",
  sharedBusy: "Palvelin ei ota juuri nyt uusia pelejä; yritetään myöhemmin uudelleen.",
  seatLost: (name) => `${name} ehti toisen laitteen pelaajaksi.`,
  seatMoved: (name) => `${name} pelaa nyt toisella laitteella.`,
  turnOf: (name) => `Vuorossa: ${name}`,
  host: "Pelin aloittaja",
  ownPlayers: (names) => `Pelaat: ${names.join(", ")}`,
  seatElsewhere: (name) => `${name} (toisella laitteella)`,
  // In index.html.
  menu: "Valikko",
  newGame: "Uusi peli",
  computers: "Tietokonepelaajia",
  computersHint: "Seuraavaan uuteen peliin; nykyinen peli jatkuu ennallaan.",
  strength: "Taso",
  strengthHint: "Tietokonepelaajien taso seuraavassa uudessa pelissä.",
  easy: "helppo",
  normal: "tavallinen",
  hard: "vaikea",
  pace: "Tahti",
  paceHint: "Tietokonepelaajien vastausten tahti seuraavassa uudessa pelissä; näppäin kiirehtii vastausta.",
  language: "Kieli",
  languageHint: "Sivun kieli heti, pelin kieli seuraavasta uudesta pelistä alkaen.",
  share: "Pelaa yhdessä",
  keypad: "Näppäimet",
  shareLink: "Linkki muille ",
  seat: "Pelaaja",
  takeSeat: "Pelaa tällä laitteella",
  confirmNewGame: "Aloitetaanko uusi peli? Keskeneräinen peli katoaa.",
  confirmYes: "Aloita uusi peli",
  confirmNo: "Jatka peliä",
  game: "Peli",
  keyDelete: "Poista",
  keyEnter: "Enter",
};

const ENGLISH = {
  lang: "en",
  damaged: "The saved game could not be continued, so a new game has begun.",
  otherTab: "The game goes on in another tab, and this tab no longer saves it.",
  unsaved: "The game could not be saved, so it cannot go on after the page is reloaded.",
  failed: "The game stopped on an error. Start a new game.",
  noGame: "The game could not be loaded. Reload the page to go on with it.",
  over: "The game is over.",
  noShared: "A shared game could not be started on this page.",
  sharedUnfit: "The shared game held an answer that does not fit the game; it was passed over.",
  sharedDamaged: "The shared game could not be opened: its record is damaged.",
  sharedWaiting: "Fetching the shared game from the server...",
  sharedOffline: "The server cannot be reached; answers go to the others once it is back.",
  sharedFull: "The shared game is full; the server takes no more answers for it.",
  sharedBusy: "The server takes no new games just now; it will be tried again later.",
  seatLost: (name) => `${name} was taken on another device first.`,
  seatMoved: (name) => `${name} now plays on another device.`,
  turnOf: (name) => `Now playing: ${name}`,
  host: "The host",
  ownPlayers: (names) => `You play: ${names.join(", ")}`,
  seatElsewhere: (name) => `${name} (on another device)`,
  menu: "Menu",
  newGame: "New game",
  computers: "Computer players",
  computersHint: "For the next new game; the current game goes on as it is.",
  strength: "Level",
  strengthHint: "How well the computer players play in the next new game.",
  easy: "easy",
  normal: "normal",
  hard: "hard",
  pace: "Pace",
  paceHint: "How fast the computer players answer in the next new game; a key hurries an answer.",
  language: "Language",
  languageHint: "The page's language at once, the game's from the next new game on.",
  share: "Play together",
  keypad: "Keys",
  shareLink: "Link for the others ",
  seat: "Player",
  takeSeat: "Play on this device",
  confirmNewGame: "Start a new game? The unfinished game will be lost.",
  confirmYes: "Start a new game",
  confirmNo: "Keep playing",
  game: "Game",
  keyDelete: "Delete",
  keyEnter: "Enter",
};

// The tables by language code.
export const TABLES = { fi: FINNISH, en: ENGLISH };

// The texts the page shows now.
export let texts = FINNISH;

// Where index.html holds each of its texts: the element, the text's name
// and the attribute that holds it (none for the text at the start of the
// element's content).
const STATIC_TEXTS = [
  ["#new-game", "newGame"],
  ["#menu", "menu"],
  ["label[for=computers]", "computers"],
  ["#computers", "computersHint", "title"],
  ["label[for=strength]", "strength"],
  ["#strength", "strengthHint", "title"],
  ["#strength option[value=easy]", "easy"],
  ["#strength option[value=normal]", "normal"],
  ["#strength option[value=hard]", "hard"],
  ["label[for=pace]", "pace"],
  ["#pace", "paceHint", "title"],
  ["label[for=language]", "language"],
  ["#language", "languageHint", "title"],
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

// Shows the page in the language of code (one of TABLES) from now on.
export function useLanguage(document, code) {
  texts = TABLES[code];
  writeStaticTexts(document, texts);
}
