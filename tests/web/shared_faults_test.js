#!/usr/bin/env node
// What could break a shared game, tried on open pages and on pages that
// replay the log (a reloaded page, a new device), in a real, headless
// Chromium. The site comes from one web/serve.js and the games from another
// (?server=, that server allowing the site's origin), so that the games'
// server can go away while the site stays; the host reaches the games'
// server through a relay this test can cut, to be offline while the others
// go on, or hold, so that what the host sends waits unread; a page that
// joins late has a relay of its own.
//
// One game, a computer trader and two people (the host's Aino, another
// page's Eino). Entries that count for nothing, each sent by a client of
// the server's protocol with a page's own id and secret, are passed over
// on every page with one line of notice and leave the screen as it was: a
// line holding a carriage return or a line feed, a key where a line is
// asked, a line at a pause, an answer on the table's question from a page
// other than the host's, an answer from a page that holds another person,
// an answer given by a page that held no seat then (even once that page
// has taken the seat: a reloaded page and a new device agree). A claim of
// the computer trader's number changes nobody's turn; a claim sent for a
// place another entry took is stored at the end. An answer given
// offline at the place another entry took meanwhile is passed over with
// the notice, and so are the answers given after it while the first waited
// unstored, none of them reaching the log; the page keeps one connection.
// A page that reloads while the games' server is away keeps the game and
// its answers reach the server once it is back; a page that opens the
// link then says it is offline. A setup proposed again, by the host or
// another page, changes nothing, nor does an answer before the end, and
// later pages still play the first game. A page that catches up draws the
// screen it reaches once, not every screen on the way.
//
// Usage: node tests/web/shared_faults_test.js build-web/site [chromium]
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const net = require("node:net");
const path = require("node:path");
const {
  TIMEOUT, launch, pause, terminalText, visible, waitForText, answer, paste, notice, unpaced,
} = require("./page_driver");
const { temporaryFolder, startServe, stop } = require("./servers");
const { logClient } = require("./log_client");
const {
  PAUSE, OFFLINE, UNFIT, WAITING, SERVER_OPTIONS, watchSockets, openSockets, identityOf, follow,
  turnShown, connection, ownPlayers, takeSeat, sameScreen, ownerOf, answerFor, give,
} = require("./shared_pages");

const site = path.resolve(process.argv[2] || "build-web/site");
const chromium = process.argv[3] || "/usr/bin/chromium";
const COMPUTER = "Onni Ostaja";
const CLEAR = "\x1b[2J";
// Reconnecting waits out the page's growing delays.
const RECONNECT = 40000;
const trace = (...what) => {
  if (process.env.TRACE) console.log(...what);
};

async function waitLong(probe, wanted, milliseconds) {
  const deadline = Date.now() + milliseconds;
  let value = await probe();
  while (value !== wanted && Date.now() < deadline) {
    await pause(50);
    value = await probe();
  }
  return value;
}

// A relay from a port of its own to the games' server: cut() drops its
// connections and holds new ones unanswered, mend() lets them through;
// hold() keeps what the pages send from the server, release() passes it on.
function relay(target) {
  const links = new Set();
  let held = [];
  let open = true;
  let holding = null;
  const join = (client) => {
    const upstream = net.connect(target, "127.0.0.1");
    const end = () => {
      client.destroy();
      upstream.destroy();
      links.delete(client);
    };
    links.add(client);
    client.on("error", end).on("close", end);
    upstream.on("error", end).on("close", end);
    client.on("data", (bytes) => {
      if (holding) holding.push([upstream, bytes]);
      else upstream.write(bytes);
    });
    upstream.pipe(client);
  };
  const server = net.createServer((client) => {
    if (open) join(client);
    else {
      client.on("error", () => client.destroy());
      held.push(client);
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    port: server.address().port,
    cut() {
      open = false;
      for (const client of links) client.destroy();
    },
    mend() {
      open = true;
      for (const client of held) if (!client.destroyed) join(client);
      held = [];
    },
    hold() {
      holding = holding || [];
    },
    release() {
      const waiting = holding || [];
      holding = null;
      for (const [upstream, bytes] of waiting) if (!upstream.destroyed) upstream.write(bytes);
    },
    close() {
      for (const client of [...links, ...held]) client.destroy();
      server.close();
    },
  })));
}

