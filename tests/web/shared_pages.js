// Pages of a shared game in headless Chromium, each on a device of its own
// (a browser context of its own): opening them, taking seats, and playing
// with every page typing only on its own turns while all show one screen;
// and the game's log beside them, followed by a client of the server's
// protocol, with a page's own identity or one of its own.
"use strict";

const assert = require("node:assert/strict");
const {
  TIMEOUT, pause, terminalText, visible, waitForText, waitFor, answer, unpaced,
} = require("./page_driver");
const { logClient } = require("./log_client");

const PAUSE = "Press any key to continue . . .";
const OFFLINE = "Palvelimeen ei saada yhteyttä; vastaukset lähtevät muille, kun yhteys palaa.";
const UNFIT = "Yhteisessä pelissä oli vastaus, joka ei sovi peliin; se ohitettiin.";
const WAITING = "Haetaan yhteistä peliä palvelimelta...";
const DAMAGED = "Yhteistä peliä ei voitu avata: sen tiedot ovat vialliset.";
// The server's options for these tests: every page and client comes from
// 127.0.0.1, more devices at once than one household has.
const SERVER_OPTIONS = { connections: 1000 };

const turnShown = (page) => page.$eval("#turn", (element) => element.textContent);
const connection = (page) => page.$eval("#connection", (element) => element.textContent);
const ownPlayers = (page) => page.$eval("#own-players", (element) => element.textContent);
const seatChoices = (page) => page.$$eval("#seat-choice option", (options) =>
  options.map((option) => option.textContent));
const screenOf = async (page) => visible(await terminalText(page));

// Opens url in a new browser context (a device of its own); page errors
// are collected in errors.
async function openDevice(browser, url, errors) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1100, height: 800 });
  await unpaced(page);
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(url);
  return page;
}

// From the next document on, every WebSocket the page opens is kept in
// window.rerizevSockets, for openSockets() to count those not closed.
function watchSockets(page) {
  return page.evaluateOnNewDocument(() => {
    const Socket = window.WebSocket;
    window.rerizevSockets = [];
    window.WebSocket = class extends Socket {
      constructor(...args) {
        super(...args);
        window.rerizevSockets.push(this);
      }
    };
  });
}
const openSockets = (page) =>
  page.evaluate(() => window.rerizevSockets.filter((socket) => socket.readyState !== WebSocket.CLOSED).length);

// The page's identity in the game of room: its id and its secret, as the
// page keeps them.
async function identityOf(page, room) {
  const kept = await page.evaluate((name) => sessionStorage.getItem(`rerizev.sharedPage.${name}`), room);
  const [id, key] = (kept || "").split(":");
  assert.ok(id && key, "the page keeps no identity for the game");
  return { page: id, key };
}

// A client of the game's log at address (http:// or ws://) once it has
// the whole log: with a page's identity ({ page, key }) or one of its own.
async function follow(address, room, identity = {}) {
  const client = await logClient(address, room, identity);
  assert.equal(client.code, null, `the server closed the client with ${client.code}`);
  await client.until((c) => c.entries.length >= c.length, "the log");
  return client;
}

// A new game shared from a fresh page at address with computers computer
// traders and the people named; resolves to the page and the game's link.
async function hostGame(browser, address, computers, names, errors) {
  const host = await openDevice(browser, address, errors);
  await host.evaluate((count) => {
    localStorage.setItem("rerizev.computers", String(count));
    localStorage.removeItem("rerizev.savedGame");
  }, computers);
  await host.reload();
  await waitForText(host, `Anna pelaajan ${computers + 1} nimi:`);
  await host.click("#share");
  const linkShown = () => host.$eval("#share-link", (element) => element.value);
  await waitFor(async () => /#[0-9a-f]{32}$/.test(await linkShown()), true);
  const link = await linkShown();
  for (const name of names) await answer(host, name);
  return { host, link, room: link.split("#")[1] };
}

async function takeSeat(page, name) {
  // A page opened on a busy machine may take a while to load the game.
  const deadline = Date.now() + 3 * TIMEOUT;
  while (!(await seatChoices(page)).some((choice) => choice.startsWith(name)) && Date.now() < deadline) {
    await pause(50);
  }
  const value = await page.$$eval("#seat-choice option", (options, wanted) => {
    const option = options.find((candidate) => candidate.textContent.startsWith(wanted));
    return option ? option.value : null;
  }, name);
  assert.ok(value, `no ${name} to take`);
  await page.select("#seat-choice", value);
  // A click is delivered once the page draws, which a tab in the
  // background does not.
  await page.bringToFront();
  await page.click("#take-seat");
  assert.equal(await waitFor(() => ownPlayers(page), `Pelaat: ${name}`), `Pelaat: ${name}`);
}

// Waits until every page shows the same screen, unchanged for a moment, and
// gives it.
async function sameScreen(pages) {
  const deadline = Date.now() + TIMEOUT;
  let screens = [];
  let last = null;
  while (Date.now() < deadline) {
    screens = await Promise.all(pages.map(screenOf));
    const same = screens.every((screen) => screen === screens[0]);
    if (same && screens[0] === last) return screens[0];
    last = same ? screens[0] : null;
    await pause(60);
  }
  assert.fail(`the pages' screens differ:\n${screens.join("\n=====\n")}`);
}

// The page whose question it is: the only one that names nobody in turn.
async function ownerOf(pages) {
  const deadline = Date.now() + TIMEOUT;
  let shown = [];
  while (Date.now() < deadline) {
    shown = await Promise.all(pages.map(turnShown));
    const free = shown.filter((text) => text === "");
    if (free.length === 1) return pages[shown.indexOf("")];
    await pause(30);
  }
  assert.fail(`no single page holds the question: ${JSON.stringify(shown)}`);
}

// The answer these tests give to the screen's question: a key at a pause,
// the newspaper to end a turn, and an empty line to the table's settings.
function answerFor(screen) {
  const end = screen.trimEnd();
  if (end.endsWith(PAUSE)) return null;
  if (/Tee valintasi, [^\n]*:$/.test(end)) return "1";
  if (end.endsWith("lopettaaksesi pelin.")) return "";
  assert.fail(`not a question these tests answer:\n${screen}`);
}

async function give(page, line) {
  await page.bringToFront();
  if (line === null) await page.keyboard.type("x");
  else await answer(page, line);
}

// One answer on the page whose question it is, once every page shows the
// same screen; resolves to the screen it answered.
async function playOne(pages) {
  const screen = await sameScreen(pages);
  const owner = await ownerOf(pages);
  await give(owner, answerFor(screen));
  await waitFor(async () => (await screenOf(owner)) !== screen, true);
  return screen;
}

// Answers count times, every page showing the same screen before each.
async function play(pages, count) {
  for (let i = 0; i < count; ++i) await playOne(pages);
  return sameScreen(pages);
}

module.exports = {
  PAUSE, OFFLINE, UNFIT, WAITING, DAMAGED, SERVER_OPTIONS, watchSockets, openSockets, identityOf, follow,
  turnShown, connection, ownPlayers, seatChoices, screenOf, openDevice, hostGame, takeSeat,
  sameScreen, ownerOf, answerFor, give, playOne, play,
};
