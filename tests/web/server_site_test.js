#!/usr/bin/env node
// serve.js's command line, its static files and its edge, on a tiny site of
// its own in a temporary folder: bad ports and unknown options exit 2 with
// one line naming them, --help exits 0 and lists every option; the site's
// files come with their types, and nothing outside the site comes at all (a
// sibling folder sharing the site's name, encoded dot-dot, NUL bytes,
// broken encodings, symbolic links leading out), other methods get 405;
// every response, the refusals included, carries the security headers; the
// favicon is served under both its names; a WebSocket upgrade from a page
// of another site is refused unless that site is allowed. A server killed
// leaves no process behind.
//
// Usage: node tests/web/server_site_test.js
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { spawn, spawnSync, execFileSync } = require("node:child_process");
const h = require("./server_harness.js");
const { playGame } = require("./log_client.js");

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "rerizev-site-test-"));
const site = path.join(scratch, "site");
const data = path.join(scratch, "data");
const FAVICON = path.join(__dirname, "..", "..", "web", "favicon.svg");

function buildSite() {
  fs.mkdirSync(path.join(site, "sub"), { recursive: true });
  fs.writeFileSync(path.join(site, "index.html"), "<!doctype html><title>site</title>\n");
  fs.writeFileSync(path.join(site, "page.js"), "\"use strict\";\n");
  fs.writeFileSync(path.join(site, "page.css"), "body { margin: 0 }\n");
  fs.writeFileSync(path.join(site, "game.wasm"), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  fs.copyFileSync(FAVICON, path.join(site, "favicon.svg"));
  fs.writeFileSync(path.join(site, "sub", "inner.txt"), "inner\n");
  // What lies beside the site: a folder whose name begins with the site's.
  fs.mkdirSync(path.join(scratch, "site-secret"));
  fs.writeFileSync(path.join(scratch, "site-secret", "key.txt"), "secret\n");
  fs.writeFileSync(path.join(scratch, "outside.txt"), "secret\n");
  fs.symlinkSync(path.join(scratch, "outside.txt"), path.join(site, "link.txt"));
  fs.symlinkSync(path.join(scratch, "site-secret"), path.join(site, "linked"));
  // A link that stays inside the site is the site's own file.
  fs.symlinkSync(path.join(site, "sub", "inner.txt"), path.join(site, "inner-link.txt"));
  // Links that lead round in a loop.
  fs.symlinkSync(path.join(site, "loop-b"), path.join(site, "loop-a"));
  fs.symlinkSync(path.join(site, "loop-a"), path.join(site, "loop-b"));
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
                      ["--connections", "x"], ["--redis", "http://x"], ["--host", ""], ["--origin", "x"],
                      ["--games-per-hour", "0"], ["--total-connections", "-5"], ["--store-limit", "1.5"],
                      ["--allow-origin", "example.org"], ["--allow-origin", "https://a.org/path"],
                      ["--allow-origin=*"], ["--repair=yes"]]) {
    const run = serve([...args, ...common]);
    assert.equal(run.status, 2, `${JSON.stringify(args)} exits with 2`);
    assert.equal(run.stdout, "", `${JSON.stringify(args)} starts nothing`);
    assert.equal(run.stderr.split("\n").length, 2, `${JSON.stringify(args)} gives one line: ${run.stderr}`);
    assert.ok(run.stderr.includes(args[0].split("=")[0]), `the line names ${args[0]}: ${run.stderr}`);
  }
  const help = serve(["--help"]);
  assert.equal(help.status, 0);
  for (const option of ["--port N", "--host", "--site", "--data", "--redis", "--keep-days", "--connections N",
                        "--total-connections N", "--games-per-hour N", "--store-limit MB", "--allow-origin",
                        "--repair", "--help"]) {
    assert.ok(help.stdout.includes(`  ${option}`), `--help lists ${option}`);
  }
  assert.match(help.stdout, /Limits: a page's message at most \d+ bytes, an answer at most \d+\s+characters/);

  // A plain decimal port is taken: the server starts on it.
  const server = await startOn(String(free));
  assert.equal(server.port, free);
  server.child.kill("SIGKILL");
  await new Promise((resolve) => server.child.once("exit", resolve));
}

