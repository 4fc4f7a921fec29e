// The texts the page writes from its code (its notices, and the names of
// whose turn it is), keyed by name; the labels index.html holds are in
// labels.js, which writes them before the first paint. The game's texts
// are not here: they live in the WebAssembly, and so do the answer letters
// the keypad shows, which the game gives with each question. A language
// joins as one more table with the same names, here and in labels.js; a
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
  noServer: "Yhteinen peli vaatii pelin palvelimen: käynnistä node web/serve.js ja avaa sen osoite.",
  languageKept: "Käynnissä oleva peli jatkuu omalla kielellään.",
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
};

const ENGLISH = {
  lang: "en",
  damaged: "The saved game could not be resumed, so a new game has started.",
  otherTab: "This game is now open in another tab; this tab no longer saves it.",
  unsaved: "The game could not be saved, so reloading the page will lose it.",
  failed: "The game stopped because of an error. Start a new game.",
  noGame: "The game could not be loaded. Reload the page to carry on.",
  over: "Game over.",
  noShared: "A shared game could not be started on this page.",
  noServer: "Playing together needs the game's server: run node web/serve.js and open its address.",
  languageKept: "The game in progress keeps its own language.",
  sharedUnfit: "The shared game contained an answer that does not fit the game; it was skipped.",
  sharedDamaged: "The shared game could not be opened: its record is damaged.",
  sharedWaiting: "Loading the shared game from the server...",
  sharedOffline: "Cannot reach the server; your answers will be sent to the others once it is back.",
  sharedFull: "The shared game is full; the server will not take any more answers for it.",
  sharedBusy: "The server is not taking new games right now; trying again later.",
  seatLost: (name) => `${name} was taken on another device first.`,
  seatMoved: (name) => `${name} is now playing on another device.`,
  turnOf: (name) => `${name}'s turn`,
  host: "The host",
  ownPlayers: (names) => `You are playing: ${names.join(", ")}`,
  seatElsewhere: (name) => `${name} (on another device)`,
};

// The tables by language code.
export const TABLES = { fi: FINNISH, en: ENGLISH };

// The texts the page shows now.
export let texts = FINNISH;

// Shows the page in the language of code (one of TABLES) from now on.
export function useLanguage(code) {
  texts = TABLES[code];
  self.rerizevLabels.write(code);
}
