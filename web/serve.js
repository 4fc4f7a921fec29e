#!/usr/bin/env node
// The game's site and its shared games on one port. Each shared game is one
// ordered log kept by this server: pages send it typed messages, it checks
// each in full, stores what it accepts and only then tells the pages. The
// games are kept in an embedded store in a data folder, or in a Redis server
// shared with other processes that serve the same games (--redis).
//
// Usage: node web/serve.js [--port 8080] [--host 127.0.0.1] [--site build-web/site]
//                          [--data FOLDER | --redis URL] [--repair] [--help] ...
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { parseArguments, HELP } = require("./server/options.js");
const { LevelStore, openStore, folderFault } = require("./server/stores.js");
const { startServer } = require("./server/server.js");

function fail(message, status) {
  console.error(`serve.js: ${message}`);
  process.exit(status);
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
  if (options.repair) {
    if (options.redis) fail("--repair mends a data folder; Redis keeps its own data", 2);
    try {
      const changed = await LevelStore.repair(options.data);
      console.log(`repaired ${options.data}: ${changed} game(s) cut back to what could be read`);
    } catch (error) {
      fail(`cannot repair ${options.data}: ${error.message}`, 1);
    }
    return;
  }
  if (!fs.existsSync(path.join(options.site, "index.html"))) {
    fail(`no index.html in ${options.site}; build the site first`, 2);
  }
  if (!options.redis) {
    try {
      fs.mkdirSync(options.data, { recursive: true });
      fs.accessSync(options.data, fs.constants.W_OK);
    } catch (error) {
      fail(folderFault(options.data, error), 1);
    }
  }
  const store = openStore(options);
  try {
    await store.start();
  } catch (error) {
    await Promise.resolve(store.close()).catch(() => {});
    fail(options.redis ? `cannot reach Redis at ${options.redis}: ${error.message}` : error.message, 1);
  }
  let served;
  try {
    served = await startServer(options, store);
  } catch (error) {
    fail(error.message, 1);
  }
  const address = served.server.address();
  const shown = address.address.includes(":") ? `[${address.address}]` : address.address;
  console.log(`serving ${options.site} at http://${shown}:${address.port}/, games kept in ` +
              `${options.redis || options.data}${options.redis ? " and shared through it" : ""}`);
  const stop = () => {
    served.close()
      .then(() => store.close())
      .catch(() => {})
      .finally(() => process.exit(0));
  };
  process.on("SIGINT", stop);
  process.on("SIGTERM", stop);
}

main().catch((error) => fail(error.message, 1));
