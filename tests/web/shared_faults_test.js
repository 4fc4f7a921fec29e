#!/usr/bin/env node
// What could break a shared game, tried on open pages and on pages that
// replay the record (a reloaded page, a new device), in a real, headless
// Chromium. The site comes from one web/serve.js and the records from
// another (?server=), so that the record server can go away while the site
// stays; the host reaches the record server through a relay this test can
// cut, to be offline while the others go on.
//
// One game, a computer trader and two people (the host's Aino, another
// page's Eino). Entries that count for nothing are passed over on every
// page with one line of notice and leave the screen as it was: a line
// holding a carriage return or a line feed, a key where a line is asked, a
// line at a pause, an answer from a page that holds another person, an
// answer given by a page that held no seat then (even once that page has
// taken the seat: a reloaded page and a new device agree). A claim of the
// computer trader's number changes nobody's turn. An answer given offline
// at the place another answer took meanwhile is passed over, whichever of
// the two the record orders first; a page that reloads while the record
// server is away keeps the game and its answers reach the server once it
// is back; a page that opens the link then says it is offline. The record
// server refuses an overwritten setup, a deletion and an insertion, and
// later pages still play the first game. A page that catches up draws the
// screen it reaches once, not every screen on the way.
//
// Usage: node tests/web/shared_faults_test.js build-web/site [chromium]
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const {
  TIMEOUT, launch, pause, terminalText, visible, waitForText, answer, paste, notice, unpaced,
} = require("./page_driver");
const {
  PAUSE, UNFIT, OFFLINE, startServer, stopServer, recordClient, closeRecord, turnShown, connection,
  ownPlayers, takeSeat, sameScreen, ownerOf, answerFor, give,
} = require("./shared_test");

const chromium = process.argv[3] || "/usr/bin/chromium";
const WAITING = "Haetaan yhteistä peliä palvelimelta...";
const COMPUTER = "Onni Ostaja";
const CLEAR = "\x1b[2J";
// Reconnecting waits out the provider's growing delays.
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

// A relay from a port of its own to the record server: cut() drops its
// connections and holds new ones unanswered; mend() lets them through.
function relay(target) {
  const links = new Set();
  let held = [];
  let open = true;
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
    client.pipe(upstream);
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
    close() {
      for (const client of [...links, ...held]) client.destroy();
      server.close();
    },
  })));
}

// Everything the page's terminal is given to write, from the page's start
// (a screen drawn is one clearing), and how each of its record connections
// closed (code, reason, milliseconds open), shown when the test fails.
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

const pageId = (page, room) =>
  page.evaluate((name) => sessionStorage.getItem(`rerizev.sharedPage.${name}`), room);
const clearNotices = (pages) =>
  Promise.all(pages.map((page) => page.$eval("#notice", (element) => { element.textContent = ""; })));

// The record client that wrote each entry of the log, by the page it names:
// the newest answer's.
function clientOfLastAnswer(record, page) {
  let client = null;
  for (let item = record.log._start; item; item = item.right) {
    if (item.deleted) continue;
    for (const entry of item.content.getContent()) {
      if (entry && "a" in entry && entry.p === page) client = item.id.client;
    }
  }
  assert.notEqual(client, null, "no answer of the page in the record");
  return client;
}

