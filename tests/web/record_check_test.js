#!/usr/bin/env node
// The record server's check of one update against a copy of a room's
// record (web/server/record_check.js, tryUpdate), without a server: every
// kind of update that must be refused, and the appends that must pass.
//
// Usage: node tests/web/record_check_test.js
"use strict";

const assert = require("node:assert/strict");
const path = require("node:path");
const { createRequire } = require("node:module");
const { tryUpdate } = require("../../web/server/record_check.js");

const webRequire = createRequire(path.join(__dirname, "..", "..", "web", "package.json"));
const Y = webRequire("yjs");

const HOST = "a".repeat(32);
const GUEST = "b".repeat(32);
const SETUP = { format: 2, seed: 12345, computers: 1, host: HOST };

function writeSetup(doc, setup = SETUP) {
  doc.transact(() => {
    for (const [name, value] of Object.entries(setup)) doc.getMap("game").set(name, value);
  });
}

// A room's record: the setup and two answers, from two pages.
function record() {
  const host = new Y.Doc();
  writeSetup(host);
  host.getArray("log").push([{ a: "Aino", p: HOST, n: 0 }]);
  const guest = new Y.Doc();
  Y.applyUpdate(guest, Y.encodeStateAsUpdate(host));
  guest.getArray("log").push([{ s: 2, p: GUEST }]);
  Y.applyUpdate(host, Y.encodeStateAsUpdate(guest));
  return host;
}

// The update a page sends after change on its own copy of the record.
function updateOf(base, change) {
  const page = new Y.Doc();
  if (base) Y.applyUpdate(page, Y.encodeStateAsUpdate(base));
  const before = Y.encodeStateVector(page);
  change(page);
  return Y.encodeStateAsUpdate(page, before);
}

// What the check says of an update on a copy of base (null: it passes).
function check(base, update) {
  const copy = new Y.Doc({ gc: false });
  if (base) Y.applyUpdate(copy, Y.encodeStateAsUpdate(base));
  return tryUpdate(copy, update);
}

const push = (entry) => (page) => page.getArray("log").push([entry]);

const passing = [
  ["the setup into an empty record", null, (page) => writeSetup(page)],
  ["the setup with a setting more", null, (page) => writeSetup(page, { ...SETUP, extra: "x" })],
  ["an answer at the end", "record", push({ a: "1", p: GUEST, n: 2 })],
  ["a key at the end", "record", push({ a: null, p: HOST, n: 2 })],
  ["an empty answer", "record", push({ a: "", p: HOST, n: 2 })],
  ["the longest answer", "record", push({ a: "x".repeat(256), p: HOST, n: 2 })],
  ["a claim at the end", "record", push({ s: 3, p: GUEST })],
  ["several entries at once", "record", (page) => page.getArray("log").push([
    { a: "1", p: GUEST, n: 2 }, { s: 99, p: HOST }, { a: null, p: GUEST, n: 4 }])],
  // What the page judges later (a wrong n, a line with CR) is still an entry.
  ["an answer the pages will pass over", "record", push({ a: "x\r", p: GUEST, n: 0 })],
  ["nothing", "record", () => {}],
  ["the setup and entries at once", null, (page) => {
    writeSetup(page);
    page.getArray("log").push([{ a: "Aino", p: HOST, n: 0 }]);
  }],
];

