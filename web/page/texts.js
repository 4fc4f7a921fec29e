// The texts the page writes from its code (its notices, and the names of
// whose turn it is), keyed by name, in Finnish; the labels index.html holds
// are translated by labels.js before the first paint. Each language's
// catalogue (po/CODE.po) translates both beside the game's texts, and the
// web build hands the translations to labels.js, whose catalogues this
// reads: a language joins as its file alone. A text that takes a value
// holds a placeholder, %1$s, so that a language places the value where its
// grammar wants it; the catalogues' check reads this table line by line,
// one text to a line.
//
// The game's texts are not here: they live in the WebAssembly, and so do
// the answer letters the keypad shows, which the game gives with each
// question.

const FINNISH = {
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
  // The language's own name, in the language list.
  languageName: "suomi",
  // Written by the shared game's module.
  sharedUnfit: "Yhteisessä pelissä oli vastaus, joka ei sovi peliin; se ohitettiin.",
  sharedDamaged: "Yhteistä peliä ei voitu avata: sen tiedot ovat vialliset.",
  sharedWaiting: "Haetaan yhteistä peliä palvelimelta...",
  sharedOffline: "Palvelimeen ei saada yhteyttä; vastaukset lähtevät muille, kun yhteys palaa.",
  sharedFull: "Yhteinen peli on täynnä; palvelin ei ota siihen enää vastauksia.",
  sharedBusy: "Palvelin ei ota juuri nyt uusia pelejä; yritetään myöhemmin uudelleen.",
  seatLost: "%1$s ehti toisen laitteen pelaajaksi.",
  seatMoved: "%1$s pelaa nyt toisella laitteella.",
  turnOf: "Vuorossa: %1$s",
  host: "Pelin aloittaja",
  ownPlayers: "Pelaat: %1$s",
  seatElsewhere: "%1$s (toisella laitteella)",
};

// labels.js, which the page's head runs first: the catalogues, the
// language it found for the visitor, and how the page's labels are written
// in a language. Without it (its file could not be loaded) the page is in
// Finnish only, as index.html is written.
export const labels = self.rerizevLabels || { catalogues: {}, language: "fi", write: () => {} };

// The languages the page has, by code: Finnish and each catalogue's.
export const LANGUAGES = ["fi", ...Object.keys(labels.catalogues)];

// text with its placeholders (%1$s, %2$s, ...; %1$.0s writes nothing, %%
// a percent sign) filled from values.
const format = (text, values) =>
  text.replace(/%(?:(\d)\$(\.0)?s|%)/g, (match, number, silent) =>
    (number ? (silent ? "" : String(values[number - 1])) : "%"));

// The page's texts in the language of code: a text that takes values is a
// function of them; a text the catalogue lacks stays Finnish.
function textsIn(code) {
  const translations = code === "fi" ? {} : labels.catalogues[code].texts;
  const table = {};
  for (const [name, finnish] of Object.entries(FINNISH)) {
    const text = Object.hasOwn(translations, finnish) ? translations[finnish] : finnish;
    table[name] = /%\d\$/.test(finnish) ? (...values) => format(text, values) : format(text, []);
  }
  return table;
}

// The texts the page shows now.
export let texts = textsIn("fi");

const followers = [];
// Calls follow whenever the page's language changes, so that a text the
// page wrote is written again in the new one.
export function followLanguage(follow) {
  followers.push(follow);
}

// Shows the page in the language of code (one of LANGUAGES) from now on.
export function useLanguage(code) {
  texts = textsIn(code);
  labels.write(code);
  for (const follow of followers) follow();
}
