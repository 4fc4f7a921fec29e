// The page's texts in a catalogue's language (web/page/texts.js): a
// translation's placeholders filled in its own order, a value it leaves
// unwritten (%1$.0s) and a percent sign (%%), the Finnish for a text the
// catalogue lacks, and the languages the page has.
//
// Usage: node --test tests/web/texts_test.mjs
import assert from "node:assert/strict";
import test from "node:test";

const written = [];
globalThis.self = {
  rerizevLabels: {
    catalogues: {
      xx: {
        name: "Testish",
        texts: {
          "Vuorossa: %1$s": "%1$s, 100%% YOUR TURN",
          "Pelaat: %1$s": "%1$.0sYOU PLAY",
          "Peli päättyi.": "OVER",
        },
      },
    },
    write: (code) => written.push(code),
  },
};
const { LANGUAGES, texts: finnish, useLanguage } = await import("../../web/page/texts.js");

test("the page's texts follow the language chosen", async () => {
  assert.deepEqual(LANGUAGES, ["fi", "xx"]);
  assert.equal(finnish.turnOf("Aino"), "Vuorossa: Aino");
  useLanguage("xx");
  const { texts } = await import("../../web/page/texts.js");
  const cases = [
    [texts.turnOf("Aino"), "Aino, 100% YOUR TURN"],
    [texts.ownPlayers("Aino, Eino"), "YOU PLAY"],
    [texts.over, "OVER"],
    [texts.seatMoved("Aino"), "Aino pelaa nyt toisella laitteella."],
  ];
  for (const [shown, expected] of cases) assert.equal(shown, expected);
  assert.deepEqual(written, ["xx"]);
  useLanguage("fi");
  assert.equal((await import("../../web/page/texts.js")).texts.over, "Peli päättyi.");
});
