#!/usr/bin/env node
// The record server with no option but its data folder keeps every game on
// disk as it goes: killed with SIGKILL mid-game and started again while no
// page is open, it still has every answer it took more than a second
// before the kill, and a new device (a browser context of its own, headless
// Chromium) opens the game at the screen the others left. Killed again
// after a record client appended many more entries, one update each, it
// has them all after the record it merged when it loaded the room.
//
// Usage: node tests/web/durable_test.js build-web/site [chromium]
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { launch, paste, pause, waitForText, waitFor } = require("./page_driver");
const { temporaryFolder, startServe, stop, recordClient } = require("./servers");
const { screenOf, openDevice, hostGame, takeSeat, play } = require("./shared_pages");

const site = path.resolve(process.argv[2] || "build-web/site");
const chromium = process.argv[3] || "/usr/bin/chromium";
// A page that never opened the game.
const STRANGER = "e".repeat(32);

async function main() {
  const data = temporaryFolder("games");
  let server = await startServe(site, { data });
  const { browser, close } = await launch(chromium, ["--window-size=1100,800"]);
  const errors = [];
  const records = [];
  try {
    const { host, room } = await hostGame(browser, server.address, 1, ["Aino", "Eino"], errors);
    await paste(host, "\ne\ne\n");
    await waitForText(host, "lopettaaksesi pelin.");
    const link = `${server.address}#${room}`;
    const eino = await openDevice(browser, link, errors);
    await takeSeat(eino, "Eino");
    const left = await play([host, eino], 10);
    const record = await recordClient(server.address, room);
    records.push(record);
    const log = record.log.toJSON();
    record.close();

    await pause(1100);
    await stop(server.child);
    for (const page of [host, eino]) await page.browserContext().close();
    server = await startServe(site, { data }, server.port);
    const device = await openDevice(browser, link, errors);
    assert.equal(await waitFor(() => screenOf(device), left), left);
    await device.browserContext().close();

    // Two hundred more entries, each an update of its own, onto the record
    // the server merged when it loaded the room again.
    const writer = await recordClient(server.address, room);
    records.push(writer);
    assert.deepEqual(writer.log.toJSON(), log);
    for (let i = 0; i < 200; ++i) writer.log.push([{ a: String(i % 10), p: STRANGER, n: writer.log.length }]);
    const grown = writer.log.toJSON();
    await pause(1100);
    await stop(server.child);
    writer.close();
    server = await startServe(site, { data }, server.port);
    const reader = await recordClient(server.address, room);
    records.push(reader);
    assert.deepEqual(reader.log.toJSON(), grown);

    assert.deepEqual(errors, []);
    console.log("embedded store: killed mid-game and started again, every answer kept: ok");
  } finally {
    for (const kept of records) kept.close();
    await close();
    await stop(server.child);
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// Record clients that met a killed server may keep reconnection timers:
// the test ends here either way.
main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