// Everything the page's terminal is given to write, from the page's start
// (a screen drawn is one clearing), and how each of its connections to the
// games' server closed (code, reason, milliseconds open), shown when the
// test fails.
function keepEveryWrite(page) {
  return page.evaluateOnNewDocument(() => {
    const decoder = new TextDecoder();
    let terminal = null;
    window.rerizevWrites = "";
    window.rerizevCloses = [];
    const Socket = window.WebSocket;
    window.WebSocket = class extends Socket {
      constructor(...args) {
        super(...args);
        const opened = Date.now();
        this.addEventListener("close", (event) =>
          window.rerizevCloses.push([event.code, event.reason, Date.now() - opened]));
      }
    };
    Object.defineProperty(window, "rerizevTerminal", {
      configurable: true,
      get: () => terminal,
      set: (value) => {
        terminal = value;
        const write = value.write.bind(value);
        value.write = (data, callback) => {
          window.rerizevWrites += typeof data === "string" ? data : decoder.decode(data, { stream: true });
          write(data, callback);
        };
      },
    });
  });
}
const screensDrawn = async (page) =>
  (await page.evaluate(() => window.rerizevWrites)).split(CLEAR).length - 1;

const clearNotices = (pages) =>
  Promise.all(pages.map((page) => page.$eval("#notice", (element) => { element.textContent = ""; })));

