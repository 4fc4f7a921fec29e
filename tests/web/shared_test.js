#!/usr/bin/env node
// A game shared by several pages, in a real, headless Chromium, through the
// site's own server (web/serve.js on 127.0.0.1, a free port): one page
// creates the game with a computer trader and registers three people, two
// pages open its link and take one person each; they play, each page typing
// only on its own turns, and after every answer every page shows the same
// screen. Typing out of turn changes nothing; a reloaded page and a page
// that joins late catch up; the server stopped and started again loses
// nothing; a player moves to another device and the old page is told; the
// same seed and answers played alone show the same screen; a hostile
// record (answers that do not fit, junk of every type, a seat taken twice)
// gives one line of notice on every page and no crash. A game shared in
// English is played in English by a page in a Finnish browser, each page
// waiting over the computer trader's answers on its own. A second game, with
// a winning sum just above the start money, is played to its end: every
// page shows the victory screen, only the host's L ends it, and then every
// page shows the game over.
//
// Every page is opened in a browser context of its own, as on a device of
// its own. TRACE=1 prints the steps.
//
// Usage: node tests/web/shared_test.js build-web/site [chromium]
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { spawn } = require("node:child_process");
const { createRequire } = require("node:module");
const {
  launch, pause, terminalText, visible, waitForText, waitFor, answer, paste, notice,
  gameArguments, heldTimers, runHeld, watchedPage,
} = require("./page_driver");
const { freePort } = require("./servers");
const {
  PAUSE, OFFLINE, turnShown, connection, ownPlayers, seatChoices, takeSeat, sameScreen, ownerOf, answerFor,
  give, openDevice,
} = require("./shared_pages");

const webRequire = createRequire(path.join(__dirname, "..", "..", "web", "package.json"));
const Y = webRequire("yjs");
const { HocuspocusProvider } = webRequire("@hocuspocus/provider");
const WebSocket = webRequire("ws");

const site = path.resolve(process.argv[2] || "build-web/site");
const chromium = process.argv[3] || "/usr/bin/chromium";
const serveScript = path.join(__dirname, "..", "..", "web", "serve.js");

const UNFIT = "Yhteisessä pelissä oli vastaus, joka ei sovi peliin; se ohitettiin.";
// A page that never opened the game.
const INTRUDER = "f".repeat(32);
const DAMAGED = "Yhteistä peliä ei voitu avata: sen tiedot ovat vialliset.";

// The server on port (a free one when none is given), keeping its games in
// data; resolves to it and its address.
async function startServer(port, data) {
  port = port || await freePort();
  const server = spawn(process.execPath, [serveScript, "--port", String(port), "--host", "127.0.0.1",
                                          "--site", site, "--data", data],
                       { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (bytes) => {
      text += bytes;
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (found) resolve({ server, address: found[0], port: Number(found[1]) });
    });
    server.on("exit", (code) => reject(new Error(`serve.js exited with ${code}`)));
  });
}

function stopServer(server) {
  return new Promise((resolve) => {
    server.removeAllListeners("exit");
    server.on("exit", resolve);
    server.kill("SIGKILL");
  });
}

// The record as a program other than the page sees it: a document of its
// own, synced through the server (address: http:// or ws://).
async function recordClient(address, room, clientID) {
  const doc = new Y.Doc();
  // A client number of the test's choosing orders this client's entries
  // against another's given at the same place at once.
  if (clientID !== undefined) doc.clientID = clientID;
  const provider = new HocuspocusProvider({ url: address.replace("http", "ws").replace(/\/$/, ""),
                                            name: room, document: doc, WebSocketPolyfill: WebSocket,
                                            awareness: null });
  await new Promise((resolve) => provider.on("synced", resolve));
  const log = doc.getArray("log");
  // The answers of the log, as the page gave them.
  const answers = { get length() { return log.toArray().filter((entry) => entry && "a" in entry).length; },
                    toArray: () => log.toArray().filter((entry) => entry && "a" in entry) };
  return { doc, provider, log, answers, meta: doc.getMap("game") };
}

// The provider's socket and timers go with it, or node keeps running after
// the test.
function closeRecord(record) {
  record.provider.destroy();
}