// The server on port (as written), for the checks that it starts.
async function startOn(port) {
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

// One request written exactly as given (no client normalises it); the
// status, the headers (names in lower case) and the body.
function rawRequest(port, text) {
  return new Promise((resolve) => {
    const socket = net.connect(port, "127.0.0.1", () => socket.write(text));
    let answer = "";
    socket.on("data", (bytes) => { answer += bytes.toString("latin1"); });
    socket.on("error", () => {});
    socket.on("close", () => {
      const end = answer.indexOf("\r\n\r\n");
      const lines = answer.slice(0, end < 0 ? answer.length : end).split("\r\n");
      const status = /^HTTP\/1\.1 (\d{3})/.exec(lines[0]);
      const headers = {};
      for (const line of lines.slice(1)) {
        const colon = line.indexOf(":");
        if (colon > 0) headers[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
      }
      resolve({ status: status ? Number(status[1]) : null, headers, type: headers["content-type"] || null,
                body: end < 0 ? "" : answer.slice(end + 4) });
    });
  });
}

const rawGet = (port, target, method = "GET") =>
  rawRequest(port, `${method} ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`);

// The headers that keep a page safe: its scripts its own, framed by
// nobody, its type never guessed, its address never sent on.
function assertSecurityHeaders(headers, what) {
  const policy = headers["content-security-policy"] || "";
  const directives = new Map(policy.split(";").map((part) => part.trim().split(/\s+/))
    .filter(([name]) => name).map(([name, ...values]) => [name, values]));
  const has = (name, value) => (directives.get(name) || []).includes(value);
  assert.ok(has("default-src", "'none'"), `${what}: default-src 'none' (${policy})`);
  assert.ok(has("frame-ancestors", "'none'"), `${what}: frame-ancestors 'none'`);
  assert.deepEqual(directives.get("script-src"), ["'self'", "'wasm-unsafe-eval'"],
                   `${what}: scripts of the site itself and its WebAssembly only`);
  assert.ok(has("connect-src", "'self'"), `${what}: the page may reach its own server`);
  for (const values of directives.values()) {
    assert.ok(!values.includes("*") && !values.includes("'unsafe-eval'"), `${what}: nothing allowed at large`);
  }
  assert.equal(headers["x-content-type-options"], "nosniff", `${what}: nosniff`);
  assert.equal(headers["x-frame-options"], "DENY", `${what}: framing refused`);
  assert.equal(headers["referrer-policy"], "no-referrer", `${what}: no referrer`);
}

async function staticFiles(server) {
  const { port } = server;
  const files = [
    ["/", "text/html", "<!doctype html>"],
    ["/index.html", "text/html", "<!doctype html>"],
    ["/page.js", "javascript", "use strict"],
    ["/page.css", "text/css", "margin"],
    ["/game.wasm", "application/wasm", "asm"],
    ["/sub/inner.txt", "text/plain", "inner"],
    ["/inner-link.txt", "text/plain", "inner"],
    ["/favicon.svg", "image/svg+xml", "<svg"],
    ["/favicon.ico", "image/svg+xml", "<svg"],
  ];
  for (const [target, type, text] of files) {
    const got = await rawGet(port, target);
    assert.equal(got.status, 200, `${target} is served`);
    assert.ok(got.type && got.type.includes(type), `${target} comes as ${type}, not ${got.type}`);
    assert.ok(got.body.includes(text), `${target} holds its file`);
    assertSecurityHeaders(got.headers, target);
  }
  const refused = [
    "/../site-secret/key.txt", "/..%2fsite-secret/key.txt", "/%2e%2e/site-secret/key.txt",
    "/%2e%2e%2fsite-secret%2fkey.txt", "/sub/..%2f..%2fsite-secret/key.txt", "/%2E%2E/outside.txt",
    "/..%5coutside.txt", "/%252e%252e/outside.txt", "/%00", "/index.html%00.js", "/index.html%00",
    "/%zz", "/%", "/%c0%ae%c0%ae/outside.txt", "/link.txt", "/linked/key.txt", "/linked/",
    "/missing.html", "/sub/", "/..", "/.%2e/outside.txt", "//etc/passwd", "/%2fetc%2fpasswd",
    "/loop-a", "/loop-b/x", `/${"a".repeat(300)}`, `/${"a/".repeat(3000)}x`,
  ];
  const statuses = new Set();
  for (const target of refused) {
    const got = await rawGet(port, target);
    assert.ok([400, 404].includes(got.status), `${target} is refused with 400 or 404, not ${got.status}`);
    assert.ok(!got.body.includes("secret"), `${target} shows nothing from outside the site`);
    assertSecurityHeaders(got.headers, `${target} (${got.status})`);
    statuses.add(got.status);
  }
  assert.deepEqual([...statuses].sort(), [400, 404], "the refusals include a 400 and a 404");
  assert.ok(!/Error/.test(server.output), `a refused path leaves no error in the server's log: ${server.output}`);
  for (const method of ["POST", "PUT", "DELETE", "PATCH", "OPTIONS"]) {
    const got = await rawGet(port, "/index.html", method);
    assert.equal(got.status, 405, `${method} is not allowed`);
    assertSecurityHeaders(got.headers, `${method} (405)`);
  }
  const head = await rawGet(port, "/index.html", "HEAD");
  assert.equal(head.status, 200);
  assert.equal(head.body, "");
  assertSecurityHeaders(head.headers, "HEAD");
  // A request the HTTP parser refuses.
  const broken = await rawRequest(port, "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: x\r\n\r\n");
  assert.equal(broken.status, 400);
  assertSecurityHeaders(broken.headers, "a broken request (400)");
}

// A WebSocket upgrade with this Origin (none when undefined): "open", or
// the status it was refused with (its headers checked).
async function upgradeWith(port, origin) {
  try {
    const client = await h.socketClient(port, { origin });
    client.close();
    return "open";
  } catch (error) {
    if (!error.status) throw error;
    assertSecurityHeaders(error.headers, `an upgrade from ${origin} refused`);
    return error.status;
  }
}

async function origins(port, allowed) {
  const cases = [
    [undefined, "open"],
    [`http://127.0.0.1:${port}`, "open"],
    [`https://127.0.0.1:${port}`, "open"],
    ["https://friend.example", allowed ? "open" : 403],
    ["HTTPS://Friend.Example", allowed ? "open" : 403],
    ["https://friend.example:8443", 403],
    ["http://friend.example", 403],
    ["https://evil.example", 403],
    [`http://127.0.0.1:${port}.evil.example`, 403],
    ["http://127.0.0.1", 403],
    ["null", 403],
  ];
  for (const [origin, expected] of cases) {
    assert.equal(await upgradeWith(port, origin), expected,
                 `an upgrade from ${origin}${allowed ? " with --allow-origin" : ""}`);
  }
}

async function served() {
  const plain = await h.startServer(site, { data });
  const friendly = await h.startServer(site, { extra: ["--allow-origin", "http://other.example,https://friend.example"] });
  try {
    await staticFiles(plain);
    await origins(plain.port, false);
    await origins(friendly.port, true);
    h.assertAlive(plain, "the site's requests");
  } finally {
    await h.stopServer(plain, { keepData: true });
    await h.stopServer(friendly);
  }
}

// A server killed with SIGKILL leaves no process of its own behind.
async function noStrays() {
  const server = await h.startServer(site, { data });
  await playGame(server.url);
  const pid = server.child.pid;
  await h.stopServer(server, { keepData: true });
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
    await served();
    await noStrays();
    console.log("serve.js: command line, static files, security headers, favicon, origins and a killed server " +
                "checked");
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

h.runTest(main, 120000);
