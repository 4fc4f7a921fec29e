#!/usr/bin/env node
// The web page in a real, headless Chromium, served from 127.0.0.1 and
// opened from disk: the title's letters, typing
// with echo and Enter, a name with ä and ö, the screen cleared at every turn,
// a pause ended by one key without Enter, a reload that continues the game
// exactly where it was, "Uusi peli" with its confirmation, a damaged saved
// game, a second tab taking the game over (also when it hears of it late),
// keys that edit nothing, lines typed ahead of a pause, and the end of a
// game. Then the page on a phone (phone_cases.js). Saves screenshots of the
// title screen and of the phone page beside the site.
//
// Usage: node tests/web/browser_test.js build-web/site [chromium]
"use strict";

const assert = require("node:assert/strict");
const path = require("node:path");
const {
  TIMEOUT, serve, launch, terminalText, visible, waitForText, waitFor, type, answer,
  paste, notice, savedGame, savedAnswers, rowOf, moneyOf,
} = require("./page_driver");
const { phoneCases } = require("./phone_cases");

const site = path.resolve(process.argv[2] || "build-web/site");
const chromium = process.argv[3] || "/usr/bin/chromium";

async function main() {
  const server = await serve(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const { browser, close } = await launch(chromium, ["--window-size=1100,800"]);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1100, height: 800 });
    const errors = [];
    page.on("pageerror", (error) => errors.push(String(error)));

    // The title screen, its letters right, the terminal focused and large enough.
    await page.goto(address);
    assert.equal(await page.title(), "Vaskelan Rerizev");
    let text = await waitForText(page, "Anna pelaajan 1 nimi:");
    assert.ok(text.includes("Tervetuloa pelaamaan Vaskelan Rerizev -peliä. Pelissä on tarkoitus kerätä"));
    assert.ok(text.includes("Näpyteltyäsi luvun, paina enteriä vahvistaaksesi valintasi."));
    const size = await page.evaluate(() => [window.rerizevTerminal.cols, window.rerizevTerminal.rows]);
    assert.ok(size[0] >= 80 && size[1] >= 25, `terminal of ${size}`);
    assert.ok(await page.evaluate(() => window.rerizevTerminal.options.screenReaderMode));
    await page.screenshot({ path: path.join(site, "..", "browser-test.png") });

    // The keypad on demand: the switch shows it under the terminal, which
    // still fits the window; a click on a key leaves the focus where it was.
    const keypadShown = () => page.evaluate(() => {
      const term = window.rerizevTerminal;
      const root = document.documentElement;
      return [document.getElementById("keypad").hidden === false,
              document.getElementById("keypad-switch").getAttribute("aria-pressed") === "true",
              term.cols >= 80 && term.rows >= 25 && root.scrollWidth <= window.innerWidth &&
              root.scrollHeight <= window.innerHeight];
    });
    assert.deepEqual(await keypadShown(), [false, false, true]);
    await page.click("#keypad-switch");
    assert.deepEqual(await keypadShown(), [true, true, true]);
    await page.evaluate(() => window.rerizevTerminal.focus());
    await page.click("#keypad button:nth-child(14)");  // Poista, on an empty line
    assert.ok(await page.evaluate(() => document.activeElement === window.rerizevTerminal.textarea));
    await page.click("#keypad-switch");
    assert.deepEqual(await keypadShown(), [false, false, true]);
    await page.evaluate(() => window.rerizevTerminal.focus());

    // The folder plays straight from disk as well; in a small window the
    // font shrinks so that 80 x 25 still fits without scrolling sideways.
    const fromDisk = await browser.newPage();
    await fromDisk.setViewport({ width: 600, height: 450 });
    await fromDisk.goto(`file://${path.join(site, "index.html")}`);
    await waitForText(fromDisk, "Pelissä on tarkoitus kerätä");
    const small = await fromDisk.evaluate(() => [window.rerizevTerminal.cols,
      window.rerizevTerminal.rows, document.documentElement.scrollWidth]);
    assert.ok(small[0] >= 80 && small[1] >= 25 && small[2] <= 600, `small window: ${small}`);
    await fromDisk.close();
    await page.bringToFront();

    // Typing: echo and Backspace; the name keeps its ä and ö.
    await type(page, "Väinöx");
    await page.keyboard.press("Backspace");
    const lastLine = async () => (await terminalText(page)).split("\n").pop().trimEnd();
    assert.equal(await waitFor(lastLine, "Anna pelaajan 1 nimi: Väinö"), "Anna pelaajan 1 nimi: Väinö");
    await page.keyboard.press("Enter");
    // A reload before the first clearing shows the title and the typed name.
    text = await waitForText(page, "Anna pelaajan 2 nimi: ");
    await page.reload();
    assert.equal(visible(await waitForText(page, "Anna pelaajan 2 nimi: ")), visible(text));
    // A pasted block gives one answer per line.
    await paste(page, "\ne\ne\n");
    text = await waitForText(page, "lopettaaksesi pelin.");
    assert.ok(text.startsWith("Pelikierros 1 alkaa."), `not cleared:\n${text}`);
    assert.ok(text.includes("1. Väinö"));

    // A turn on a cleared screen; buying ends it and the next round opens.
    await page.keyboard.press("Enter");
    text = await waitForText(page, "Tee valintasi, Väinö: ");
    assert.ok(!text.includes("Pelikierros 1 alkaa."), `not cleared:\n${text}`);
    // Lines typed ahead of a pause end it and are dropped with it.
    await paste(page, "7\nq\n8\n");
    text = await waitForText(page, "Press any key to continue . . . \n\nValitse seuraavista:");
    await new Promise((resolve) => setTimeout(resolve, 100));
    text = await terminalText(page);
    assert.ok(!text.includes("VIRHE"), text);
    assert.ok(text.endsWith("Tee valintasi, Väinö: "), text);
    assert.deepEqual(JSON.parse(await savedGame(page)).answers.slice(-2), ["7", null]);
    // A line begun before a pause is dropped with it: the next answer is
    // only what is typed after the pause.
    const answersBeforePause = (await savedAnswers(page)).length;
    await paste(page, "7\nab");
    assert.equal(await waitFor(async () => (await savedAnswers(page)).length, answersBeforePause + 2),
                 answersBeforePause + 2);
    await answer(page, "2");
    await waitFor(async () => (await savedAnswers(page)).length, answersBeforePause + 3);
    assert.deepEqual((await savedAnswers(page)).slice(-5), ["7", null, "7", null, "2"]);
    await waitForText(page, "Valintasi: ");
    await answer(page, "1");
    await waitForText(page, "haluat ostaa");
    await answer(page, "3");
    text = await waitForText(page, "Pelikierros 2 alkaa.");
    assert.ok(text.startsWith("Pelikierros 2 alkaa."), `not cleared:\n${text}`);

    // The newspaper on a cleared screen; its pause ends on one key, no Enter.
    await page.keyboard.press("Enter");
    await waitForText(page, "Tee valintasi, Väinö: ");
    await answer(page, "1");
    text = await waitForText(page, "Press any key to continue . . .");
    assert.ok(text.startsWith("\n                     VASKELALEHDEN ERIKOISNUMERO!!!") ||
              text.startsWith("                     VASKELALEHDEN ERIKOISNUMERO!!!") ||
              text.split("\n")[1].includes("VASKELALEHDEN ERIKOISNUMERO!!!"), `not cleared:\n${text}`);
    await page.keyboard.type("x");
    text = await waitForText(page, "Pelikierros 3 alkaa.");
    assert.ok(text.startsWith("Pelikierros 3 alkaa."));

    // A reload shows the same screen and the game goes on from it.
    const beforeReload = text;
    const money = moneyOf(beforeReload, "1. Väinö");
    const answersBefore = JSON.parse(await savedGame(page)).answers.length;
    await page.reload();
    text = await waitForText(page, "lopettaaksesi pelin.");
    assert.equal(visible(text), visible(beforeReload));
    assert.equal(JSON.parse(await savedGame(page)).answers.length, answersBefore);
    await page.keyboard.press("Enter");
    text = await waitForText(page, "Tee valintasi, Väinö: ");
    assert.ok(text.includes(`Rahat:          ${money} e`), `not ${money} e:\n${text}`);
    await answer(page, "7");
    text = await waitForText(page, "Press any key to continue . . .");
    // Reloaded at a pause, with an answer typed since the screen was cleared.
    await page.reload();
    assert.equal(visible(await waitForText(page, "Press any key to continue . . .")), visible(text));
    await page.keyboard.type("q");
    await waitForText(page, "Press any key to continue . . . \n\nValitse seuraavista:");
    await answer(page, "1");
    await waitForText(page, "Press any key to continue . . .");
    await page.keyboard.type("z");
    text = await waitForText(page, "Pelikierros 4 alkaa.");

    // A second tab takes the game over; the first one says so and stops.
    const second = await browser.newPage();
    await second.goto(address);
    assert.equal(visible(await waitForText(second, "lopettaaksesi pelin.")), visible(text));
    const deadline = Date.now() + TIMEOUT;
    while (!(await notice(page)).includes("toisessa välilehdessä") && Date.now() < deadline) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    assert.ok((await notice(page)).includes("toisessa välilehdessä"), await notice(page));
    await page.close();

    // "Uusi peli" while a game is unfinished asks first; declining keeps it.
    await second.click("#new-game");
    assert.equal(await second.$eval("#confirm", (element) => element.hidden), false);
    assert.ok((await second.$eval("#confirm", (element) => element.textContent))
      .includes("Aloitetaanko uusi peli? Keskeneräinen peli katoaa."));
    await second.click("#confirm-no");
    assert.equal(await terminalText(second), text);
    await second.click("#new-game");
    await second.click("#confirm-yes");
    text = await waitForText(second, "Anna pelaajan 1 nimi:");
    assert.ok(text.startsWith("             Vaskelan Rerizev      v.1.0"));
    assert.deepEqual(JSON.parse(await savedGame(second)).answers, []);

    // A damaged saved game: one line on the page, and a new game.
    await second.evaluate(() => localStorage.setItem("rerizev.savedGame", "{\"format\": 1, \"seed\": "));
    await second.reload();
    text = await waitForText(second, "Anna pelaajan 1 nimi:");
    assert.ok(text.startsWith("             Vaskelan Rerizev      v.1.0"));
    assert.equal(await notice(second), "Tallennettua peliä ei voitu jatkaa, joten alkoi uusi peli.");
    // Answers the game cannot take: more than it takes before it ends, a
    // line where it waits for a key, a key where it asks for a line.
    for (const answers of [["", null, "ylimääräinen"], ["", "x"], [null]]) {
      await second.evaluate((record) => localStorage.setItem("rerizev.savedGame", record),
                            JSON.stringify({ format: 1, seed: 7, answers: answers, tab: "x" }));
      await second.reload();
      await waitForText(second, "Anna pelaajan 1 nimi:");
      assert.equal(await notice(second), "Tallennettua peliä ei voitu jatkaa, joten alkoi uusi peli.",
                   JSON.stringify(answers));
      assert.deepEqual(JSON.parse(await savedGame(second)).answers, []);
    }

    // A saved game of 500 rounds is back at once, on the 501st opening.
    const rounds = [];
    for (let round = 0; round < 500; ++round) rounds.push("", "1", null);
    const longGame = { format: 1, seed: 12345, tab: "x", answers:
      ["Väinö", "", "e", "k", "1", "1000000", "0", "10", "10", "1000", ...rounds] };
    await second.evaluate((record) => localStorage.setItem("rerizev.savedGame", record),
                          JSON.stringify(longGame));
    const reloaded = Date.now();
    await second.reload();
    text = await waitForText(second, "Pelikierros 501 alkaa.");
    const seconds = (Date.now() - reloaded) / 1000;
    console.log(`500 rounds replayed in ${seconds.toFixed(2)} s`);
    assert.ok(seconds < 1.0, `500 rounds took ${seconds} s`);
    assert.ok(text.startsWith("Pelikierros 501 alkaa."));
    assert.equal(await notice(second), "");
    await second.click("#new-game");
    await second.click("#confirm-yes");
    await waitForText(second, "Anna pelaajan 1 nimi:");

    // The end of a game: L at the prompt, the last screen kept, the saved
    // game dropped, and "Uusi peli" starting at once.
    await answer(second, "Äijä");
    // Arrows, Home, Delete, function keys and Escape edit nothing.
    await type(second, "Ai");
    for (const key of ["ArrowLeft", "ArrowUp", "Home", "Delete", "F2", "Escape"]) {
      await second.keyboard.press(key);
    }
    await answer(second, "no");
    await answer(second, "");
    await paste(second, "e\ne\n");
    await waitForText(second, "lopettaaksesi pelin.");
    await answer(second, "L");
    const deadlineOver = Date.now() + TIMEOUT;
    while ((await notice(second)) !== "Peli päättyi." && Date.now() < deadlineOver) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    assert.equal(await notice(second), "Peli päättyi.");
    text = await terminalText(second);
    assert.ok(text.includes("1. Äijä"));
    rowOf(text, "2. Aino");
    assert.equal(await savedGame(second), null);
    await second.click("#new-game");
    text = await waitForText(second, "Anna pelaajan 1 nimi:");
    assert.ok(text.startsWith("             Vaskelan Rerizev      v.1.0"));
    assert.equal(await second.$eval("#confirm", (element) => element.hidden), true);

    // A tab that hears late that another tab has taken the game over
    // still writes nothing over it: the owner is checked at every write.
    const late = await browser.newPage();
    await late.evaluateOnNewDocument(() => {
      window.addEventListener("storage", (event) => event.stopImmediatePropagation(), true);
    });
    late.on("pageerror", (error) => errors.push(String(error)));
    await late.goto(address);
    await waitForText(late, "Anna pelaajan 1 nimi:");
    await answer(late, "Aino");
    await waitForText(late, "Anna pelaajan 2 nimi:");
    const taker = await browser.newPage();
    await taker.goto(address);
    await waitForText(taker, "Anna pelaajan 2 nimi:");
    const taken = await savedGame(taker);
    await late.bringToFront();
    await answer(late, "Eino");
    const otherTab = "Peli jatkuu toisessa välilehdessä, eikä tämä välilehti enää tallenna sitä.";
    assert.equal(await waitFor(() => notice(late), otherTab), otherTab);
    assert.equal(await savedGame(taker), taken);
    await taker.bringToFront();
    await answer(taker, "Eino");
    await waitForText(taker, "Anna pelaajan 3 nimi:");
    assert.deepEqual(await savedAnswers(taker), ["Aino", "Eino"]);

    assert.deepEqual(errors, []);
    console.log("desktop cases passed");

    await phoneCases(browser, address, site);
    console.log("browser test passed");
  } finally {
    await close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
