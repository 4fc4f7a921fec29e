#!/usr/bin/env node
// A game shared by several pages, in a real, headless Chromium, through the
// site's own server (web/serve.js on 127.0.0.1, a free port): one page
// creates the game with a computer trader and registers three people, two
// pages open its link and take one person each; they play, each page typing
// only on its own turns, and after every answer every page shows the same
// screen, the server's log (read by a client of its own) holding each
// answer. Typing out of turn changes nothing; a reloaded page and a page
// that joins late catch up; the server stopped and started again loses
// nothing; a player moves to another device and the old page is told, the
// notice staying; the same seed and answers played alone show the same
// screen. What a holder of the link can send besides: junk and entries at
// a taken place are refused and written nowhere, a page's id without its
// secret is refused, an answer from a page that holds nobody gives one line
// of notice on every page, a claim of the computer trader's number changes
// nothing, and of two claims of one person at one place the server keeps
// one. A setup no page can play is refused by the server or, when it reads
// as one, said to be damaged by the page. A game shared in English is
// played in English by a page in a Finnish browser, each page waiting over
// the computer trader's answers on its own. A second game, with a winning
// sum just above the start money, is played to its end: every page shows
// the victory screen, only the host's L ends it, and then every page shows
// the game over.
//
// Every page is opened in a browser context of its own, as on a device of
// its own. TRACE=1 prints the steps.
//
// Usage: node tests/web/shared_test.js build-web/site [chromium]
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const {
  launch, pause, terminalText, visible, waitForText, waitFor, answer, paste, notice,
  gameArguments, heldTimers, runHeld, watchedPage,
} = require("./page_driver");
const { temporaryFolder, startServe, stop } = require("./servers");
const { logClient, newPage, newRoom } = require("./log_client");
const {
  OFFLINE, UNFIT, WAITING, DAMAGED, SERVER_OPTIONS, identityOf, follow, turnShown, connection, ownPlayers,
  seatChoices, takeSeat, sameScreen, ownerOf, answerFor, give, openDevice, playOne,
} = require("./shared_pages");

const site = path.resolve(process.argv[2] || "build-web/site");
const chromium = process.argv[3] || "/usr/bin/chromium";
const trace = (...what) => {
  if (process.env.TRACE) console.log(...what);
};

// Plays until the opening of round `round`, each answer given on the page
// whose question it is, every page showing the same screen after every
// answer and the log holding it. Once a round, a page whose question it is
// not types an answer first, which changes nothing.
async function playUntil(pages, round, record) {
  trace("playing until round", round);
  let triedOutOfTurn = false;
  for (;;) {
    const screen = await sameScreen(pages);
    if (screen.includes(`Pelikierros ${round} alkaa.`)) return screen;
    const owner = await ownerOf(pages);
    const line = answerFor(screen);
    trace(pages.indexOf(owner), JSON.stringify(line), screen.split("\n").pop());
    if (!triedOutOfTurn) {
      const other = pages.find((page) => page !== owner);
      const before = record.entries.length;
      await give(other, line === null ? "7" : line);
      await pause(200);
      assert.equal(await sameScreen(pages), screen, "typing out of turn changed the screen");
      assert.equal(record.entries.length, before, "typing out of turn wrote an entry");
      triedOutOfTurn = true;
    }
    const before = record.answers().length;
    await give(owner, line);
    assert.equal(await waitFor(() => record.answers().length, before + 1), before + 1);
    if (screen.includes("Pelikierros")) triedOutOfTurn = false;
  }
}

