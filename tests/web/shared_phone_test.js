#!/usr/bin/env node
// A game shared by a page on a computer and a page on a phone held upright,
// in a real, headless Chromium, through the site's own server (web/serve.js
// on 127.0.0.1, a free port). The computer's page creates the game with a
// computer trader and registers two people; the phone opens the link, takes
// one of them from the header's menu and plays its turns with the keypad.
// Each page lays every screen out for its own terminal: the computer's at 80
// columns, the phone's at the columns of a 15 px font, no line of it
// wrapped; both show the same numbers in the same order, and both name the
// player whose turn it is in the header. Turned sideways mid-game, the
// phone lays its next screens out for 80 columns while the computer's page
// goes on as before; the log holds the same answers whatever the widths.
//
// Usage: node tests/web/shared_phone_test.js build-web/site [chromium]
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { launch, pause, terminalText, waitForText, waitFor, paste, settle, unpaced, TIMEOUT } = require("./page_driver");
const { temporaryFolder, startServe, stop } = require("./servers");
const { SERVER_OPTIONS, follow, takeSeat, ownerOf, answerFor, give, hostGame } = require("./shared_pages");
const { numbersOf, shown, wrappedRows } = require("./phone_cases");

const site = path.resolve(process.argv[2] || "build-web/site");
const chromium = process.argv[3] || "/usr/bin/chromium";

const PORTRAIT = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const LANDSCAPE = { ...PORTRAIT, width: 844, height: 390 };
const KEYPAD = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "K", "E", "L", "Poista", "Enter"];

async function openPhone(browser, url, errors) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PORTRAIT);
  await unpaced(page);
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(url);
  return page;
}

// An answer given with the phone's keypad: a line and Enter, or any
// button for a key.
async function tapAnswer(page, line) {
  const labels = line === null ? ["0"] : [...Array.from(line), "Enter"];
  for (const label of labels) await page.tap(`#keypad button:nth-of-type(${KEYPAD.indexOf(label) + 1})`);
}

const columnsOf = (page) => page.evaluate(() => window.rerizevTerminal.cols);

// The header's line naming the player whose turn it is, as shown.
const turnLine = (page) => page.evaluate(() => {
  const line = ["turn", "now-playing"].map((id) => document.getElementById(id))
    .find((element) => element.getClientRects().length > 0 && element.textContent);
  if (!line) return "";
  const place = line.getBoundingClientRect();
  return place.top >= 0 && place.bottom <= window.innerHeight ? line.textContent : "(out of sight)";
});

// Waits until both pages show a question these tests answer, with the same
// numbers in the same order, unchanged for a moment; gives their screens.
async function bothAt(pages) {
  const deadline = Date.now() + 3 * TIMEOUT;
  let last = null;
  let screens = [];
  while (Date.now() < deadline) {
    for (const page of pages) await settle(page);
    screens = await Promise.all(pages.map(async (page) => shown(await terminalText(page))));
    const key = JSON.stringify(screens.map(numbersOf));
    const asking = screens.every((screen) => {
      try {
        answerFor(screen);
        return true;
      } catch (error) {
        return false;
      }
    });
    if (asking && new Set(screens.map((screen) => JSON.stringify(numbersOf(screen)))).size === 1 &&
        key === last) {
      return screens;
    }
    last = asking ? key : null;
    await pause(60);
  }
  assert.fail(`the pages do not show the same numbers:\n${screens.join("\n=====\n")}`);
}

// Each page's screen is its own terminal's: no line wider than its columns,
// none wrapped by the terminal.
async function checkLaidOut(page, screen) {
  const columns = await columnsOf(page);
  assert.ok(screen.split("\n").every((line) => line.length <= Math.min(columns, 80)), screen);
  assert.equal(await wrappedRows(page), 0, screen);
  return columns;
}

async function main() {
  const data = temporaryFolder("games");
  const server = await startServe(site, { data, ...SERVER_OPTIONS });
  const { address } = server;
  const { browser, close } = await launch(chromium, ["--window-size=1100,800"]);
  const errors = [];
  let record = null;
  try {
    // The computer's page shares a game with a computer trader, Aino and
    // Eino, and sets the table.
    const { host, link, room } = await hostGame(browser, address, 1, ["Aino", "Eino"], errors);
    await paste(host, "\ne\ne\n");
    await waitForText(host, "lopettaaksesi pelin.");
    record = await follow(address, room);

    // The phone opens the link, upright, and takes Eino from the menu.
    const phone = await openPhone(browser, link, errors);
    await waitForText(phone, "lopettaaksesi pelin.");
    await phone.tap("#menu");
    await takeSeat(phone, "Eino");
    await phone.tap("#menu");
    const uprightColumns = await columnsOf(phone);
    assert.ok(uprightColumns >= 40 && uprightColumns <= 44, `${uprightColumns} columns upright`);
    assert.ok(await columnsOf(host) >= 80);

    // Three rounds, each answer given on the page whose question it is,
    // the phone's with its keypad. The phone turns sideways at the opening
    // of the second round and upright again at the third's: its screens
    // from the next on take the new width.
    const pages = [host, phone];
    const widths = new Set();
    let narrowScreens = 0;
    for (;;) {
      const [hostScreen, phoneScreen] = await bothAt(pages);
      await checkLaidOut(host, hostScreen);
      const phoneColumns = await checkLaidOut(phone, phoneScreen);
      widths.add(phoneColumns);
      if (phoneColumns < 80 && hostScreen !== phoneScreen) ++narrowScreens;
      const turn = /Tee valintasi, ([^\n]*):$/.exec(hostScreen.trimEnd());
      if (turn) {
        for (const page of pages) assert.equal(await turnLine(page), `Vuorossa: ${turn[1]}`);
      }
      const opening = /Pelikierros (\d+) alkaa/.exec(hostScreen);
      if (opening && opening[1] === "4") break;
      if (opening && opening[1] !== "1") {
        const sideways = opening[1] === "2";
        const wanted = sideways ? 80 : uprightColumns;
        await phone.setViewport(sideways ? LANDSCAPE : PORTRAIT);
        assert.equal(await waitFor(() => columnsOf(phone), wanted), wanted);
      }
      const owner = await ownerOf(pages);
      const line = answerFor(owner === host ? hostScreen : phoneScreen);
      const before = record.answers().length;
      if (owner === phone) await tapAnswer(phone, line);
      else await give(host, line);
      assert.equal(await waitFor(() => record.answers().length, before + 1), before + 1);
    }
    // The phone played its own turns, laid out for each width it had.
    assert.ok(record.answers().some((entry) => entry.p !== record.setup.host), "the phone gave no answer");
    assert.deepEqual([...widths].sort((a, b) => a - b), [uprightColumns, 80]);
    assert.ok(narrowScreens > 0, "no screen of the phone's took the narrow layout");
    // The log holds answers and claims only, nothing of a page's width.
    for (const entry of record.entries) {
      assert.ok(Object.keys(entry).every((name) => ["a", "p", "n", "s"].includes(name)), JSON.stringify(entry));
    }
    assert.deepEqual(errors, []);
    console.log(`shared phone test passed: ${record.answers().length} answers, ${narrowScreens} narrow screens differing from the computer's, the phone at ${uprightColumns} and 80 columns`);
  } finally {
    if (record) await record.close();
    await close();
    await stop(server.child);
    fs.rmSync(data, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
