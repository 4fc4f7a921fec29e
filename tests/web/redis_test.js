#!/usr/bin/env node
// One shared game served by two record server processes (web/serve.js
// --redis) that share a Redis server of this test's own (a free loopback
// port, a temporary data folder, every write in its append-only file),
// with real pages in headless Chromium, each a device of its own:
// - the host opens the game on one process and two pages take their
//   people on the other; they play in step, every page showing the same
//   screen after every answer, and a record client on the first process
//   sees every answer the second took;
// - the second process is killed mid-game on one of its pages' turns: that
//   page goes on alone, a new page pointed at the first process catches up
//   with the others, and once the process is started again its pages
//   reconnect, the answer given alone reaches everyone and nothing is lost;
// - both processes and Redis killed and started again with no page open:
//   a new device on either process opens the game at the screen the others
//   left, with every answer.
//
// Usage: node tests/web/redis_test.js build-web/site [chromium]
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { launch, paste, waitForText, waitFor } = require("./page_driver");
const { startRedis, startServe, stop, recordClient } = require("./servers");
const {
  OFFLINE, connection, screenOf, openDevice, hostGame, takeSeat, sameScreen, ownerOf, answerFor,
  give, play,
} = require("./shared_pages");

const site = path.resolve(process.argv[2] || "build-web/site");
const chromium = process.argv[3] || "/usr/bin/chromium";
const trace = (...words) => { if (process.env.TRACE) console.log(...words); };

async function main() {
  let redis = await startRedis();
  let first = await startServe(site, { redis: redis.url });
  let second = await startServe(site, { redis: redis.url });
  const { browser, close } = await launch(chromium, ["--window-size=1100,800"]);
  const errors = [];
  const records = [];
  const watch = async (server, room) => {
    const record = await recordClient(server.address, room);
    records.push(record);
    return record;
  };
  try {
    trace("the game over both processes");
    const { host, room } = await hostGame(browser, first.address, 1, ["Aino", "Eino", "Kaisa"], errors);
    await paste(host, "\ne\ne\n");
    await waitForText(host, "lopettaaksesi pelin.");
    const onSecond = `${second.address}#${room}`;
    const eino = await openDevice(browser, onSecond, errors);
    await takeSeat(eino, "Eino");
    const kaisa = await openDevice(browser, onSecond, errors);
    await takeSeat(kaisa, "Kaisa");
    const pages = [host, eino, kaisa];
    const record = await watch(first, room);
    const given = record.answers().length;
    await play(pages, 14);
    assert.equal(await waitFor(() => record.answers().length, given + 14), given + 14);
    // The host's page and the two on the second process all answered.
    assert.equal(new Set(record.answers().slice(given).map((entry) => entry.p)).size, 3);
    const onSecondRecord = await watch(second, room);
    assert.deepEqual(onSecondRecord.log.toJSON(), record.log.toJSON());
    onSecondRecord.close();

    trace("the second process killed on one of its pages' turns");
    let owner = await ownerOf(pages);
    while (owner === host) {
      await give(owner, answerFor(await sameScreen(pages)));
      owner = await ownerOf(pages);
    }
    const before = await sameScreen(pages);
    const answersBefore = record.answers().length;
    await stop(second.child);
    for (const page of [eino, kaisa]) assert.equal(await waitFor(() => connection(page), OFFLINE), OFFLINE);
    await give(owner, answerFor(before));
    await waitFor(async () => (await screenOf(owner)) !== before, true);
    // Computer traders play on after the answer: the screen it leads to is
    // the one that stays.
    const alone = await sameScreen([owner]);
    // A page pointed at the first process sees the game as the host does.
    const watcher = await openDevice(browser, `${first.address}#${room}`, errors);
    assert.equal(await sameScreen([host, watcher]), before);
    second = await startServe(site, { redis: redis.url }, second.port);
    for (const page of [eino, kaisa]) assert.equal(await waitFor(() => connection(page), ""), "");
    const everyPage = [...pages, watcher];
    assert.equal(await sameScreen(everyPage), alone);
    assert.equal(await waitFor(() => record.answers().length, answersBefore + 1), answersBefore + 1);
    const last = await play(everyPage, 6);

    trace("both processes and Redis killed and started again");
    const log = record.log.toJSON();
    for (const page of everyPage) await page.browserContext().close();
    for (const kept of records) kept.close();
    // The last answers have long reached Redis: every process appends an
    // update as soon as it takes it.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await Promise.all([first.child, second.child, redis.child].map((child) => stop(child)));
    redis = await startRedis(redis.folder, redis.port);
    [first, second] = await Promise.all([first, second].map((server) =>
      startServe(site, { redis: redis.url }, server.port)));
    for (const server of [second, first]) {
      const device = await openDevice(browser, `${server.address}#${room}`, errors);
      assert.equal(await waitFor(() => screenOf(device), last), last);
      const back = await watch(server, room);
      assert.deepEqual(back.log.toJSON(), log);
    }

    assert.deepEqual(errors, []);
    console.log("two processes and Redis: in step, one process killed and back, everything restarted: ok");
  } finally {
    for (const kept of records) kept.close();
    await close();
    for (const child of [first.child, second.child, redis.child]) await stop(child);
    fs.rmSync(redis.folder, { recursive: true, force: true });
  }
}

// Record clients that met a killed server may keep reconnection timers:
// the test ends here either way.
main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
