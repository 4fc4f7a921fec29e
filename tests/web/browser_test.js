#!/usr/bin/env node
// The web page in a real, headless Chromium, served from 127.0.0.1 and
// opened from disk: the title's letters, typing
// with echo and Enter, a name with ä and ö, the screen cleared at every turn,
// a pause ended by one key without Enter, a reload that continues the game
// exactly where it was, "Uusi peli" with its confirmation, a damaged saved
// game, a second tab taking the game over (also when it hears of it late),
// keys that edit nothing, lines typed ahead of a pause, the end of a game,
// and a game with a computer trader, chosen beside "Uusi peli", reloaded
// mid-game; every text index.html holds written by the page's texts module.
// Then the page on a phone held upright and sideways and in a computer's
// window (phone_cases.js). Saves screenshots of the title screen and of the
// phone page beside the site. First of all, the page's modules import one
// another in layers, with no circle.
//
// Usage: node tests/web/browser_test.js build-web/site [chromium]
"use strict";

const assert = require("node:assert/strict");
const path = require("node:path");
const {
  TIMEOUT, serve, launch, pause, terminalText, visible, waitForText, waitFor, type, answer,
  paste, keepWrites, written, settle, notice, savedGame, savedAnswers, rowOf, moneyOf,
  gameArguments, heldTimers, runHeld, watchedPage, firstFrame,
} = require("./page_driver");
const { phoneCases, wideCases } = require("./phone_cases");
const fs = require("node:fs");


const site = path.resolve(process.argv[2] || "build-web/site");
const chromium = process.argv[3] || "/usr/bin/chromium";

// The static imports among the page's modules (web/page/*.js): a module
// that imports itself through others fails, with the circle named.
function checkImportCircles(folder = path.join(__dirname, "..", "..", "web", "page")) {
  const imports = new Map();
  for (const name of fs.readdirSync(folder).filter((file) => file.endsWith(".js"))) {
    const source = fs.readFileSync(path.join(folder, name), "utf8");
    imports.set(name, Array.from(source.matchAll(/^\s*(?:import|export)\b[^;]*?\bfrom\s*"\.\/([\w.]+)"/gm),
                                 (found) => found[1]));
  }
  assert.ok(imports.get("main.js").includes("runner.js"), "the imports were not found");
  const done = new Set();
  const visit = (name, trail) => {
    const at = trail.indexOf(name);
    assert.ok(at < 0, `an import circle: ${[...trail.slice(at), name].join(" -> ")}`);
    if (done.has(name)) return;
    for (const imported of imports.get(name) || []) visit(imported, [...trail, name]);
    done.add(name);
  };
  for (const name of imports.keys()) visit(name, []);
}

async function main() {
  checkImportCircles();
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
    assert.equal(await waitFor(() => page.evaluate(() => window.rerizevTerminal.options.screenReaderMode), true),
                 true);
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
    await staticTextCases(fromDisk);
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
    // line where it waits for a key, a key where it asks for a line; a
    // number of computer traders the game cannot seat.
    const damagedRecords = [{ answers: ["", null, "ylimääräinen"] }, { answers: ["", "x"] },
      { answers: [null] }, { answers: [], computers: 9 }, { answers: [], computers: -1 },
      { answers: [], computers: 1.5 }, { answers: [], computers: "1" },
      { answers: [], computers: null }];
    for (const damaged of damagedRecords) {
      await second.evaluate((record) => localStorage.setItem("rerizev.savedGame", record),
                            JSON.stringify({ format: 1, seed: 7, tab: "x", ...damaged }));
      await second.reload();
      await waitForText(second, "Anna pelaajan 1 nimi:");
      assert.equal(await notice(second), "Tallennettua peliä ei voitu jatkaa, joten alkoi uusi peli.",
                   JSON.stringify(damaged));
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

    await computerTraderCases(taker, errors);
    await strengthAndLanguageCases(browser, address, errors);
    await firstPaintCases(browser, address, errors);
    await seatStrengthCases(browser, address, errors);
    await paceCases(browser, address, errors);

    assert.deepEqual(errors, []);
    console.log("desktop cases passed");

    await phoneCases(browser, address, site);
    await wideCases(browser, address);
    console.log("browser test passed");
  } finally {
    await close();
    server.close();
  }
}

