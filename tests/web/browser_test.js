#!/usr/bin/env node
// The web page in a real, headless Chromium, served from 127.0.0.1 and
// opened from disk: the title's letters, typing
// with echo and Enter, a name with ä and ö, the screen cleared at every turn,
// a pause ended by one key without Enter, a reload that continues the game
// exactly where it was, "Uusi peli" with its confirmation, a damaged saved
// game, a second tab taking the game over, and the end of a game. Saves a
// screenshot of the title screen beside the site.
//
// Usage: node tests/web/browser_test.js build-web/site [chromium]
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const { createRequire } = require("node:module");

const webRequire = createRequire(path.join(__dirname, "..", "..", "web", "package.json"));
const puppeteer = webRequire("puppeteer-core");

const site = path.resolve(process.argv[2] || "build-web/site");
const chromium = process.argv[3] || "/usr/bin/chromium";
const TIMEOUT = 10000;
const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                ".css": "text/css" };

function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(folder, name === "/" ? "index.html" : name);
    if (!file.startsWith(folder) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Every line of the terminal, scrollback included, without trailing blanks.
function terminalText(page) {
  return page.evaluate(() => {
    const buffer = window.rerizevTerminal.buffer.active;
    const lines = [];
    for (let i = 0; i < buffer.length; ++i) lines.push(buffer.getLine(i).translateToString(true));
    while (lines.length > 0 && lines[lines.length - 1] === "") lines.pop();
    return lines.join("\n");
  });
}

// What a player sees: a blank written at the end of a line (Backspace
// erases with one) looks the same as none.
const visible = (text) => text.split("\n").map((line) => line.trimEnd()).join("\n");

async function waitForText(page, wanted) {
  const deadline = Date.now() + TIMEOUT;
  let text = "";
  while (Date.now() < deadline) {
    text = await terminalText(page);
    if (text.includes(wanted)) return text;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  throw new Error(`no ${JSON.stringify(wanted)} on the screen:\n${text}`);
}

// Types as a Finnish keyboard does: ä and ö are keys of their own, whose
// key events carry the letter.
async function type(page, text) {
  const session = await page.createCDPSession();
  for (const character of text) {
    if (character < "\x7f") {
      await page.keyboard.type(character);
      continue;
    }
    await session.send("Input.dispatchKeyEvent",
                       { type: "keyDown", key: character, text: character, unmodifiedText: character });
    await session.send("Input.dispatchKeyEvent", { type: "keyUp", key: character });
  }
  await session.detach();
}

async function answer(page, text) {
  await type(page, text);
  await page.keyboard.press("Enter");
}

// A block of lines pasted into the terminal.
async function paste(page, text) {
  await page.evaluate((block) => window.rerizevTerminal.paste(block), text);
}

const notice = (page) => page.$eval("#notice", (element) => element.textContent);
const savedGame = (page) => page.evaluate(() => localStorage.getItem("rerizev.savedGame"));

// The player's money in the standings table of a round opening.
function moneyOf(text, label) {
  const row = text.split("\n").find((line) => line.trim().startsWith(label));
  assert.ok(row, `no row for ${label} in:\n${text}`);
  return row.trim().slice(label.length).trim().split(/\s+/)[0];
}

async function main() {
  const server = await serve(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "rerizev-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--window-size=1100,800"],
  });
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
    text = await waitForText(page, "Anna pelaajan 1 nimi: Väinö");
    assert.ok(!text.includes("Väinöx"));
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
    await answer(page, "2");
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
    await answer(second, "");
    await paste(second, "e\ne\n");
    await waitForText(second, "lopettaaksesi pelin.");
    await answer(second, "L");
    const deadlineOver = Date.now() + TIMEOUT;
    while ((await notice(second)) !== "Peli päättyi." && Date.now() < deadlineOver) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    assert.equal(await notice(second), "Peli päättyi.");
    assert.ok((await terminalText(second)).includes("1. Äijä"));
    assert.equal(await savedGame(second), null);
    await second.click("#new-game");
    text = await waitForText(second, "Anna pelaajan 1 nimi:");
    assert.ok(text.startsWith("             Vaskelan Rerizev      v.1.0"));
    assert.equal(await second.$eval("#confirm", (element) => element.hidden), true);

    assert.deepEqual(errors, []);
    console.log("browser test passed");
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