async function main() {
  const siteData = temporaryFolder("site");
  const gameData = temporaryFolder("games");
  const siteServer = await startServe(site, { data: siteData, ...SERVER_OPTIONS });
  // The games' server takes pages of the site's origin, which is not its own.
  const gameOptions = { data: gameData, ...SERVER_OPTIONS, "allow-origin": siteServer.address.slice(0, -1) };
  let games = await startServe(site, gameOptions);
  const way = await relay(games.port);
  const lateWay = await relay(games.port);
  const gameAddress = `ws://127.0.0.1:${games.port}`;
  const linkFor = (room) => `${siteServer.address}?server=${gameAddress}#${room}`;
  const { browser, close } = await launch(chromium, ["--window-size=1100,800"]);
  const errors = [];
  const opened = [];
  const open = async (url) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1100, height: 800 });
    await keepEveryWrite(page);
    await watchSockets(page);
    await unpaced(page);
    page.on("pageerror", (error) => errors.push(String(error)));
    await page.goto(url);
    opened.push(page);
    return page;
  };
  const clients = [];
  let room = null;
  // A client of the game's log, with a page's identity or one of its own.
  const client = async (identity) => {
    const made = await follow(gameAddress, room, identity);
    clients.push(made);
    return made;
  };
  try {
    // The host, through the relay: one computer trader, Aino and Eino, the
    // catalogue and settings as they are.
    trace("setting up");
    const host = await open(`${siteServer.address}?server=ws://127.0.0.1:${way.port}`);
    await host.evaluate(() => {
      localStorage.setItem("rerizev.computers", "1");
      localStorage.removeItem("rerizev.savedGame");
    });
    await host.reload();
    await waitForText(host, "Anna pelaajan 2 nimi:");
    await host.click("#share");
    const link = () => host.$eval("#share-link", (element) => element.value);
    assert.match(await waitLong(async () => ((await link()).match(/#[0-9a-f]{32}$/) ? "ok" : ""),
                                "ok", TIMEOUT), /ok/);
    room = (await link()).split("#")[1];
    const linked = linkFor(room);
    // Answers are typed once the server has the game.
    let record = await client();
    await record.until((c) => c.setup, "the game's setup", TIMEOUT);
    await answer(host, "Aino");
    await answer(host, "Eino");
    await paste(host, "\ne\ne\n");
    await waitForText(host, "lopettaaksesi pelin.");
    const second = await open(linked);
    await waitForText(second, "lopettaaksesi pelin.");
    await takeSeat(second, "Eino");
    assert.equal(await waitLong(() => ownPlayers(second), "Pelaat: Eino", TIMEOUT), "Pelaat: Eino");
    let pages = [host, second];
    const hostIdentity = await identityOf(host, room);
    assert.equal(record.setup.host, hostIdentity.page);
    const asHost = await client(hostIdentity);
    const asSecond = await client(await identityOf(second, room));
    const intruder = await client();
    // Who answers whose turn: the label the other pages show -> the page.
    const holders = new Map([["Pelin aloittaja", host], ["Aino", host], [COMPUTER, host],
                             ["Eino", second]]);

    // The page whose question it is, checked against the holders.
    const owner = async () => {
      const found = await ownerOf(pages);
      const labels = new Set(await Promise.all(pages.filter((page) => page !== found).map(turnShown)));
      assert.equal(labels.size, 1, `the pages name different turns: ${[...labels]}`);
      const label = [...labels][0].replace(/^Vuorossa: /, "");
      assert.equal(found, holders.get(label), `${label}'s question held by the wrong page`);
      return { page: found, label };
    };
    // One answer, given on the page whose question it is.
    const step = async () => {
      const screen = await sameScreen(pages);
      const { page } = await owner();
      const before = record.answers().length;
      trace(pages.indexOf(page), JSON.stringify(answerFor(screen)), screen.split("\n").pop());
      await give(page, answerFor(screen));
      assert.equal(await waitLong(() => record.answers().length, before + 1, TIMEOUT), before + 1);
    };
    // Plays until the question wanted(screen, label) is asked.
    const playTo = async (wanted) => {
      for (;;) {
        const screen = await sameScreen(pages);
        const { page, label } = await owner();
        if (wanted(screen, label)) return { screen, page, label };
        await step();
      }
    };
    // An entry written at the log's end by writer (a client), stored, once
    // the client has the whole log.
    const write = async (writer, send) => {
      const length = record.entries.length;
      await writer.until((c) => c.entries.length === length, "the writer to have the log");
      send(writer);
      await record.until((c) => c.entries.length === length + 1, "the entry to be stored");
      return record.entries[length];
    };
    // An answer that counts for nothing: every page says so once and shows
    // the screen it showed.
    const passedOver = async (writer, line, what) => {
      const screen = await sameScreen(pages);
      await clearNotices(pages);
      const entry = await write(writer, (made) => made.answer(line));
      assert.equal(entry.p, writer.page);
      for (const page of pages) {
        assert.equal(await waitLong(() => notice(page), UNFIT, TIMEOUT), UNFIT, what);
      }
      assert.equal(await sameScreen(pages), screen, `${what} changed the screen`);
    };

    // Lines that fit no question: on the table's question (the host's),
    // and on a pause.
    trace("lines that fit nothing");
    await playTo((screen) => screen.trimEnd().endsWith("lopettaaksesi pelin."));
    for (const [writer, line, what] of [
      [asHost, "\r", "a carriage return"],
      [asHost, "\n", "a line feed"],
      [asHost, "L\r\n", "a line ending in CR LF"],
      [asHost, null, "a key where a line is asked"],
      [asSecond, "", "a line from the page holding Eino on the table's question"],
    ]) await passedOver(writer, line, what);
    const atPause = await playTo((screen) => screen.trimEnd().endsWith(PAUSE));
    await passedOver(atPause.page === host ? asHost : asSecond, "", "a line at a pause");

    // A claim of the computer trader's number: passed over, the trader
    // plays on and its pauses stay the host's.
    trace("the computer trader's number claimed");
    await write(asSecond, (made) => made.take(1));
    await playTo((screen) => screen.includes("Pelikierros 3 alkaa."));

    // On Eino's turn: the host's answer (the host holds Aino) is passed
    // over, and so is one from a page that holds nobody, also once that page
    // has taken Eino: a reloaded page and a new device agree.
    trace("answers from pages that do not hold the turn");
    const einos = await playTo((screen, label) => label === "Eino");
    await passedOver(asHost, answerFor(einos.screen), "the host's answer on Eino's turn");
    const late = await open(`${siteServer.address}?server=ws://127.0.0.1:${lateWay.port}#${room}`);
    pages = [host, second, late];
    await sameScreen(pages);
    assert.equal(await screensDrawn(late), 1, "the late page drew the screens on the way");
    const asLate = await client(await identityOf(late, room));
    await passedOver(asLate, answerFor(einos.screen), "an answer from a page that held no seat");
    // The late page takes Eino while what it sends is held on the way, and
    // an entry of a page that holds nobody takes the place the claim was
    // sent for: the claim goes to the log's end, and the page holds Eino
    // with no word of a seat lost.
    lateWay.hold();
    const claimedAt = record.entries.length;
    await takeSeat(late, "Eino");
    await write(intruder, (made) => made.answer("1"));
    lateWay.release();
    await record.until((c) => c.entries.length === claimedAt + 2, "the late page's claim");
    assert.deepEqual(record.entries[claimedAt + 1], { s: 3, p: asLate.page });
    holders.set("Eino", late);
    const moved = "Eino pelaa nyt toisella laitteella.";
    assert.equal(await waitLong(() => notice(second), moved, TIMEOUT), moved);
    assert.equal(await ownPlayers(late), "Pelaat: Eino");
    assert.equal(await notice(late), UNFIT);
    await host.reload();
    const fresh = await open(linked);
    assert.equal(await sameScreen([...pages, fresh]), einos.screen);
    for (const page of [host, fresh]) assert.equal(await screensDrawn(page), 1);
    await fresh.close();
    assert.equal((await owner()).page, late);
    assert.equal(await notice(second), moved, "the notice of the move did not stay");

    // The host's answers on its own questions while the place they were
    // given at is taken: offline (L, which ends the game there), the place
    // taken by the host's own id elsewhere, whose empty line goes on with
    // the game, or by a page that holds nobody, whose line counts for
    // nothing; or online with what it sends held on the way, several
    // answers given meanwhile. None reaches the log, each page that had an
    // entry passed over says so, every page shows the same screen as a
    // new device does, and the host's page has one connection and plays on.
    for (const [cut, writer, what] of [
      [true, asHost, "offline, the place taken by the host's id"],
      [true, intruder, "offline, the place taken by a page that holds nobody"],
      [false, intruder, "held, the place taken by a page that holds nobody"],
    ]) {
      trace(what);
      await playTo((screen, label) => label === "Aino");
      const prompt = await playTo((screen) => screen.trimEnd().endsWith("lopettaaksesi pelin."));
      assert.equal(prompt.page, host);
      await clearNotices(pages);
      const place = record.entries.length;
      if (cut) {
        way.cut();
        assert.equal(await waitLong(() => connection(host), OFFLINE, TIMEOUT), OFFLINE);
        await give(host, "L");
        assert.equal(await waitLong(() => notice(host), "Peli päättyi.", TIMEOUT), "Peli päättyi.");
      } else {
        way.hold();
        // The host's questions in a row: the prompt, and those after it that
        // are still the host's.
        let given = 0;
        let screen = prompt.screen;
        while (given < 3 && await turnShown(host) === "") {
          await give(host, answerFor(screen));
          ++given;
          await waitLong(async () => visible(await terminalText(host)) !== screen, true, TIMEOUT);
          screen = await sameScreen([host]);
        }
        assert.ok(given >= 2, "fewer than two answers in a row on the host's questions");
      }
      const entry = await write(writer, (made) => made.answer(""));
      const counts = writer === asHost;
      const others = pages.filter((page) => page !== host);
      const goingOn = await sameScreen(others);
      if (counts) assert.notEqual(goingOn, prompt.screen);
      else assert.equal(goingOn, prompt.screen);
      if (cut) way.mend();
      else way.release();
      assert.equal(await waitLong(() => connection(host), "", RECONNECT), "");
      assert.equal(await sameScreen(pages), goingOn);
      for (const page of pages) {
        const wanted = page === host || !counts ? UNFIT : "";
        assert.equal(await waitLong(() => notice(page), wanted, TIMEOUT), wanted, `${what}: notice`);
      }
      await pause(500);
      assert.deepEqual(record.entries.slice(place), [entry], `${what}: the host's answers reached the log`);
      assert.equal(await openSockets(host), 1, `${what}: the host's page has a stray connection`);
      const newDevice = await open(linked);
      assert.equal(await sameScreen([...pages, newDevice]), goingOn);
      await newDevice.browserContext().close();
      await step();
    }

    // The games' server goes away: the host reloads and keeps the game,
    // answers on its own, and a page opening the link says it is offline;
    // once the server is back, the host's answer reaches it and every page.
    trace("the games' server away");
    const hosts = await playTo((screen, label) => holders.get(label) === host);
    for (const made of clients.splice(0)) await made.close();
    await stop(games.child);
    for (const page of pages) assert.equal(await waitLong(() => connection(page), OFFLINE, TIMEOUT), OFFLINE);
    await host.reload();
    assert.equal(visible(await waitForText(host, hosts.screen.split("\n").pop())), hosts.screen);
    assert.equal(await waitLong(() => connection(host), OFFLINE, TIMEOUT), OFFLINE);
    assert.equal(await turnShown(host), "");
    await give(host, answerFor(hosts.screen));
    assert.notEqual(await waitLong(async () => visible(await terminalText(host)) !== hosts.screen, true,
                                   TIMEOUT), false);
    // The screen the answer leads to, once it has stopped changing (the
    // echo of the answer comes first).
    const offlineScreen = await sameScreen([host]);
    const stranded = await open(linked);
    assert.equal(await waitLong(() => connection(stranded), OFFLINE, TIMEOUT), OFFLINE);
    assert.equal(await notice(stranded), WAITING);
    games = await startServe(site, gameOptions, games.port);
    pages = [host, second, late, stranded];
    for (const page of pages) assert.equal(await waitLong(() => connection(page), "", RECONNECT), "");
    assert.equal(await sameScreen(pages), offlineScreen);
    const answersBefore = record.answers().length;
    record = await client();
    assert.equal(await waitLong(() => record.answers().length, answersBefore + 1, TIMEOUT), answersBefore + 1,
                 "the host's offline answer never reached the server");
    await stranded.close();
    pages = [host, second, late];

    // What no page can change: the setup proposed again, by the host's id
    // or another's, and an answer before the end. The server keeps the
    // first setup and refuses the answer as late, and a page opened
    // afterwards plays the first game.
    trace("what no page changes");
    const setup = record.setup;
    const length = record.entries.length;
    for (const identity of [hostIdentity, await identityOf(second, room)]) {
      const made = await logClient(gameAddress, room, {
        ...identity, setup: { seed: (setup.seed + 1) % 2 ** 32, computers: 3, language: "en" },
      });
      clients.push(made);
      assert.deepEqual(made.setup, setup, "a setup proposed again was taken");
      made.answer("", 0);
      await made.until((c) => c.refusals.length === 1, "the refusal");
      assert.deepEqual(made.refusals, [{ t: "refused", n: 0, why: "late" }]);
    }
    assert.equal(record.entries.length, length);
    const after = await open(linked);
    const screen = await sameScreen([...pages, after]);
    assert.equal(await screensDrawn(after), 1);
    await after.close();
    await step();
    assert.notEqual(await sameScreen(pages), screen);

    assert.deepEqual(errors, []);
    console.log("shared game faults: unfit lines, claims, answers whose place was taken, server away, " +
                "what no page changes: ok");
  } catch (error) {
    if (errors.length > 0) console.error(errors.join("\n"));
    for (const page of opened) {
      console.error(JSON.stringify(await page.evaluate(() => window.rerizevCloses).catch(() => "closed")));
    }
    throw error;
  } finally {
    for (const made of clients) await made.close();
    await close();
    way.close();
    lateWay.close();
    await stop(games.child);
    await stop(siteServer.child);
    for (const folder of [siteData, gameData]) fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