const refused = [
  ["a deletion of an entry", "record", (page) => page.getArray("log").delete(0, 1)],
  ["a deletion of the last entry", "record", (page) => page.getArray("log").delete(1, 1)],
  ["an insertion before the end", "record", (page) => page.getArray("log").insert(1, [{ a: "1", p: HOST, n: 1 }])],
  ["an insertion at the start", "record", (page) => page.getArray("log").insert(0, [{ s: 2, p: HOST }])],
  ["an append with a deletion", "record", (page) => page.transact(() => {
    page.getArray("log").push([{ a: "1", p: HOST, n: 2 }]);
    page.getArray("log").delete(0, 1);
  })],
  ["the seed overwritten", "record", (page) => page.getMap("game").set("seed", 1)],
  ["the host overwritten", "record", (page) => page.getMap("game").set("host", GUEST)],
  ["a setting added later", "record", (page) => page.getMap("game").set("late", 1)],
  ["a setting deleted", "record", (page) => page.getMap("game").delete("seed")],
  ["a setup without its format", null, (page) => writeSetup(page, { seed: 1, computers: 0, host: HOST })],
  ["a setup of another format", null, (page) => writeSetup(page, { ...SETUP, format: 1 })],
  ["a setup with an object", null, (page) => writeSetup(page, { ...SETUP, seed: { x: 1 } })],
  ["a setup with a long text", null, (page) => writeSetup(page, { ...SETUP, host: "h".repeat(65) })],
  ["a setup with a bad name", null, (page) => writeSetup(page, { ...SETUP, "Bad-Name": 1 })],
  ["entries before any setup", null, push({ a: "1", p: HOST, n: 0 })],
  ["another root map", "record", (page) => page.getMap("other").set("a", 1)],
  ["another root text", "record", (page) => page.getText("log2").insert(0, "x")],
  ["another root array", null, (page) => page.getArray("logs").push([1])],
  ["a nested type", "record", (page) => page.getArray("log").push([new Y.Map()])],
  ["a nested type filled", "record", (page) => {
    const inner = new Y.Array();
    page.getArray("log").push([inner]);
    inner.push([1]);
  }],
  ["a text entry", "record", push("1")],
  ["a number entry", "record", push(7)],
  ["a null entry", "record", push(null)],
  ["an array entry", "record", push([1, 2])],
  ["binary content", "record", push(new Uint8Array([1, 2]))],
  ["an answer too long", "record", push({ a: "x".repeat(257), p: HOST, n: 2 })],
  ["an answer of a number", "record", push({ a: 1, p: HOST, n: 2 })],
  ["an answer without its position", "record", push({ a: "1", p: HOST })],
  ["an answer at a negative position", "record", push({ a: "1", p: HOST, n: -1 })],
  ["an answer at a fractional position", "record", push({ a: "1", p: HOST, n: 2.5 })],
  ["an answer with a field more", "record", push({ a: "1", p: HOST, n: 2, x: 1 })],
  ["an answer from no page", "record", push({ a: "1", p: "A".repeat(32), n: 2 })],
  ["a claim of seat 0", "record", push({ s: 0, p: HOST })],
  ["a claim of seat 100", "record", push({ s: 100, p: HOST })],
  ["a claim of a text seat", "record", push({ s: "2", p: HOST })],
  ["a good entry after a bad one", "record", (page) => page.getArray("log").push([
    { a: "1", p: HOST, n: 2 }, { a: 1, p: HOST, n: 3 }])],
];

function main() {
  const base = record();
  for (const [name, from, change] of passing) {
    const start = from ? base : null;
    assert.equal(check(start, updateOf(start, change)), null, `${name} passes`);
  }
  for (const [name, from, change] of refused) {
    const start = from ? base : null;
    assert.equal(typeof check(start, updateOf(start, change)), "string", `${name} is refused`);
  }

  // Updates that are no update.
  const append = updateOf(base, push({ a: "1", p: HOST, n: 2 }));
  assert.equal(typeof check(base, append.subarray(0, append.length - 3)), "string", "a truncated update");
  assert.equal(typeof check(base, new Uint8Array([0xff, 0xff, 0xff, 0xff, 0x0f])), "string", "garbage");

  // An update that waits for a part still on its way is held, and tried
  // with the update that completes it: the two pass together when they
  // only append; when the held part does more, the one or the other is
  // refused.
  for (const [name, second, passes] of [
    ["an answer after one still on its way", push({ a: "2", p: HOST, n: 3 }), true],
    ["the answer still on its way deleted", (page) => page.getArray("log").delete(2, 1), false],
    ["an earlier entry deleted", (page) => page.getArray("log").delete(0, 1), false],
    ["an entry inserted between the answer still on its way and the record's last",
     (page) => page.getArray("log").insert(2, [{ a: "2", p: HOST, n: 2 }]), true],
    ["an answer after one still on its way and an insert at the start", (page) => page.transact(() => {
      page.getArray("log").push([{ a: "2", p: HOST, n: 3 }]);
      page.getArray("log").insert(0, [{ a: "0", p: HOST, n: 0 }]);
    }), false],
  ]) {
    const page = new Y.Doc();
    Y.applyUpdate(page, Y.encodeStateAsUpdate(base));
    const before = Y.encodeStateVector(page);
    page.getArray("log").push([{ a: "1", p: HOST, n: 2 }]);
    const middle = Y.encodeStateVector(page);
    second(page);
    const copy = new Y.Doc({ gc: false });
    Y.applyUpdate(copy, Y.encodeStateAsUpdate(base));
    const held = tryUpdate(copy, Y.encodeStateAsUpdate(page, middle));
    const completing = held === null ? tryUpdate(copy, Y.encodeStateAsUpdate(page, before)) : held;
    if (passes) assert.deepEqual([held, completing], [null, null], `${name}: passes`);
    else assert.equal(typeof completing, "string", `${name}: refused`);
  }
  // An update from a page that missed an entry of another page still only
  // appends once that entry is in: the check goes by the record it has.
  const page = new Y.Doc();
  Y.applyUpdate(page, Y.encodeStateAsUpdate(base));
  page.getArray("log").push([{ a: "1", p: HOST, n: 2 }]);
  assert.equal(check(base, Y.encodeStateAsUpdate(page)), null, "a page's whole record, once more, passes");

  console.log(`record check: ${passing.length} appends pass, ${refused.length + 5} updates are refused`);
}

main();