// labels.js can write every text index.html holds: written in Finnish
// again, index.html's own texts come back unchanged, and a catalogue whose
// every text is its Finnish in guillemets leaves no text of the header or
// the keypad unwritten but the digits, the pace's milliseconds, each
// language's own name and the game's answer letters.
async function staticTextCases(page) {
  const writtenTexts = (marked) => page.evaluate((marked) => {
    const { catalogues, write } = window.rerizevLabels;
    if (marked) {
      const texts = Object.fromEntries(Object.keys(catalogues.en.texts).map((text) => [text, `«${text}»`]));
      catalogues.marked = { name: "«marked»", texts };
    } else {
      delete catalogues.marked;
      document.querySelector("#language [value=marked]").remove();
    }
    write(marked ? "marked" : "fi");
    const parts = [document.querySelector("header"), document.getElementById("keypad")];
    const shown = [document.documentElement.lang, document.getElementById("terminal").getAttribute("aria-label")];
    for (const part of parts) {
      const walker = document.createTreeWalker(part, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
      for (let node = walker.currentNode; node; node = walker.nextNode()) {
        if (node.nodeType === Node.TEXT_NODE) {
          if (node.data.trim()) shown.push(node.data);
        } else {
          for (const name of ["title", "aria-label"]) {
            if (node.hasAttribute(name)) shown.push(node.getAttribute(name));
          }
        }
      }
    }
    return { shown, html: parts.map((part) => part.outerHTML).join("") };
  }, marked);
  const before = await page.evaluate(() => document.querySelector("header").outerHTML +
    document.getElementById("keypad").outerHTML);
  const marked = await writtenTexts(true);
  const unwritten = marked.shown.filter((text) => !/^(«.+»|marked|\d|\d+ ms)$/.test(text));
  assert.deepEqual(unwritten, ["suomi", "English", "K", "E", "L"]);
  const finnish = await writtenTexts(false);
  assert.equal(finnish.html, before);
  assert.deepEqual(finnish.shown.slice(0, 2), ["fi", "Peli"]);
}

// A game with a computer trader: the list beside "Uusi peli" chooses how
// many for the next new game, and is remembered; the trader registers first
// under its name and plays its own turns, the person answers the rest; the
// saved game holds the number and the person's answers only, so a reload
// continues the same game with the same trader, exactly as it went on
// without the reload. A saved game from before the traders has none.
async function computerTraderCases(page, errors) {
  page.on("pageerror", (error) => errors.push(String(error)));
  // The traders answer without lingering here (paceCases has the pace).
  await page.select("#pace", "0");
  const choiceOnPage = () => page.evaluate(() => [document.activeElement.id,
    document.getElementById("computers").value, localStorage.getItem("rerizev.computers")]);

  // A list named for what it holds. Chosen from with the mouse, it hands
  // the keys back to the terminal; reached with Tab from "Uusi peli", the
  // arrow keys choose and the focus stays with the list.
  const list = await page.accessibility.snapshot({ root: await page.$("#computers") });
  assert.deepEqual([list.role, list.name, list.value], ["combobox", "Tietokonepelaajia", "0"]);
  assert.deepEqual(list.children.map((option) => option.name),
                   ["0", "1", "2", "3", "4", "5", "6", "7", "8"]);
  await page.click("#computers");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Enter");
  assert.deepEqual(await choiceOnPage(), ["", "1", "1"]);
  assert.ok(await page.evaluate(() => document.activeElement === window.rerizevTerminal.textarea));
  await page.focus("#new-game");
  await page.keyboard.press("Tab");
  await page.keyboard.press("ArrowDown");
  assert.deepEqual(await choiceOnPage(), ["computers", "2", "2"]);
  await page.keyboard.press("ArrowUp");
  assert.deepEqual(await choiceOnPage(), ["computers", "1", "1"]);
  // The game being played keeps its own number.
  assert.equal(JSON.parse(await savedGame(page)).computers, 0);
  assert.deepEqual(await savedAnswers(page), ["Aino", "Eino"]);

  // The next new game seats the trader first, its name echoed as typed.
  await page.click("#new-game");
  await page.click("#confirm-yes");
  let text = await waitForText(page, "Anna pelaajan 2 nimi: ");
  assert.ok(text.endsWith("Anna pelaajan 1 nimi: Onni Ostaja\nAnna pelaajan 2 nimi: "), text);
  assert.ok(await page.evaluate(() => document.activeElement === window.rerizevTerminal.textarea));
  assert.deepEqual(JSON.parse(await savedGame(page)).computers, 1);
  await page.reload();
  assert.equal(visible(await waitForText(page, "Anna pelaajan 2 nimi: ")), visible(text));
  // The choice outlives the reload.
  assert.deepEqual((await choiceOnPage()).slice(1), ["1", "1"]);

  // Three rounds: the person continues at every round's opening, reads the
  // newspaper in its own turns and ends every pause; the trader answers its
  // own questions. At each answer: the screen, the answers saved so far and
  // how much had been written.
  await keepWrites(page);
  const PAUSE = "Press any key to continue . . .";
  const steps = [];
  const given = ["Aino", "", "e", "e"];
  await paste(page, "Aino\n\ne\ne\n");
  const take = async (answerIt) => {
    const count = (await savedAnswers(page)).length;
    await answerIt();
    await waitFor(async () => (await savedAnswers(page)).length, count + 1);
    await settle(page);
  };
  const playUntil = async (round) => {
    for (;;) {
      await settle(page);
      const screen = await terminalText(page);
      if (screen.includes(`Pelikierros ${round} alkaa.`)) return screen;
      steps.push({ screen, answers: given.length, written: (await written(page)).length });
      const end = screen.trimEnd();
      if (end.endsWith(PAUSE)) {
        given.push(null);
        await take(() => page.keyboard.type("x"));
      } else if (end.endsWith("Tee valintasi, Aino:")) {
        given.push("1");
        await take(() => answer(page, "1"));
      } else if (end.endsWith("lopettaaksesi pelin.")) {
        given.push("");
        await take(() => page.keyboard.press("Enter"));
      } else {
        assert.fail(`not a question of the person's:\n${screen}`);
      }
    }
  };
  await waitForText(page, "lopettaaksesi pelin.");
  text = await playUntil(4);
  rowOf(text, "1. Onni Ostaja");
  rowOf(text, "2. Aino");
  const uninterrupted = await written(page);
  assert.match(uninterrupted, /Tee valintasi, Onni Ostaja: [1-7]\n/);
  const saved = JSON.parse(await savedGame(page));
  assert.equal(saved.computers, 1);
  assert.deepEqual(saved.answers, given);

  // Reloaded at the opening of round 2, the game shows the same screen and
  // goes on exactly as it did: the trader's turns come out the same.
  const from = steps.findIndex((step) => step.screen.includes("Pelikierros 2 alkaa."));
  await page.evaluate((record) => localStorage.setItem("rerizev.savedGame", record),
                      JSON.stringify({ ...saved, answers: given.slice(0, steps[from].answers) }));
  await page.reload();
  assert.equal(visible(await waitForText(page, "Pelikierros 2 alkaa.")), visible(steps[from].screen));
  await keepWrites(page);
  const again = steps.slice(from);
  steps.length = 0;
  given.length = again[0].answers;
  assert.equal(visible(await playUntil(4)), visible(text));
  assert.deepEqual(steps.map((step) => visible(step.screen)), again.map((step) => visible(step.screen)));
  assert.equal(await written(page), uninterrupted.slice(again[0].written));
  assert.deepEqual(JSON.parse(await savedGame(page)).answers, saved.answers);
  assert.equal(await notice(page), "");

  // A game saved before there were computer traders has none, whatever the
  // list says for the next one.
  await page.evaluate((record) => localStorage.setItem("rerizev.savedGame", record),
                      JSON.stringify({ format: 1, seed: 7, answers: ["Väinö", "", "e", "e"], tab: "x" }));
  await page.reload();
  text = await waitForText(page, "lopettaaksesi pelin.");
  rowOf(text, "1. Väinö");
  assert.ok(!text.includes("Onni Ostaja"), text);
  assert.equal(JSON.parse(await savedGame(page)).computers, 0);
  assert.equal(await page.$eval("#computers", (element) => element.value), "1");
  // A remembered choice that is none of the list's is taken as none.
  await page.evaluate(() => localStorage.setItem("rerizev.computers", "9"));
  await page.reload();
  await waitForText(page, "lopettaaksesi pelin.");
  assert.equal(await page.$eval("#computers", (element) => element.value), "0");

  // Arguments the game does not understand (the page checks what it
  // passes): one warning on the browser's console, and the game starts
  // without computer traders instead of not at all.
  const warnings = [];
  page.on("console", (message) => {
    if (message.type() === "warn") warnings.push(message.text());
  });
  const cases = [
    [["7", "--computers", "9"], "the number of computer traders must be 0 to 8, not '9'"],
    [["x", "--computers", "1"], "the seed must be a number from 0 to 4294967295, not 'x'"],
  ];
  for (const [args, error] of cases) {
    const shown = await page.evaluate((args) => new Promise((resolve) => {
      const decoder = new TextDecoder();
      let text = "";
      createRerizev({
        arguments: args,
        readInput: () => {
          resolve(text);
          return new Promise(() => {});
        },
        waitForKey: () => new Promise(() => {}),
        writeOutput: (bytes) => { text += decoder.decode(bytes, { stream: true }); },
        gameOver: () => resolve(text),
      });
    }), args);
    assert.ok(shown.endsWith("kaikki pelaajat.\nAnna pelaajan 1 nimi: "), shown);
    assert.equal(await waitFor(() => warnings.length, 1), 1);
    assert.equal(warnings.pop(), `rerizev: ${error} (see --help); no computer traders`);
  }
}

// The game's texts in English, from po/en.po.
const ENGLISH = {
  welcome: "Welcome to Vaskelan Rerizev! The aim of the game is to be the first",
  name: (number) => `Enter the name of player ${number}: `,
  toContinue: "Press Enter to continue, or type Q to quit the game.",
};

const headerTexts = (page) => page.evaluate(() => [document.documentElement.lang,
  document.getElementById("new-game").textContent,
  document.querySelector("label[for=strength]").textContent,
  Array.from(document.querySelectorAll("#strength option"), (option) => option.textContent).join(" "),
  document.getElementById("terminal").lang]);
const keypadLetters = (page) => page.$$eval("#keypad button",
  (buttons) => buttons.slice(10, 13).map((button) => button.textContent).join(""));

// A browser whose language is English opens the page and its new game in
// English; the strength beside the computer traders and the language
// switch are chosen by mouse and keyboard and kept for the next visit. The
// page's texts follow the switch at once, the game on the screen keeps its
// language, and the next new game takes the new one; the saved game holds
// its strength and language, and one saved before them is Finnish and
// normal whatever is chosen. A game whose file cannot be fetched stays saved.
async function strengthAndLanguageCases(browser, address, errors) {
  const { context, page } = await watchedPage(browser, errors);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, "languages", { get: () => ["en-GB", "fi"] });
  });
  await page.goto(address);
  let text = await waitForText(page, ENGLISH.name(1));
  assert.ok(text.includes(ENGLISH.welcome), text);
  assert.deepEqual(await headerTexts(page), ["en", "New game", "Skill", "easy normal hard", "en"]);
  assert.equal(await waitFor(() => keypadLetters(page), "YNQ"), "YNQ");
  let saved = JSON.parse(await savedGame(page));
  assert.deepEqual([saved.strength, saved.language], ["normal", "en"]);
  const [seed] = (await gameArguments(page))[0];
  assert.deepEqual(await gameArguments(page),
                   [[seed, "--computers", "0", "--strength", "normal", "--pace", "500", "--language", "en"]]);
  // The English game plays on: its prompt to continue in English.
  await paste(page, "Ann\n\nn\nn\n");
  await waitForText(page, ENGLISH.toContinue);

  const choiceOnPage = (id) => page.evaluate((id) => [document.activeElement.id,
    document.getElementById(id).value, localStorage.getItem(`rerizev.${id}`)], id);
  const onTerminal = () => page.evaluate(() => document.activeElement === window.rerizevTerminal.textarea);
  // The strength: a list named for what it holds, normal at first; by
  // mouse the keys go back to the terminal, by keyboard the focus stays.
  const list = await page.accessibility.snapshot({ root: await page.$("#strength") });
  assert.deepEqual([list.role, list.name, list.value], ["combobox", "Skill", "normal"]);
  assert.deepEqual(list.children.map((option) => option.name), ["easy", "normal", "hard"]);
  await page.click("#strength");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Enter");
  assert.deepEqual(await choiceOnPage("strength"), ["", "hard", "hard"]);
  assert.ok(await onTerminal());
  await page.focus("#strength");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.press("ArrowUp");
  assert.deepEqual(await choiceOnPage("strength"), ["strength", "easy", "easy"]);

  // The language by mouse: the page's texts in Finnish at once, the game
  // on the screen still in English and saved so.
  await page.click("#language");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.press("Enter");
  assert.deepEqual(await choiceOnPage("language"), ["", "fi", "fi"]);
  assert.ok(await onTerminal());
  assert.deepEqual(await headerTexts(page), ["fi", "Uusi peli", "Taso", "helppo tavallinen vaikea", "en"]);
  assert.equal(await keypadLetters(page), "YNQ");
  saved = JSON.parse(await savedGame(page));
  assert.deepEqual([saved.strength, saved.language, saved.answers], ["normal", "en", ["Ann", "", "n", "n"]]);

  // The next new game: Finnish, easy, K/E/L on the keypad.
  await page.click("#new-game");
  await page.click("#confirm-yes");
  text = await waitForText(page, "Anna pelaajan 1 nimi: ");
  assert.ok(text.includes("Tervetuloa pelaamaan Vaskelan Rerizev -peliä."), text);
  assert.equal(await waitFor(() => keypadLetters(page), "KEL"), "KEL");
  saved = JSON.parse(await savedGame(page));
  assert.deepEqual([saved.strength, saved.language], ["easy", "fi"]);
  assert.deepEqual((await gameArguments(page)).pop().slice(1),
                   ["--computers", "0", "--strength", "easy", "--pace", "500"]);
  // The keypad's letter types the game's letter.
  await page.click("#keypad-switch");
  await page.evaluate(() => window.rerizevTerminal.focus());
  await answer(page, "Aino");
  await paste(page, "\n");
  await page.click("#keypad button:nth-child(11)");
  assert.equal(await waitFor(async () => (await terminalText(page)).endsWith(" K"), true), true);
  await page.click("#keypad-switch");

  // The choices outlive a reload, the English browser notwithstanding; the
  // keyboard switches the language back, the focus staying with the list.
  await page.reload();
  await waitForText(page, "Anna pelaajan");
  assert.deepEqual(await headerTexts(page), ["fi", "Uusi peli", "Taso", "helppo tavallinen vaikea", "fi"]);
  assert.deepEqual((await choiceOnPage("strength")).slice(1), ["easy", "easy"]);
  await page.focus("#language");
  await page.keyboard.press("ArrowDown");
  assert.deepEqual(await choiceOnPage("language"), ["language", "en", "en"]);
  assert.deepEqual(await headerTexts(page), ["en", "New game", "Skill", "easy normal hard", "fi"]);

  // A game saved before the strengths and languages: Finnish and normal,
  // given neither option; a record naming one the page does not know
  // cannot be continued.
  await page.evaluate((record) => localStorage.setItem("rerizev.savedGame", record),
                      JSON.stringify({ format: 1, seed: 7, answers: ["Väinö"], tab: "x" }));
  await page.reload();
  text = await waitForText(page, "Anna pelaajan 2 nimi: ");
  assert.ok(text.includes("Anna pelaajan 1 nimi: Väinö"), text);
  assert.deepEqual((await gameArguments(page)).pop(), ["7", "--computers", "0", "--pace", "500"]);
  saved = JSON.parse(await savedGame(page));
  assert.deepEqual([saved.strength, saved.language], [undefined, undefined]);
  assert.equal(await keypadLetters(page), "KEL");
  for (const odd of [{ strength: "expert" }, { language: "sv" }, { language: 1 },
                     { computers: 1, strength: "easy,hard" }, { strength: "easy,,hard" }]) {
    await page.evaluate((record) => localStorage.setItem("rerizev.savedGame", record),
                        JSON.stringify({ format: 1, seed: 7, answers: [], tab: "x", ...odd }));
    await page.reload();
    await waitForText(page, ENGLISH.name(1));
    assert.equal(await notice(page), "The saved game could not be resumed, so a new game has started.");
  }

  // The English game's file out of reach: the saved English game stays as
  // it is, and a reload once the file can be reached goes on with it.
  await page.evaluate((record) => localStorage.setItem("rerizev.savedGame", record),
                      JSON.stringify({ format: 1, seed: 7, language: "en", answers: ["Ann"], tab: "x" }));
  await page.setRequestInterception(true);
  const block = (request) => (request.url().endsWith("/rerizev-en.js") ? request.abort() : request.continue());
  page.on("request", block);
  await page.reload();
  const noGame = "The game could not be loaded. Reload the page to carry on.";
  assert.equal(await waitFor(() => notice(page), noGame), noGame);
  assert.deepEqual(JSON.parse(await savedGame(page)).answers, ["Ann"]);
  page.off("request", block);
  await page.setRequestInterception(false);
  await page.reload();
  text = await waitForText(page, ENGLISH.name(2));
  assert.ok(text.includes(`${ENGLISH.name(1)}Ann`), text);
  await context.close();
}

