// The page of a site built with one more catalogue (the test language qaa
// of tests/languages/qaa.po, dropped into po/ of a copy of the sources by
// tests/languages/new_language_test.py) speaks that language without a
// line of the page's code written for it: a browser whose first language
// it is sees its labels in the first frame (the texts it leaves
// untranslated in Finnish), the language list offers it under its own
// name, the game plays in it with its answer letters on the keypad and
// whose turn it is in its words, a saved game in it goes on after a
// reload, and the switch to another language and back says what it says
// in each.
//
// Usage: node new_language_test.js SITE [CHROMIUM]
"use strict";

const assert = require("node:assert/strict");
const path = require("node:path");
const {
  serve, launch, waitForText, waitFor, paste, notice, savedGame, visible, watchedPage, firstFrame,
} = require("./page_driver");

const site = path.resolve(process.argv[2]);
const chromium = process.argv[3] || "/usr/bin/chromium";

const NAME = (number) => `NAME OF PLAYER ${number} (QAA): `;
const LABELS = ["qaa", "NEW GAME (QAA)", "SKILL (QAA)", "KEYPAD (QAA) ✓", "Tietokonepelaajia"];

async function main() {
  const server = await serve(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const { browser, close } = await launch(chromium);
  const errors = [];
  try {
    // The first frame, before page.js (held back) has run.
    assert.deepEqual(await firstFrame(browser, errors, address, ["qaa-XX", "fi"], null, LABELS), LABELS);

    // The whole page: the game in the language, its letters, its words.
    const { context, page } = await watchedPage(browser, errors);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(Navigator.prototype, "languages", { get: () => ["qaa"] });
    });
    await page.goto(address);
    let text = await waitForText(page, NAME(1));
    assert.ok(text.includes("Tervetuloa pelaamaan Vaskelan Rerizev -peliä."), text);
    const languages = () => page.evaluate(() => {
      const list = document.getElementById("language");
      return [list.value, Array.from(list.options, (option) => `${option.value} ${option.lang} ${option.text}`)];
    });
    assert.deepEqual(await languages(), ["qaa", ["fi fi suomi", "en en English", "qaa qaa Testish"]]);
    await paste(page, "Aino\n\n");
    await waitForText(page, "OWN ITEMS (QAA)? (J/N): ");
    const letters = () => page.$$eval("#keypad button", (buttons) => buttons.slice(10, 13).map((button) => button.textContent).join(""));
    assert.equal(await waitFor(letters, "JNX"), "JNX");
    await paste(page, "J\nLamp\n1\n40\n8\n1\nVase\n1\n40\n8\n2\nDrum\n1\n40\n8\n5\n\nN\n\n2\n");
    text = await waitForText(page, "3: Drum, 8 EUR (5 MANY)");
    assert.ok(visible(text).includes("TO BUY (QAA):\n1: Lamp, 8 EUR (1 ONE)\n2: Vase, 8 EUR (2 TWO)\n"), text);
    const turn = () => page.evaluate(() => document.getElementById("now-playing").textContent);
    assert.equal(await waitFor(turn, "TURN (QAA): Aino"), "TURN (QAA): Aino");
    assert.equal(JSON.parse(await savedGame(page)).language, "qaa");

    // The switch: the page's texts at once, the game keeps its language.
    await page.select("#language", "en");
    assert.equal(await notice(page), "The game in progress keeps its own language.");
    assert.equal(await page.$eval("#new-game", (button) => button.textContent), "New game");
    assert.equal(await turn(), "Aino's turn");
    await page.select("#language", "qaa");
    assert.equal(await page.$eval("#new-game", (button) => button.textContent), "NEW GAME (QAA)");
    assert.equal(await notice(page), "");

    // A reload replays the saved game in its language and goes on.
    await page.reload();
    text = await waitForText(page, "3: Drum, 8 EUR (5 MANY)");
    assert.ok(visible(text).includes("TO BUY (QAA):\n1: Lamp"), text);
    assert.deepEqual(await languages(), ["qaa", ["fi fi suomi", "en en English", "qaa qaa Testish"]]);
    await context.close();
    assert.deepEqual(errors, []);
    console.log("new language test passed: qaa's labels in the first frame, its game, its list entry");
  } finally {
    await close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
