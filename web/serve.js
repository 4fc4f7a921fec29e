#!/usr/bin/env node
// The site and the shared games' record server on one port: the site's
// files over HTTP, and the record engine (a server of replicated documents)
// on every WebSocket upgrade, a room per game. Nothing of the game runs
// here; the pages play, the server relays each room's record, refuses any
// update that is not an append, and keeps every record in a store: an
// embedded one in a data folder, or a Redis server shared with other
// processes that serve the same games (--redis).
//
// Usage: node web/serve.js [--port 8080] [--host 127.0.0.1] [--site build-web/site]
//                          [--data FOLDER | --redis URL] [--keep-days 30] [--connections 16]
"use strict";

const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { WebSocketServer } = require("ws");
const { Hocuspocus, Connection } = require("@hocuspocus/server");
const { parseArguments, HELP, LIMITS } = require("./server/options.js");
const { siteServer } = require("./server/site.js");
const { GuardedSocket, AddressCount } = require("./server/guard.js");
const { recordCheck } = require("./server/record_check.js");
const { LevelStore, RedisStore, storage } = require("./server/stores.js");

const PREFIX = "rerizev:";

function fail(message, status) {
  console.error(`serve.js: ${message}`);
  process.exit(status);
}

// The store and the extensions that share the games with other processes.
async function openStore(options) {
  if (!options.redis) {
    fs.mkdirSync(options.data, { recursive: true });
    const store = new LevelStore(options.data, options["keep-days"]);
    await store.open();
    return { store, extensions: [], where: options.data };
  }
  const IORedis = require("ioredis");
  const { Redis } = require("@hocuspocus/extension-redis");
  const connect = () => new IORedis(options.redis, { lazyConnect: false });
  const store = new RedisStore(connect(), options["keep-days"], PREFIX);
  await store.open();
  const relay = new Redis({ createClient: connect, prefix: `${PREFIX}relay` });
  return { store, extensions: [relay], where: options.redis };
}

async function main() {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (error) {
    fail(error.message, 2);
  }
  if (options.help) {
    process.stdout.write(HELP);
    return;
  }
  if (!fs.existsSync(path.join(options.site, "index.html"))) {
    fail(`no index.html in ${options.site}; build the site first`, 2);
  }
  // A hook of the engine that fails on a client's behalf is that client's
  // problem, never the server's end.
  process.on("unhandledRejection", (error) => {
    console.error(`serve.js: ${error && error.message ? error.message : error}`);
  });

  let opened;
  try {
    opened = await openStore(options);
  } catch (error) {
    fail(`cannot open the store at ${options.redis || options.data}: ${error.message}`, 1);
  }
  const { store, extensions, where } = opened;
  const relayed = extensions.length > 0;
  const engine = new Hocuspocus({
    quiet: true,
    extensions: [
      ...extensions,
      storage(store, (origin) => origin instanceof Connection),
      recordCheck({ recordLimit: LIMITS.record }),
    ],
  });

  const sockets = new WebSocketServer({ noServer: true, maxPayload: LIMITS.message,
                                        perMessageDeflate: false });
  const addresses = new AddressCount(options.connections);
  const server = http.createServer(siteServer(options.site));
  server.on("clientError", (error, socket) => {
    if (socket.writable) socket.end("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
    socket.destroy();
  });
  server.on("upgrade", (request, socket, head) => {
    socket.on("error", () => socket.destroy());
    const address = request.socket.remoteAddress || "";
    if (!addresses.take(address)) {
      socket.end("HTTP/1.1 429 Too Many Requests\r\nConnection: close\r\n\r\n");
      return;
    }
    socket.once("close", () => addresses.release(address));
    sockets.handleUpgrade(request, socket, head, (connection) => {
      engine.handleConnection(new GuardedSocket(connection), request);
    });
  });
  server.on("error", (error) => fail(error.message, 1));
  server.listen(options.port, options.host, () => {
    const { address, port } = server.address();
    const shown = address.includes(":") ? `[${address}]` : address;
    console.log(`serving ${options.site} at http://${shown}:${port}/, games kept in ${where}` +
                (relayed ? " and shared through it" : ""));
  });

  const stop = () => {
    server.close();
    for (const client of sockets.clients) client.terminate();
    Promise.resolve(engine.hooks("onDestroy", { instance: engine }))
      .catch(() => {})
      .then(() => store.close())
      .finally(() => process.exit(0));
  };
  process.on("SIGINT", stop);
  process.on("SIGTERM", stop);
}

main();