// The page in the visitor's language from its first paint: the language
// chosen before, else the first of the browser's that the page has, else
// English; the header's labels and lang are right in the first frame that
// shows the header, written before page.js (held back here) has run. With
// page.js: the switch says at once, in the new language, that the game in
// progress keeps its own; without labels.js the page plays in Finnish;
// "Play together" on this static server says the
// game's server is needed and how to run it, and shares nothing; with
// ?server= the page does not ask and goes on to that server.
async function firstPaintCases(browser, address, errors) {
  const cases = [
    [["sv-SE", "sv", "fi"], null, ["fi", "Uusi peli", "Taso", "Näppäimet"]],
    [["de", "en-US"], null, ["en", "New game", "Skill", "Keypad"]],
    [["fil", "de"], null, ["en", "New game", "Skill", "Keypad"]],
    [["en-GB", "fi"], "fi", ["fi", "Uusi peli", "Taso", "Näppäimet"]],
    [["fi"], "en", ["en", "New game", "Skill", "Keypad"]],
  ];
  for (const [languages, chosen, expected] of cases) {
    assert.deepEqual(await firstFrame(browser, errors, address, languages, chosen, expected), expected,
                     `first frame for ${languages}`);
  }

  // labels.js out of reach: the page as index.html is written, in Finnish.
  const unlabelled = await watchedPage(browser, errors);
  await unlabelled.page.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, "languages", { get: () => ["en-US"] });
  });
  await unlabelled.page.setRequestInterception(true);
  unlabelled.page.on("request", (request) => (request.url().endsWith("/labels.js") ? request.abort() : request.continue()));
  await unlabelled.page.goto(address);
  await waitForText(unlabelled.page, "Anna pelaajan 1 nimi: ");
  assert.deepEqual(await unlabelled.page.$$eval("#language option", (options) => options.map((option) => option.value)), ["fi"]);
  await unlabelled.context.close();

  const { context, page } = await watchedPage(browser, errors);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, "languages", { get: () => ["de", "en-US"] });
  });
  await page.goto(address);
  await waitForText(page, ENGLISH.name(1));
  const shownNotice = () => page.evaluate(() => {
    const notice = document.getElementById("notice");
    return notice.checkVisibility() ? notice.textContent : "";
  });
  await page.select("#language", "fi");
  assert.equal(await shownNotice(), "Käynnissä oleva peli jatkuu omalla kielellään.");
  await page.select("#language", "en");
  assert.equal(await shownNotice(), "");
  await page.select("#language", "fi");
  await page.select("#language", "en");
  const noServer = "Playing together needs the game's server: run node web/serve.js and open its address.";
  await page.click("#share");
  assert.equal(await waitFor(shownNotice, noServer), noServer);
  assert.deepEqual(await page.evaluate(() => [document.getElementById("shared").hidden, location.hash]), [true, ""]);
  // A notice the page wrote follows the page into another language and back.
  const noticeIn = (code) => page.evaluate((code) => {
    window.rerizevLabels.write(code);
    return document.getElementById("notice").textContent;
  }, code);
  assert.deepEqual([await noticeIn("fi"), await noticeIn("en")], [
    "Yhteinen peli vaatii pelin palvelimen: käynnistä node web/serve.js ja avaa sen osoite.", noServer]);
  await page.goto(`${address}?server=ws://127.0.0.1:9`);
  await waitForText(page, ENGLISH.name(1));
  await page.click("#share");
  const waiting = await waitFor(() => page.evaluate(() => /^#[0-9a-f]{32}$/.test(location.hash)), true);
  assert.equal(waiting, true);
  assert.notEqual(await shownNotice(), noServer);
  await context.close();
}

// A strength for each computer trader: with two or more, one list each,
// the first named by the label and the others by its text and number; the
// choices are kept, the new game takes them as one list (the same for all:
// one strength) in its record and arguments, a reload goes on with them,
// every list follows the page's language, and a saved list of another
// length than the traders cannot be continued.
async function seatStrengthCases(browser, address, errors) {
  const { context, page } = await watchedPage(browser, errors);
  await page.goto(address);
  await waitForText(page, "Anna pelaajan 1 nimi: ");
  const lists = () => page.$$eval("#strengths select", (all) => all.filter((list) => !list.hidden)
    .map((list) => [list.getAttribute("aria-label"), list.value]));
  assert.deepEqual(await lists(), [[null, "normal"]]);
  await page.select("#pace", "0");
  await page.select("#computers", "2");
  assert.deepEqual(await lists(), [[null, "normal"], ["Taso 2", "normal"]]);
  await page.select("#strength", "easy");
  await page.select("#strengths select:nth-of-type(2)", "hard");
  assert.equal(await page.evaluate(() => localStorage.getItem("rerizev.strength")), "easy,hard");
  await page.click("#new-game");
  await page.click("#confirm-yes");
  await waitForText(page, "Anna pelaajan 3 nimi: ");
  assert.equal(JSON.parse(await savedGame(page)).strength, "easy,hard");
  const args = (await gameArguments(page)).pop();
  assert.deepEqual(args.slice(1, 5), ["--computers", "2", "--strength", "easy,hard"]);
  await page.reload();
  await waitForText(page, "Anna pelaajan 3 nimi: ");
  assert.deepEqual(await lists(), [[null, "easy"], ["Taso 2", "hard"]]);
  assert.deepEqual((await gameArguments(page)).pop(), args);
  // Three traders: the third list starts at normal; all the same is one strength.
  await page.select("#computers", "3");
  assert.deepEqual((await lists())[2], ["Taso 3", "normal"]);
  await page.select("#strengths select:nth-of-type(2)", "easy");
  await page.select("#strengths select:nth-of-type(3)", "easy");
  assert.deepEqual(await lists(), [[null, "easy"], ["Taso 2", "easy"], ["Taso 3", "easy"]]);
  // Every list in the page's language, the copies as the first.
  const words = () => page.$$eval("#strengths select", (all) => all.filter((list) => !list.hidden)
    .map((list) => [list.title, ...Array.from(list.options, (option) => option.text)].join(" | ")));
  await page.select("#language", "en");
  await page.select("#computers", "4");  // a list copied while the page is in English
  const english = "Each computer player's skill in the next new game. | easy | normal | hard";
  assert.deepEqual(await words(), [english, english, english, english]);
  await page.select("#language", "fi");
  const finnish = "Tietokonepelaajien taso seuraavassa uudessa pelissä. | helppo | tavallinen | vaikea";
  assert.deepEqual(await words(), [finnish, finnish, finnish, finnish]);
  await page.select("#computers", "3");
  await page.click("#new-game");
  await page.click("#confirm-yes");
  await waitForText(page, "Anna pelaajan 4 nimi: ");
  assert.deepEqual((await gameArguments(page)).pop().slice(1, 5), ["--computers", "3", "--strength", "easy"]);
  await context.close();
}

// The pace, on a clock the test holds: each answer of a computer trader
// but its name waits the pace chosen, and the screen its turn leaves waits
// three times as long before it is cleared; a key hurries either wait and
// is taken for nothing else. A reload replays the game without waiting once.
async function paceCases(browser, address, errors) {
  const { context, page } = await watchedPage(browser, errors);
  await page.goto(address);
  await waitForText(page, "Anna pelaajan 1 nimi: ");
  const list = await page.accessibility.snapshot({ root: await page.$("#pace") });
  assert.deepEqual([list.role, list.name, list.value], ["combobox", "Tahti", "500 ms"]);
  assert.deepEqual(list.children.map((option) => option.name), ["0 ms", "250 ms", "500 ms", "1000 ms"]);
  await page.select("#computers", "1");
  await page.select("#pace", "1000");
  await page.click("#new-game");
  await page.click("#confirm-yes");
  const held = async () => JSON.stringify(await heldTimers(page));

  // The trader's name appears at once: the people register right after.
  let text = await waitForText(page, "Anna pelaajan 2 nimi:");
  assert.ok(text.trimEnd().endsWith("Anna pelaajan 1 nimi: Onni Ostaja\nAnna pelaajan 2 nimi:"), text);
  assert.deepEqual((await gameArguments(page)).pop().slice(-2), ["--pace", "1000"]);
  assert.equal(await held(), "[]");
  await paste(page, "Aino\n\ne\ne\n");
  await waitForText(page, "lopettaaksesi pelin.");
  assert.deepEqual(await savedAnswers(page), ["Aino", "", "e", "e"]);

  // The trader's turn: every answer waits a second, left to the clock;
  // the screen it leaves waits three, and a key ends that wait.
  await keepWrites(page);
  await page.keyboard.press("Enter");
  const waits = [];
  for (;;) {
    const delays = await waitFor(async () => (await heldTimers(page)).length > 0, true) &&
      await heldTimers(page);
    assert.equal(delays.length, 1);
    waits.push(delays[0]);
    if (delays[0] === 3000) break;
    await runHeld(page);
  }
  assert.ok(waits.length >= 2 && waits.slice(0, -1).every((wait) => wait === 1000), String(waits));
  await settle(page);
  const left = await terminalText(page);
  assert.match(left, /Tee valintasi, Onni Ostaja: [1-7]/);
  const answers = (await savedAnswers(page)).length;
  const writtenBefore = (await written(page)).length;
  await page.keyboard.type("k");
  text = await waitFor(async () => (await terminalText(page)) !== left, true) && await terminalText(page);
  // The clearing followed at once; whatever the game asks next is not
  // answered by the key.
  assert.ok((await written(page)).slice(writtenBefore).includes("\x1b[H\x1b[2J"));
  assert.ok(!/k\s*$/.test(text), text);
  assert.equal((await savedAnswers(page)).length, answers);

  // The game played on to the person's question, then reloaded: the
  // replay waits for nothing and shows the same screen.
  let screen;
  for (;;) {
    await settle(page);
    screen = await terminalText(page);
    if ((await heldTimers(page)).length > 0) await runHeld(page);
    else if (screen.trimEnd().endsWith("Tee valintasi, Aino:")) break;
    else if (screen.trimEnd().endsWith("Press any key to continue . . .")) await page.keyboard.type("x");
    else await pause(20);
  }
  await page.reload();
  assert.equal(visible(await waitForText(page, "Tee valintasi, Aino:")), visible(screen));
  assert.equal(await held(), "[]");
  await context.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
