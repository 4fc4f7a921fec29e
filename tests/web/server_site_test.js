#!/usr/bin/env node
// serve.js's command line and its static files, on a tiny site of its own
// in a temporary folder: bad ports and unknown options exit 2 with one line,
// --help exits 0; the site's files come with their types, and nothing
// outside the site comes at all (a sibling folder sharing the site's name,
// encoded dot-dot, NUL bytes, broken encodings, symbolic links leading
// out), other methods get 405. A server killed leaves no process behind.
//
// Usage: node tests/web/server_site_test.js
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { spawnSync, execFileSync } = require("node:child_process");
const h = require("./server_harness");

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "rerizev-site-test-"));
const site = path.join(scratch, "site");
const data = path.join(scratch, "data");

function buildSite() {
  fs.mkdirSync(path.join(site, "sub"), { recursive: true });
  fs.writeFileSync(path.join(site, "index.html"), "<!doctype html><title>site</title>\n");
  fs.writeFileSync(path.join(site, "page.js"), "\"use strict\";\n");
  fs.writeFileSync(path.join(site, "page.css"), "body { margin: 0 }\n");
  fs.writeFileSync(path.join(site, "game.wasm"), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  fs.writeFileSync(path.join(site, "sub", "inner.txt"), "inner\n");
  // What lies beside the site: a folder whose name begins with the site's.
  fs.mkdirSync(path.join(scratch, "site-secret"));
  fs.writeFileSync(path.join(scratch, "site-secret", "key.txt"), "secret\n");
  fs.writeFileSync(path.join(scratch, "outside.txt"), "secret\n");
  fs.symlinkSync(path.join(scratch, "outside.txt"), path.join(site, "link.txt"));
  fs.symlinkSync(path.join(scratch, "site-secret"), path.join(site, "linked"));
  // A link that stays inside the site is the site's own file.
  fs.symlinkSync(path.join(site, "sub", "inner.txt"), path.join(site, "inner-link.txt"));
}

function serve(args) {
  return spawnSync(process.execPath, [h.SERVE, ...args], { encoding: "utf8", timeout: 10000 });
}

async function commandLine() {
  const free = await h.freePort();
  const common = ["--site", site, "--data", data];
  for (const port of ["", "0", "0x50", "1e3", "65536", "-1", " 80", "80 ", "+80", "8.0", "１"]) {
    for (const args of [["--port", port], [`--port=${port}`]]) {
      const run = serve([...args, ...common]);
      assert.equal(run.status, 2, `${JSON.stringify(args)} exits with 2 (${run.stderr})`);
      assert.equal(run.stdout, "", `${JSON.stringify(args)} starts nothing`);
      assert.match(run.stderr, /^serve\.js: [^\n]*--port[^\n]*\n$/, `${JSON.stringify(args)} gives one line`);
    }
  }
  for (const args of [["--prot", "80"], ["--port"], ["-p", "80"], ["port"], ["--keep-days", "0"],
                      ["--connections", "x"], ["--redis", "http://x"], ["--host", ""]]) {
    const run = serve([...args, ...common]);
    assert.equal(run.status, 2, `${JSON.stringify(args)} exits with 2`);
    assert.equal(run.stderr.split("\n").length, 2, `${JSON.stringify(args)} gives one line: ${run.stderr}`);
    assert.ok(run.stderr.includes(args[0].split("=")[0]), `the line names ${args[0]}: ${run.stderr}`);
  }
  const help = serve(["--help"]);
  assert.equal(help.status, 0);
  assert.match(help.stdout, /--port N/);
  assert.match(help.stdout, /Limits: one message at most \d+ bytes, one game's record at most\s+\d+ bytes/);

  // A plain decimal port is taken: the server starts on it.
  const server = await startOn(String(free));
  assert.equal(server.port, free);
  await h.stopServer(server);
}

// The server on port (as written), for the checks that it starts.
async function startOn(port) {
  const { spawn } = require("node:child_process");
  const child = spawn(process.execPath, [h.SERVE, "--port", port, "--host", "127.0.0.1", "--site", site,
                                         "--data", data], { stdio: ["ignore", "pipe", "pipe"] });
  const server = { child, output: "", exited: null };
  child.stdout.on("data", (bytes) => { server.output += bytes; });
  child.stderr.on("data", (bytes) => { server.output += bytes; });
  child.on("exit", (code, signal) => { server.exited = { code, signal }; });
  await h.waitFor(() => /:(\d+)\//.test(server.output) || server.exited, "the server to start");
  server.port = Number(/:(\d+)\//.exec(server.output)[1]);
  return server;
}

// One request with the path exactly as written (no client normalises it).
function rawGet(port, target, method = "GET") {
  return new Promise((resolve) => {
    const socket = net.connect(port, "127.0.0.1", () => {
      socket.write(`${method} ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`);
    });
    let text = "";
    socket.on("data", (bytes) => { text += bytes.toString("latin1"); });
    socket.on("error", () => {});
    socket.on("close", () => {
      const status = /^HTTP\/1\.1 (\d{3})/.exec(text);
      const type = /\r\ncontent-type: ([^\r]*)/i.exec(text);
      resolve({ status: status ? Number(status[1]) : null, type: type && type[1],
                body: text.slice(text.indexOf("\r\n\r\n") + 4) });
    });
  });
}

async function staticFiles() {
  const server = await h.startServer(site, { data });
  const { port } = server;
  try {
    const files = [
      ["/", "text/html", "<!doctype html>"],
      ["/index.html", "text/html", "<!doctype html>"],
      ["/page.js", "javascript", "use strict"],
      ["/page.css", "text/css", "margin"],
      ["/game.wasm", "application/wasm", "asm"],
      ["/sub/inner.txt", "text/plain", "inner"],
      ["/inner-link.txt", "text/plain", "inner"],
    ];
    for (const [target, type, text] of files) {
      const got = await rawGet(port, target);
      assert.equal(got.status, 200, `${target} is served`);
      assert.ok(got.type && got.type.includes(type), `${target} comes as ${type}, not ${got.type}`);
      assert.ok(got.body.includes(text), `${target} holds its file`);
    }
    const refused = [
      "/../site-secret/key.txt", "/..%2fsite-secret/key.txt", "/%2e%2e/site-secret/key.txt",
      "/%2e%2e%2fsite-secret%2fkey.txt", "/sub/..%2f..%2fsite-secret/key.txt", "/%2E%2E/outside.txt",
      "/..%5coutside.txt", "/%252e%252e/outside.txt", "/%00", "/index.html%00.js", "/index.html%00",
      "/%zz", "/%", "/%c0%ae%c0%ae/outside.txt", "/link.txt", "/linked/key.txt", "/linked/",
      "/missing.html", "/sub/", "/..", "/.%2e/outside.txt", "//etc/passwd", "/%2fetc%2fpasswd",
    ];
    for (const target of refused) {
      const got = await rawGet(port, target);
      assert.ok([400, 404].includes(got.status), `${target} is refused with 400 or 404, not ${got.status}`);
      assert.ok(!got.body.includes("secret"), `${target} shows nothing from outside the site`);
      h.assertAlive(server, target);
    }
    for (const method of ["POST", "PUT", "DELETE", "PATCH", "OPTIONS"]) {
      const got = await rawGet(port, "/index.html", method);
      assert.equal(got.status, 405, `${method} is not allowed`);
    }
    const head = await rawGet(port, "/index.html", "HEAD");
    assert.equal(head.status, 200);
    assert.equal(head.body, "");
  } finally {
    await h.stopServer(server);
  }
}

// A server killed with SIGKILL leaves no process of its own behind.
async function noStrays() {
  const server = await h.startServer(site, { data });
  await h.playGame(server.port);
  const pid = server.child.pid;
  await h.stopServer(server);
  const children = execFileSync("ps", ["-e", "-o", "pid=,ppid="], { encoding: "utf8" })
    .split("\n").map((line) => line.trim().split(/\s+/).map(Number))
    .filter(([, parent]) => parent === pid);
  assert.deepEqual(children, [], "the killed server left processes behind");
  assert.throws(() => process.kill(pid, 0), "the server's process is gone");
}

async function main() {
  buildSite();
  try {
    await commandLine();
    await staticFiles();
    await noStrays();
    console.log("serve.js: command line, static files and a killed server checked");
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