// What a holder of the link can send to the game of room, tried on the
// pages (the first is the host's; moved holds Kaisa, number 4): what the
// server refuses leaves the log and every page as they were, and what it
// stores counts for nothing, with a line of notice where an answer does
// not count. Resolves to the ids of the clients that wrote.
async function linkHolders(address, room, pages, moved, record) {
  const hostId = record.setup.host;
  const clearNotices = () =>
    Promise.all(pages.map((page) => page.$eval("#notice", (element) => { element.textContent = ""; })));
  const screen = await sameScreen(pages);
  await clearNotices();
  const length = record.entries.length;

  // Junk, and a message for something no page can do, close the
  // connection; a page's id without its secret is refused at the hello.
  for (const [data, binary, what] of [
    ['{"t":"answer","n":0,"a":5}', false, "a number for a line"],
    [`{"t":"answer","n":${length},"a":"1","p":"${hostId}"}`, false, "an answer naming its page"],
    ['{"t":"delete","n":0}', false, "a deletion"],
    [`{"t":"hello","room":"${room}","page":"${hostId}","key":"${"0".repeat(64)}","from":0}`, false,
     "a second hello"],
    [Buffer.from([0x82, 0x01, 0x00]), true, "bytes"],
  ]) {
    const junk = await follow(address, room);
    junk.sendRaw(data, binary);
    assert.equal(await junk.closed, 4400, `${what}: not refused`);
  }
  const impostor = await logClient(address, room, { page: hostId, key: newPage().key });
  assert.equal(await impostor.closed, 4401, "the host's id with another secret was taken");
  // Entries at a taken place, or past the end: refused as late.
  const intruder = await follow(address, room);
  intruder.answer("", 0);
  intruder.answer("1", length - 1);
  intruder.take(2, length + 1);
  await intruder.until((c) => c.refusals.length === 3, "the refusals");
  assert.deepEqual(intruder.refusals.map(({ n, why }) => [n, why]),
                   [[0, "late"], [length - 1, "late"], [length + 1, "late"]]);
  await pause(300);
  assert.equal(record.entries.length, length, "a refused message was written");
  for (const page of pages) assert.equal(await notice(page), "");
  assert.equal(await sameScreen(pages), screen);

  // An answer from a page that holds nobody: stored under the id of the
  // connection that sent it, and passed over on every page with the notice.
  intruder.answer("1");
  await intruder.until((c) => c.entries.length === length + 1, "the intruder's answer");
  assert.deepEqual(record.entries[length], { a: "1", p: intruder.page, n: length });
  for (const page of pages) assert.equal(await waitFor(() => notice(page), UNFIT), UNFIT);
  assert.equal(await sameScreen(pages), screen);
  await clearNotices();

  // The computer trader's number claimed: nobody's turn changes.
  intruder.take(1);
  await intruder.until((c) => c.entries.length === length + 2, "the claim of the computer trader");
  // Kaisa taken by two link holders at the same place at once: the server
  // keeps one claim and refuses the other; every page then has Kaisa on
  // another device, and the page that held her is told.
  const rival = await follow(address, room);
  const place = length + 2;
  intruder.take(4, place);
  rival.take(4, place);
  await record.until((c) => c.entries.length === place + 1, "a claim of Kaisa");
  await pause(300);
  assert.equal(record.entries.length, place + 1, "both claims of one place were stored");
  assert.equal(intruder.refusals.length + rival.refusals.length, 4, "no claim refused");
  const taker = record.entries[place].p;
  assert.ok([intruder.page, rival.page].includes(taker));
  const movedNotice = "Kaisa pelaa nyt toisella laitteella.";
  assert.equal(await waitFor(() => notice(moved), movedNotice), movedNotice);
  for (const page of pages.filter((page) => page !== pages[0])) {
    assert.ok((await seatChoices(page)).includes("Kaisa (toisella laitteella)"));
  }
  for (const page of pages) assert.notEqual(await notice(page), UNFIT);
  assert.equal(await sameScreen(pages), screen);
  await intruder.close();
  await rival.close();
  // Kaisa's page takes her back.
  await takeSeat(moved, "Kaisa");
  return [intruder.page, rival.page];
}