async function main() {
  const siteData = fs.mkdtempSync(path.join(os.tmpdir(), "rerizev-site-"));
  const recordData = fs.mkdtempSync(path.join(os.tmpdir(), "rerizev-records-"));
  const siteServer = await startServer(0, siteData);
  let records = await startServer(0, recordData);
  const way = await relay(records.port);
  const recordAddress = `ws://127.0.0.1:${records.port}`;
  const direct = `${siteServer.address}?server=${recordAddress}`;
  const { browser, close } = await launch(chromium, ["--window-size=1100,800"]);
  const errors = [];
  const opened = [];
  const open = async (url) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1100, height: 800 });
    await keepEveryWrite(page);
    await unpaced(page);
    page.on("pageerror", (error) => errors.push(String(error)));
    await page.goto(url);
    opened.push(page);
    return page;
  };
  const clients = [];
  const client = async (clientID) => {
    const made = await recordClient(recordAddress, room, clientID);
    clients.push(made);
    return made;
  };
  let room = null;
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
    const linked = `${direct}#${room}`;
    // Answers are typed once the server has the game.
    let record = await client();
    assert.equal(await waitLong(() => typeof record.meta.get("host"), "string", TIMEOUT), "string");
    await answer(host, "Aino");
    await answer(host, "Eino");
    await paste(host, "\ne\ne\n");
    await waitForText(host, "lopettaaksesi pelin.");
    const second = await open(linked);
    await waitForText(second, "lopettaaksesi pelin.");
    await takeSeat(second, "Eino");
    assert.equal(await waitLong(() => ownPlayers(second), "Pelaat: Eino", TIMEOUT), "Pelaat: Eino");
    let pages = [host, second];
    const hostId = record.meta.get("host");
    const secondId = await pageId(second, room);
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
      const before = record.answers.length;
      trace(pages.indexOf(page), JSON.stringify(answerFor(screen)), screen.split("\n").pop());
      await give(page, answerFor(screen));
      assert.equal(await waitLong(() => record.answers.length, before + 1, TIMEOUT), before + 1);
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
    // An entry that counts for nothing: every page says so once and shows
    // the screen it showed.
    const passedOver = async (entry, what) => {
      const screen = await sameScreen(pages);
      await clearNotices(pages);
      record.log.push(["n" in entry ? entry : { ...entry, n: record.log.length }]);
      for (const page of pages) {
        assert.equal(await waitLong(() => notice(page), UNFIT, TIMEOUT), UNFIT, what);
      }
      assert.equal(await sameScreen(pages), screen, `${what} changed the screen`);
    };

    // Lines that fit no question: on the table's question (the host's),
    // and on a pause.
    trace("lines that fit nothing");
    await playTo((screen) => screen.trimEnd().endsWith("lopettaaksesi pelin."));
    for (const [entry, what] of [
      [{ a: "\r", p: hostId }, "a carriage return"],
      [{ a: "\n", p: hostId }, "a line feed"],
      [{ a: "L\r\n", p: hostId }, "a line ending in CR LF"],
      [{ a: null, p: hostId }, "a key where a line is asked"],
      [{ a: "", p: secondId }, "a line from the page holding Eino on the table's question"],
      [{ a: "", p: hostId, n: record.log.length + 1 }, "a line given at another place"],
    ]) await passedOver(entry, what);
    const atPause = await playTo((screen) => screen.trimEnd().endsWith(PAUSE));
    await passedOver({ a: "", p: await pageId(atPause.page, room) }, "a line at a pause");

    // A claim of the computer trader's number: passed over, the trader
    // plays on and its pauses stay the host's.
    trace("the computer trader's number claimed");
    record.log.push([{ s: 1, p: secondId }]);
    await playTo((screen) => screen.includes("Pelikierros 3 alkaa."));

    // On Eino's turn: the host's answer (the host holds Aino) is passed
    // over, and so is one from a page that holds nobody, also once that page
    // has taken Eino: a reloaded page and a new device agree.
    trace("answers from pages that do not hold the turn");
    const einos = await playTo((screen, label) => label === "Eino");
    await passedOver({ a: answerFor(einos.screen), p: hostId }, "the host's answer on Eino's turn");
    const late = await open(linked);
    pages = [host, second, late];
    await sameScreen(pages);
    assert.equal(await screensDrawn(late), 1, "the late page drew the screens on the way");
    await passedOver({ a: answerFor(einos.screen), p: await pageId(late, room) },
                     "an answer from a page that held no seat");
    await takeSeat(late, "Eino");
    holders.set("Eino", late);
    const moved = "Eino pelaa nyt toisella laitteella.";
    assert.equal(await waitLong(() => notice(second), moved, TIMEOUT), moved);
    await host.reload();
    const fresh = await open(linked);
    assert.equal(await sameScreen([...pages, fresh]), einos.screen);
    for (const page of [host, fresh]) assert.equal(await screensDrawn(page), 1);
    await fresh.close();
    assert.equal((await owner()).page, late);

    // The host offline gives L on the table's question while another
    // client gives an empty line at the same place: the record keeps the
    // other one (whether it orders the host's after it, which then stands
    // at the wrong place, or before it, which the server refuses), and
    // every page shows the game going on.
    for (const [after, what] of [[true, "ordered after"], [false, "ordered before"]]) {
      trace(`an offline answer ${what} another`);
      // The host's answer on Aino's turn names its client in the record.
      await playTo((screen, label) => label === "Aino");
      await step();
      const prompt = await playTo((screen) => screen.trimEnd().endsWith("lopettaaksesi pelin."));
      assert.equal(prompt.page, host);
      const hostClient = clientOfLastAnswer(record, hostId);
      way.cut();
      assert.equal(await waitLong(() => connection(host), OFFLINE, TIMEOUT), OFFLINE);
      const place = record.log.length;
      await give(host, "L");
      assert.equal(await waitLong(() => notice(host), "Peli päättyi.", TIMEOUT), "Peli päättyi.");
      const other = await client(after ? hostClient - 1 : hostClient + 1);
      other.log.push([{ a: "", p: hostId, n: place }]);
      const others = pages.filter((page) => page !== host);
      const goingOn = await sameScreen(others);
      assert.notEqual(goingOn, prompt.screen);
      await clearNotices(pages);
      way.mend();
      assert.equal(await waitLong(() => connection(host), "", RECONNECT), "");
      const hostEntries = () => record.log.toArray().slice(place)
        .filter((entry) => "a" in entry && entry.a === "L").length;
      if (after) {
        assert.equal(await waitLong(hostEntries, 1, TIMEOUT), 1, "the host's L never reached the record");
        for (const page of pages) assert.equal(await waitLong(() => notice(page), UNFIT, TIMEOUT), UNFIT);
      }
      assert.equal(await sameScreen(pages), goingOn);
      if (!after) assert.equal(hostEntries(), 0, "the server took an insertion");
      const newDevice = await open(linked);
      assert.equal(await sameScreen([...pages, newDevice]), goingOn);
      await newDevice.close();
    }

    // The record server goes away: the host reloads and keeps the game,
    // answers on its own, and a page opening the link says it is offline;
    // once the server is back, the host's answer reaches it and every page.
    trace("the record server away");
    const hosts = await playTo((screen, label) => holders.get(label) === host);
    for (const made of clients.splice(0)) closeRecord(made);
    await stopServer(records.server);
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
    records = await startServer(records.port, recordData);
    pages = [host, second, late, stranded];
    for (const page of pages) assert.equal(await waitLong(() => connection(page), "", RECONNECT), "");
    assert.equal(await sameScreen(pages), offlineScreen);
    const answersBefore = record.answers.length;
    record = await client();
    assert.equal(await waitLong(() => record.answers.length, answersBefore + 1, TIMEOUT), answersBefore + 1,
                 "the host's offline answer never reached the server");
    await stranded.close();
    pages = [host, second, late];

    // Changes the record server refuses: the setup written over, an entry
    // deleted, one inserted before the end. Each client is closed with the
    // refusal, and a page opened afterwards plays the first game.
    trace("changes the server refuses");
    for (const [change, what] of [
      [(made) => made.meta.set("seed", record.meta.get("seed") + 1), "the seed written over"],
      [(made) => made.meta.set("host", secondId), "the host written over"],
      [(made) => made.log.delete(0, 1), "an entry deleted"],
      [(made) => made.log.insert(0, [{ a: "", p: hostId, n: 0 }]), "an entry inserted"],
    ]) {
      const made = await recordClient(recordAddress, room);
      const closed = new Promise((resolve) => made.provider.on("close", ({ event }) => resolve(event.code)));
      change(made);
      assert.equal(await closed, 4400, `${what}: not refused`);
      closeRecord(made);
    }
    const after = await open(linked);
    const screen = await sameScreen([...pages, after]);
    assert.equal(await screensDrawn(after), 1);
    await after.close();
    await step();
    assert.notEqual(await sameScreen(pages), screen);

    assert.deepEqual(errors, []);
    console.log("shared game faults: unfit lines, claims, offline answers, server away, refused changes: ok");
  } catch (error) {
    if (errors.length > 0) console.error(errors.join("\n"));
    for (const page of opened) {
      console.error(JSON.stringify(await page.evaluate(() => window.rerizevCloses).catch(() => "closed")));
    }
    throw error;
  } finally {
    for (const made of clients) closeRecord(made);
    await close();
    way.close();
    await stopServer(records.server);
    await stopServer(siteServer.server);
    for (const folder of [siteData, recordData]) fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