// Plays until the opening of round `round`, each answer given on the page
// whose question it is, every page showing the same screen after every
// answer. Once a round, a page whose question it is not types an answer
// first, which changes nothing.
async function playUntil(pages, round, record) {
  if (process.env.TRACE) console.log("playing until round", round);
  let triedOutOfTurn = false;
  for (;;) {
    const screen = await sameScreen(pages);
    if (screen.includes(`Pelikierros ${round} alkaa.`)) return screen;
    const owner = await ownerOf(pages);
    const line = answerFor(screen);
    if (process.env.TRACE) console.log(pages.indexOf(owner), JSON.stringify(line), screen.split("\n").pop());
    if (!triedOutOfTurn) {
      const other = pages.find((page) => page !== owner);
      const before = record.answers.length;
      await give(other, line === null ? "7" : line);
      await pause(200);
      assert.equal(await sameScreen(pages), screen, "typing out of turn changed the screen");
      assert.equal(record.answers.length, before, "typing out of turn wrote an answer");
      triedOutOfTurn = true;
    }
    const before = record.answers.length;
    await give(owner, line);
    assert.equal(await waitFor(() => record.answers.length, before + 1), before + 1);
    if (screen.includes("Pelikierros")) triedOutOfTurn = false;
  }
}

async function main() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "rerizev-games-"));
  let { server, address, port } = await startServer(0, data);
  const { browser, close } = await launch(chromium, ["--window-size=1100,800"]);
  const errors = [];
  // Every page in a browser context of its own, as on a device of its own:
  // pages of one context share their storage.
  const open = (url) => openDevice(browser, url, errors);
  let record = null;
  let endRecord = null;
  try {
    // The host: one computer trader chosen, then "Pelaa yhdessä" on the new
    // game. The link names a room of 128 random bits.
    if (process.env.TRACE) console.log("step 1");
    const host = await open(address);
    await host.evaluate(() => {
      localStorage.setItem("rerizev.computers", "1");
      localStorage.removeItem("rerizev.savedGame");
    });
    await host.reload();
    await waitForText(host, "Anna pelaajan 2 nimi:");
    const single = visible(await terminalText(host));
    await host.click("#share");
    const linkShown = () => host.$eval("#share-link", (element) => element.value);
    await waitFor(async () => /#[0-9a-f]{32}$/.test(await linkShown()), true);
    const shareLink = await linkShown();
    assert.match(shareLink, /^http:\/\/127\.0\.0\.1:\d+\/#[0-9a-f]{32}$/);
    const room = shareLink.split("#")[1];
    assert.equal(visible(await waitForText(host, "Anna pelaajan 2 nimi:")), single);
    record = await recordClient(address, room);
    // The link is shown at once; the setup reaches the server soon after.
    assert.equal(await waitFor(() => typeof record.meta.get("host"), "string"), "string");
    const hostId = record.meta.get("host");

    // The registration and the table's settings, all the host's.
    if (process.env.TRACE) console.log("step 2");
    await answer(host, "Aino");
    await answer(host, "Eino");
    await answer(host, "Kaisa");
    await paste(host, "\ne\ne\n");
    await waitForText(host, "lopettaaksesi pelin.");

    // Two pages join: each sees the people (not the computer trader) and
    // takes one; the host keeps the one nobody took.
    if (process.env.TRACE) console.log("step 3");
    const second = await open(shareLink);
    const third = await open(shareLink);
    await waitForText(second, "lopettaaksesi pelin.");
    assert.deepEqual(await seatChoices(second), ["Aino", "Eino", "Kaisa"]);
    await takeSeat(second, "Eino");
    assert.equal(await waitFor(() => ownPlayers(second), "Pelaat: Eino"), "Pelaat: Eino");
    await waitForText(third, "lopettaaksesi pelin.");
    assert.deepEqual(await waitFor(async () => (await seatChoices(third)).join("|"),
                                   "Aino|Eino (toisella laitteella)|Kaisa"),
                     "Aino|Eino (toisella laitteella)|Kaisa");
    await takeSeat(third, "Kaisa");
    assert.equal(await waitFor(() => ownPlayers(third), "Pelaat: Kaisa"), "Pelaat: Kaisa");
    assert.equal(await waitFor(() => ownPlayers(host), "Pelaat: Aino"), "Pelaat: Aino");
    let pages = [host, second, third];
    assert.equal(await turnShown(second), "Vuorossa: Pelin aloittaja");

    // Two rounds, every page typing on its own turns only.
    if (process.env.TRACE) console.log("step 4");
    await playUntil(pages, 3, record);

    // A page reloaded mid-game shows the same screen, still holds its player
    // and goes on.
    if (process.env.TRACE) console.log("step 5");
    await answer(host, "");
    await sameScreen(pages);
    await second.reload();
    await sameScreen(pages);
    assert.equal(await waitFor(() => ownPlayers(second), "Pelaat: Eino"), "Pelaat: Eino");

    // A page that joins late catches up with the whole record.
    if (process.env.TRACE) console.log("step 6");
    const late = await open(shareLink);
    await sameScreen([...pages, late]);
    await late.close();

    // The server stops: every page says so in one line, and the page whose
    // question it is goes on alone; its answers reach the others once the
    // server is back.
    if (process.env.TRACE) console.log("step 7");
    await playUntil(pages, 4, record);
    closeRecord(record);
    await stopServer(server);
    for (const page of pages) assert.equal(await waitFor(() => connection(page), OFFLINE), OFFLINE);
    let owner = await ownerOf(pages);
    const alone = visible(await terminalText(owner));
    await give(owner, answerFor(alone));
    await waitFor(async () => visible(await terminalText(owner)) !== alone, true);
    // Once it has stopped changing: the echo of the answer comes first.
    const offlineScreen = await sameScreen([owner]);
    assert.notEqual(offlineScreen, alone);
    ({ server } = await startServer(port, data));
    for (const page of pages) assert.equal(await waitFor(() => connection(page), ""), "");
    assert.equal(await sameScreen(pages), offlineScreen);
    record = await recordClient(address, room);
    await playUntil(pages, 5, record);

    // A player moves to another device: the new page takes Kaisa, the old
    // one is told and no longer answers for her.
    if (process.env.TRACE) console.log("step 8");
    const moved = await open(shareLink);
    await waitFor(async () => (await seatChoices(moved)).length, 3);
    await takeSeat(moved, "Kaisa");
    const movedNotice = "Kaisa pelaa nyt toisella laitteella.";
    assert.equal(await waitFor(() => notice(third), movedNotice), movedNotice);
    assert.equal(await waitFor(() => ownPlayers(third), ""), "");
    await third.close();
    pages = [host, second, moved];

    // A hostile record: answers that fit no question (a number, a text, a
    // line given by a page that holds no player, a key for a line), junk in
    // the seats and the claims, a seat taken twice by pages that do not
    // exist. Every page shows one line of notice and the game goes on alike.
    if (process.env.TRACE) console.log("step 9");
    await sameScreen(pages);
    // Junk of every kind is refused by the server, which closes the
    // connection that sent it; the pages see none of it.
    const junk = await recordClient(address, room);
    const closed = new Promise((resolve) => junk.provider.on("close", ({ event }) => resolve(event.code)));
    junk.log.push([42, "1", [1], { a: 5, p: hostId, n: 0 }, null, new Y.Map()]);
    assert.equal(await closed, 4400);
    closeRecord(junk);
    // Entries of the right shape that count for nothing here: a line from a
    // page that holds no player, a line holding a carriage return, a line
    // given at another place than it stands, and a claim of the computer
    // trader's seat. Every page shows one line of notice and the game goes
    // on alike.
    const base = record.log.length;
    record.log.push([{ a: "1", p: INTRUDER, n: base }, { a: "1\r2", p: hostId, n: base + 1 },
                     { a: "", p: hostId, n: base + 1 }, { s: 1, p: INTRUDER }]);
    for (const page of pages) assert.equal(await waitFor(() => notice(page), UNFIT), UNFIT);
    await playUntil(pages, 6, record);

    // The same seed and answers played alone show the same screen.
    if (process.env.TRACE) console.log("step 10");
    const finalScreen = await sameScreen(pages);
    const alonePage = await open(address);
    await alonePage.evaluate((saved) => localStorage.setItem("rerizev.savedGame", saved), JSON.stringify({
      format: 1, seed: record.meta.get("seed"), computers: 1, tab: "x",
      answers: record.log.toArray().filter((entry, index) => "a" in entry && entry.n === index &&
        entry.p !== INTRUDER && (entry.a === null || !/[\r\n]/.test(entry.a)))
        .map((entry) => entry.a),
    }));
    await alonePage.reload();
    await waitForText(alonePage, "Pelikierros 6 alkaa.");
    assert.equal(await sameScreen([alonePage]), finalScreen);
    assert.equal(await notice(alonePage), "");

    // A record whose game no page can play (nine computer traders, a seed
    // beyond 32 bits, a strength or a language no page knows): the page
    // that opens it says so and plays nothing.
    const badSetups = [{ seed: 5, computers: 9 }, { seed: 2 ** 32, computers: 1 },
                       { seed: 5, computers: 1, strength: "expert" },
                       { seed: 5, computers: 1, language: "sv" }];
    for (const [index, setup] of badSetups.entries()) {
      const room = "abcd"[index].repeat(32);
      const bad = await recordClient(address, room);
      bad.doc.transact(() => {
        for (const [key, value] of Object.entries({ format: 2, ...setup, host: INTRUDER })) {
          bad.meta.set(key, value);
        }
      });
      const badPage = await open(`${address}#${room}`);
      assert.equal(await waitFor(() => notice(badPage), DAMAGED), DAMAGED);
      closeRecord(bad);
      await badPage.close();
    }

    // A game played to its end: start money 100 and a winning sum of 101,
    // so the first euro given wins. A joiner's Aino sponsors the other
    // joiner's Kaisa; every page shows the victory screen, whose wait only
    // the host answers, and once the host types L every page shows the game
    // over.
    if (process.env.TRACE) console.log("step 11");
    const endHost = await open(address);
    await waitForText(endHost, "Anna pelaajan 1 nimi:");
    await endHost.click("#share");
    await waitFor(async () => /#[0-9a-f]{32}$/.test(await endHost.$eval("#share-link",
      (element) => element.value)), true);
    const endLink = await endHost.$eval("#share-link", (element) => element.value);
    endRecord = await recordClient(address, endLink.split("#")[1]);
    // The people, the catalogue as it is, and the settings: start money,
    // winning sum, interest, most bought, most sold, largest loan.
    await paste(endHost, "Aino\nEino\nKaisa\n\nE\nK\n100\n101\n10\n10\n10\n100\n");
    await waitForText(endHost, "Pelikierros 1 alkaa.          Rahamäärä, jolla voittaa pelin: 101");
    const [endSecond, endThird] = await Promise.all([open(endLink), open(endLink)]);
    await waitFor(async () => (await seatChoices(endSecond)).length, 3);
    await takeSeat(endSecond, "Aino");
    assert.equal(await waitFor(() => ownPlayers(endSecond), "Pelaat: Aino"), "Pelaat: Aino");
    await waitFor(async () => (await seatChoices(endThird)).length, 3);
    await takeSeat(endThird, "Kaisa");
    assert.equal(await waitFor(() => ownPlayers(endThird), "Pelaat: Kaisa"), "Pelaat: Kaisa");
    const endPages = [endHost, endSecond, endThird];
    // Each answer on the page whose question it is, after which every page
    // shows the same screen.
    const play = async (page, line, wanted) => {
      const screen = await sameScreen(endPages);
      assert.equal(await ownerOf(endPages), page, `not this page's question:\n${screen}`);
      const before = endRecord.answers.length;
      await give(page, line);
      assert.equal(await waitFor(() => endRecord.answers.length, before + 1), before + 1);
      await waitForText(page, wanted);
      return sameScreen(endPages);
    };
    await play(endHost, "", "Tee valintasi, Aino:");
    await play(endSecond, "6", "Valintasi:");
    await play(endSecond, "3", "Kuinka suurella rahasummalla haluat sponsoroida? (1 - 100):");
    const victory = await play(endSecond, "1", "Kirjoita L lopettaaksesi pelin.");
    assert.match(victory, /^ *Pelaaja 3\. Kaisa voitti!!!!$/m);
    assert.match(victory, /^Kirjoita L lopettaaksesi pelin\.$/m);
    assert.doesNotMatch(victory, /Pelikierros 1 alkaa\./);
    for (const page of [endSecond, endThird]) {
      assert.equal(await turnShown(page), "Vuorossa: Pelin aloittaja");
    }
    // The joiners' L, the winner's page's included, changes nothing; the
    // host's line that is not L leaves the game waiting.
    const answersAtVictory = endRecord.answers.length;
    for (const page of [endThird, endSecond]) await give(page, "L");
    await pause(200);
    assert.equal(await sameScreen(endPages), victory, "a joiner's L changed the victory screen");
    assert.equal(endRecord.answers.length, answersAtVictory, "a joiner's L was recorded");
    const waiting = await play(endHost, "jatketaan", "jatketaan");
    assert.equal(waiting, `${victory}\njatketaan`);
    for (const page of endPages) assert.equal(await notice(page), "");
    await give(endHost, "L");
    const over = "Peli päättyi.";
    for (const page of endPages) {
      assert.equal(await waitFor(() => notice(page), over), over);
      assert.equal(await turnShown(page), "");
    }
    assert.equal(await sameScreen(endPages), `${waiting}\nL`);
    assert.deepEqual(endRecord.answers.toArray().slice(-2).map((entry) => entry.a),
                     ["jatketaan", "L"]);
    // Typing after the end gives no answer.
    const answersAtEnd = endRecord.answers.length;
    for (const page of endPages) await give(page, "L");
    await pause(200);
    assert.equal(endRecord.answers.length, answersAtEnd);

    // A game shared from a page in English with a hard computer trader:
    // the record's setup holds both, and a page that joins from a Finnish
    // browser plays it in English. Each page waits over the trader's
    // answers on its own: the joiner, its pace a second on a clock the
    // test holds, replays the registration without waiting, then waits at
    // each answer of the trader's turn that the host (answering at once)
    // has long passed, and comes to the same screen.
    if (process.env.TRACE) console.log("step 12");
    const englishHost = await open(address);
    await englishHost.evaluate(() => {
      for (const [key, value] of [["language", "en"], ["strength", "hard"], ["computers", "1"]]) {
        localStorage.setItem(`rerizev.${key}`, value);
      }
      localStorage.removeItem("rerizev.savedGame");
    });
    await englishHost.reload();
    await waitForText(englishHost, "Enter the name of player 2:");
    await englishHost.click("#share");
    await waitFor(async () => /#[0-9a-f]{32}$/.test(await englishHost.$eval("#share-link",
      (element) => element.value)), true);
    const englishLink = await englishHost.$eval("#share-link", (element) => element.value);
    const englishRecord = await recordClient(address, englishLink.split("#")[1]);
    await waitFor(() => englishRecord.meta.has("host"), true);
    assert.deepEqual([englishRecord.meta.get("strength"), englishRecord.meta.get("language")],
                     ["hard", "en"]);
    closeRecord(englishRecord);
    await paste(englishHost, "Aino\n\nN\nN\n");
    await waitForText(englishHost, "Press Enter to continue, or type Q to quit the game.");
    const { context: joinerContext, page: joiner } = await watchedPage(browser, errors);
    // The joiner's page speaks English too, so its own line says whose
    // question it is in English.
    await joiner.evaluateOnNewDocument(() => {
      localStorage.setItem("rerizev.pace", "1000");
      localStorage.setItem("rerizev.language", "en");
    });
    await joiner.goto(englishLink);
    await waitForText(joiner, "Press Enter to continue, or type Q to quit the game.");
    assert.equal(await waitFor(() => turnShown(joiner), "Now playing: The host"), "Now playing: The host");
    assert.equal(await sameScreen([englishHost, joiner]), visible(await terminalText(englishHost)));
    assert.deepEqual((await gameArguments(joiner)).pop().slice(1),
                     ["--computers", "1", "--strength", "hard", "--pace", "1000", "--language", "en"]);
    assert.deepEqual(await heldTimers(joiner), []);
    await give(englishHost, "");
    await waitForText(englishHost, "Make your choice, Aino:");
    assert.deepEqual(await waitFor(async () => (await heldTimers(joiner)).length, 1), 1);
    assert.ok(!(await terminalText(joiner)).includes("Make your choice, Aino:"));
    while (!(await terminalText(joiner)).includes("Make your choice, Aino:")) {
      if ((await heldTimers(joiner)).length > 0) await runHeld(joiner);
      else await pause(20);
    }
    await sameScreen([englishHost, joiner]);
    await joinerContext.close();

    assert.deepEqual(errors, []);
    console.log("shared game: 3 pages, reload, late join, server restart, move, hostile record, " +
                "in English, paced, played to its end: ok");
  } finally {
    if (endRecord) closeRecord(endRecord);
    if (record) closeRecord(record);
    await close();
    await stopServer(server);
    fs.rmSync(data, { recursive: true, force: true });
  }
}

module.exports = {
  PAUSE, UNFIT, OFFLINE, site, freePort, startServer, stopServer, recordClient, closeRecord,
  turnShown, connection, ownPlayers, seatChoices, takeSeat, sameScreen, ownerOf, answerFor, give,
};

// The shared game's other tests take the helpers above.
if (require.main === module) {
  main().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}