async function main() {
  const data = temporaryFolder("games");
  let server = await startServe(site, { data, ...SERVER_OPTIONS });
  const { address, port } = server;
  const { browser, close } = await launch(chromium, ["--window-size=1100,800"]);
  const errors = [];
  // Every page in a browser context of its own, as on a device of its own:
  // pages of one context share their storage.
  const open = (url) => openDevice(browser, url, errors);
  const clients = [];
  const watch = async (room) => {
    const client = await follow(address, room);
    clients.push(client);
    return client;
  };
  try {
    // The host: one computer trader chosen, then "Pelaa yhdessä" on the new
    // game. The link names a room of 128 random bits.
    trace("step 1");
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
    // The link is shown at once; the setup reaches the server soon after,
    // the host named by the page's id.
    let record = await watch(room);
    await record.until((c) => c.setup, "the game's setup");
    assert.equal(record.setup.host, (await identityOf(host, room)).page);
    assert.equal(record.setup.computers, 1);

    // The registration and the table's settings, all the host's.
    trace("step 2");
    await answer(host, "Aino");
    await answer(host, "Eino");
    await answer(host, "Kaisa");
    await paste(host, "\ne\ne\n");
    await waitForText(host, "lopettaaksesi pelin.");

    // Two pages join: each sees the people (not the computer trader) and
    // takes one; the host keeps the one nobody took.
    trace("step 3");
    const second = await open(shareLink);
    const third = await open(shareLink);
    await waitForText(second, "lopettaaksesi pelin.");
    assert.deepEqual(await seatChoices(second), ["Aino", "Eino", "Kaisa"]);
    await takeSeat(second, "Eino");
    await waitForText(third, "lopettaaksesi pelin.");
    assert.deepEqual(await waitFor(async () => (await seatChoices(third)).join("|"),
                                   "Aino|Eino (toisella laitteella)|Kaisa"),
                     "Aino|Eino (toisella laitteella)|Kaisa");
    await takeSeat(third, "Kaisa");
    assert.equal(await waitFor(() => ownPlayers(host), "Pelaat: Aino"), "Pelaat: Aino");
    let pages = [host, second, third];
    assert.equal(await turnShown(second), "Vuorossa: Pelin aloittaja");
    // Each claim is in the log under the id of the page that took it.
    assert.deepEqual(record.entries.filter((entry) => "s" in entry),
                     [{ s: 3, p: (await identityOf(second, room)).page },
                      { s: 4, p: (await identityOf(third, room)).page }]);

    // Two rounds, every page typing on its own turns only.
    trace("step 4");
    await playUntil(pages, 3, record);

    // A page reloaded mid-game shows the same screen, still holds its player
    // and goes on.
    trace("step 5");
    await answer(host, "");
    await sameScreen(pages);
    await second.reload();
    await sameScreen(pages);
    assert.equal(await waitFor(() => ownPlayers(second), "Pelaat: Eino"), "Pelaat: Eino");

    // A page that joins late catches up with the whole log.
    trace("step 6");
    const late = await open(shareLink);
    await sameScreen([...pages, late]);
    await late.close();

    // The server stops: every page says so in one line, and the page whose
    // question it is goes on alone; its answers reach the others once the
    // server is back.
    trace("step 7");
    await playUntil(pages, 4, record);
    await record.close();
    await stop(server.child);
    for (const page of pages) assert.equal(await waitFor(() => connection(page), OFFLINE), OFFLINE);
    let owner = await ownerOf(pages);
    const alone = visible(await terminalText(owner));
    await give(owner, answerFor(alone));
    await waitFor(async () => visible(await terminalText(owner)) !== alone, true);
    // Once it has stopped changing: the echo of the answer comes first.
    const offlineScreen = await sameScreen([owner]);
    assert.notEqual(offlineScreen, alone);
    server = await startServe(site, { data, ...SERVER_OPTIONS }, port);
    for (const page of pages) assert.equal(await waitFor(() => connection(page), ""), "");
    assert.equal(await sameScreen(pages), offlineScreen);
    record = await watch(room);
    await playUntil(pages, 5, record);

    // A player moves to another device: the new page takes Kaisa, the old
    // one is told, and the notice stays while the game goes on; the old
    // page no longer answers for her.
    trace("step 8");
    const moved = await open(shareLink);
    await waitFor(async () => (await seatChoices(moved)).length, 3);
    await takeSeat(moved, "Kaisa");
    const movedNotice = "Kaisa pelaa nyt toisella laitteella.";
    assert.equal(await waitFor(() => notice(third), movedNotice), movedNotice);
    assert.equal(await waitFor(() => ownPlayers(third), ""), "");
    await playOne([host, second, moved, third]);
    await sameScreen([host, second, moved, third]);
    await pause(1000);
    assert.equal(await notice(third), movedNotice, "the notice of the move did not stay");
    await third.close();
    pages = [host, second, moved];

    // What a holder of the link can send.
    trace("step 9");
    const intruders = await linkHolders(address, room, pages, moved, record);
    await playUntil(pages, 6, record);

    // The same seed and answers played alone show the same screen.
    trace("step 10");
    const finalScreen = await sameScreen(pages);
    const alonePage = await open(address);
    await alonePage.evaluate((saved) => localStorage.setItem("rerizev.savedGame", saved), JSON.stringify({
      format: 1, seed: record.setup.seed, computers: 1, tab: "x",
      answers: record.answers().filter((entry) => !intruders.includes(entry.p)).map((entry) => entry.a),
    }));
    await alonePage.reload();
    await waitForText(alonePage, "Pelikierros 6 alkaa.");
    assert.equal(await sameScreen([alonePage]), finalScreen);
    assert.equal(await notice(alonePage), "");

    // A setup no page can play (nine computer traders, a seed beyond 32
    // bits, a strength or a language no page knows): the server refuses
    // what is not a setup at all, makes no game, and a page opening the
    // room waits for one; one that reads as a setup makes a game that the
    // page opening it says is damaged, playing nothing.
    trace("setups no page can play");
    for (const [setup, refused] of [
      [{ seed: 5, computers: 9 }, false],
      [{ seed: 5, computers: 1, language: "sv" }, false],
      [{ seed: 2 ** 32, computers: 1 }, true],
      [{ seed: 5, computers: 1, strength: "expert" }, true],
    ]) {
      const badRoom = newRoom();
      const maker = await logClient(address, badRoom, { setup });
      if (refused) assert.equal(await maker.closed, 4400, `${JSON.stringify(setup)} taken`);
      else assert.deepEqual(maker.setup, { format: 2, ...setup, host: maker.page });
      const badPage = await open(`${address}#${badRoom}`);
      const wanted = refused ? WAITING : DAMAGED;
      assert.equal(await waitFor(() => notice(badPage), wanted), wanted);
      if (refused) assert.equal(await connection(badPage), "");
      assert.equal(await terminalText(badPage), "");
      await maker.close();
      await badPage.browserContext().close();
    }

    // A game played to its end: start money 100 and a winning sum of 101,
    // so the first euro given wins. A joiner's Aino sponsors the other
    // joiner's Kaisa; every page shows the victory screen, whose wait only
    // the host answers, and once the host types L every page shows the game
    // over.
    trace("step 11");
    const endHost = await open(address);
    await waitForText(endHost, "Anna pelaajan 1 nimi:");
    await endHost.click("#share");
    await waitFor(async () => /#[0-9a-f]{32}$/.test(await endHost.$eval("#share-link",
      (element) => element.value)), true);
    const endLink = await endHost.$eval("#share-link", (element) => element.value);
    const endRecord = await watch(endLink.split("#")[1]);
    // The people, the catalogue as it is, and the settings: start money,
    // winning sum, interest, most bought, most sold, largest loan.
    await paste(endHost, "Aino\nEino\nKaisa\n\nE\nK\n100\n101\n10\n10\n10\n100\n");
    await waitForText(endHost, "Pelikierros 1 alkaa.          Rahamäärä, jolla voittaa pelin: 101");
    const [endSecond, endThird] = await Promise.all([open(endLink), open(endLink)]);
    await waitFor(async () => (await seatChoices(endSecond)).length, 3);
    await takeSeat(endSecond, "Aino");
    await waitFor(async () => (await seatChoices(endThird)).length, 3);
    await takeSeat(endThird, "Kaisa");
    const endPages = [endHost, endSecond, endThird];
    // Each answer on the page whose question it is, after which every page
    // shows the same screen.
    const play = async (page, line, wanted) => {
      const screen = await sameScreen(endPages);
      assert.equal(await ownerOf(endPages), page, `not this page's question:\n${screen}`);
      const before = endRecord.answers().length;
      await give(page, line);
      assert.equal(await waitFor(() => endRecord.answers().length, before + 1), before + 1);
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
    const entriesAtVictory = endRecord.entries.length;
    for (const page of [endThird, endSecond]) await give(page, "L");
    await pause(200);
    assert.equal(await sameScreen(endPages), victory, "a joiner's L changed the victory screen");
    assert.equal(endRecord.entries.length, entriesAtVictory, "a joiner's L was written");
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
    assert.deepEqual(endRecord.answers().slice(-2).map((entry) => entry.a), ["jatketaan", "L"]);
    // Typing after the end gives no answer.
    const entriesAtEnd = endRecord.entries.length;
    for (const page of endPages) await give(page, "L");
    await pause(200);
    assert.equal(endRecord.entries.length, entriesAtEnd);

    // A game shared from a page in English with a hard computer trader:
    // the game's setup holds both, and a page that joins from a Finnish
    // browser plays it in English. Each page waits over the trader's
    // answers on its own: the joiner, its pace a second on a clock the
    // test holds, replays the registration without waiting, then waits at
    // each answer of the trader's turn that the host (answering at once)
    // has long passed, and comes to the same screen.
    trace("step 12");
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
    const englishRecord = await watch(englishLink.split("#")[1]);
    await englishRecord.until((c) => c.setup, "the English game's setup");
    assert.deepEqual([englishRecord.setup.strength, englishRecord.setup.language], ["hard", "en"]);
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
    assert.equal(await waitFor(() => turnShown(joiner), "The host's turn"), "The host's turn");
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
    console.log("shared game: 3 pages, reload, late join, server restart, move, link holders, " +
                "setups, in English, paced, played to its end: ok");
  } finally {
    for (const client of clients) await client.close();
    await close();
    await stop(server.child);
    fs.rmSync(data, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
