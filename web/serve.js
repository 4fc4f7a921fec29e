#!/usr/bin/env node
// The site and the shared games' record server on one port: plain files
// from the site folder over HTTP, and the record library's standard
// WebSocket server on every upgrade request (a room per path). Nothing of
// the game runs here; the pages play, the server only relays and keeps each
// room's record while the server runs.
//
// Usage: node web/serve.js [--port 8080] [--host 127.0.0.1] [--site build-web/site]
"use strict";

const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { WebSocketServer } = require("ws");
const { setupWSConnection } = require("@y/websocket-server/utils");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".png": "image/png",
  ".zip": "application/zip",
};

function parseArguments(argv) {
  const options = { port: 8080, host: "127.0.0.1",
                    site: path.join(__dirname, "..", "build-web", "site") };
  for (let i = 0; i < argv.length; ++i) {
    const [name, inline] = argv[i].split(/=(.*)/s);
    const value = inline !== undefined ? inline : argv[++i];
    if (!["--port", "--host", "--site"].includes(name) || value === undefined) {
      throw new Error(`unknown argument '${argv[i] === undefined ? name : argv[i]}'`);
    }
    options[name.slice(2)] = value;
  }
  const port = Number(options.port);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    throw new Error(`the port must be a number from 0 to 65535, not '${options.port}'`);
  }
  return { ...options, port, site: path.resolve(options.site) };
}

function serveFile(site, request, response) {
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, "http://x").pathname);
  } catch (error) {
    response.writeHead(400).end();
    return;
  }
  const file = path.join(site, name.endsWith("/") ? name + "index.html" : name);
  if (!file.startsWith(site + path.sep) || (request.method !== "GET" && request.method !== "HEAD")) {
    response.writeHead(404).end();
    return;
  }
  fs.readFile(file, (error, bytes) => {
    if (error) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                              "Cache-Control": "no-cache" });
    response.end(request.method === "HEAD" ? undefined : bytes);
  });
}

function main() {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (error) {
    console.error(`serve.js: ${error.message}`);
    process.exit(2);
  }
  if (!fs.existsSync(path.join(options.site, "index.html"))) {
    console.error(`serve.js: no index.html in ${options.site}; build the site first`);
    process.exit(2);
  }
  const sockets = new WebSocketServer({ noServer: true });
  sockets.on("connection", setupWSConnection);
  const server = http.createServer((request, response) => serveFile(options.site, request, response));
  server.on("upgrade", (request, socket, head) => {
    sockets.handleUpgrade(request, socket, head, (connection) => {
      sockets.emit("connection", connection, request);
    });
  });
  server.on("error", (error) => {
    console.error(`serve.js: ${error.message}`);
    process.exit(1);
  });
  server.listen(options.port, options.host, () => {
    const { address, port } = server.address();
    const shown = address.includes(":") ? `[${address}]` : address;
    console.log(`serving ${options.site} at http://${shown}:${port}/`);
  });
  const stop = () => server.close(() => process.exit(0));
  process.on("SIGINT", stop);
  process.on("SIGTERM", stop);
}

main();
