// The record server's command line: each option as --name value or
// --name=value, every value checked; anything else is an error of one line
// (serve.js then exits with status 2).
"use strict";

const os = require("node:os");
const path = require("node:path");
const { MAX_MESSAGE, MAX_LINE, MAX_ENTRIES } = require("../page/shared_log.js");

// What one address, and the whole server, may hold open and start. A
// household's devices and tabs share an address: a page's files come over
// a few connections and its game over one more.
const LIMITS = {
  connections: 32,
  totalConnections: 4096,
  gamesPerHour: 12,
  storeMegabytes: 20480,
};

function defaultData() {
  const base = process.env.XDG_STATE_HOME || path.join(os.homedir(), ".local", "state");
  return path.join(base, "rerizev", "games");
}

const HELP = `Usage: node web/serve.js [options]

Serves the game's site and its shared games on one port: the site's files
over HTTP, each shared game's log over WebSocket.

Options:
  --port N              the port, 1-65535 (default 8080)
  --host ADDRESS        the address to listen on (default 127.0.0.1)
  --site FOLDER         the site (default build-web/site)
  --data FOLDER         where the games are kept when no Redis is given
                        (default $XDG_STATE_HOME/rerizev/games, or
                        ~/.local/state/rerizev/games)
  --redis URL           keep the games in this Redis server and share them
                        with every other process given the same one
                        (redis://host:port[/db]; default: none)
  --keep-days N         drop games untouched for N days, 1-36500 (default 30)
  --connections N       at most N open connections from one address,
                        1-100000 (default ${LIMITS.connections})
  --total-connections N at most N open connections in all, 1-1000000
                        (default ${LIMITS.totalConnections})
  --games-per-hour N    at most N new games an hour from one address,
                        1-100000 (default ${LIMITS.gamesPerHour})
  --store-limit MB      make no new games once the data folder holds this
                        many megabytes, 1-10000000 (default ${LIMITS.storeMegabytes};
                        with --redis, Redis's own maxmemory bounds it)
  --allow-origin LIST   pages of these origins may play too, besides the
                        server's own (comma-separated, e.g.
                        https://example.org; default: none)
  --repair              repair a damaged data folder, then exit
  --help                this text

Limits: a page's message at most ${MAX_MESSAGE} bytes, an answer at most ${MAX_LINE}
characters, a game's log at most ${MAX_ENTRIES} entries.
`;

// A whole number from minimum to maximum written in plain decimal, or null.
function decimal(text, minimum, maximum) {
  if (!/^[0-9]{1,9}$/.test(text)) return null;
  const value = Number(text);
  return value >= minimum && value <= maximum ? value : null;
}

const show = (text) => JSON.stringify(String(text)).replace(/[^\x20-\x7e]/g, "?");

const OPTIONS = {
  port: (text) => decimal(text, 1, 65535),
  host: (text) => (text !== "" ? text : null),
  site: (text) => (text !== "" ? path.resolve(text) : null),
  data: (text) => (text !== "" ? path.resolve(text) : null),
  redis: (text) => (/^rediss?:\/\/[^\s]+$/.test(text) ? text : null),
  "keep-days": (text) => decimal(text, 1, 36500),
  connections: (text) => decimal(text, 1, 100000),
  "total-connections": (text) => decimal(text, 1, 1000000),
  "games-per-hour": (text) => decimal(text, 1, 100000),
  "store-limit": (text) => decimal(text, 1, 10000000),
  "allow-origin": (text) => {
    const origins = text.split(",");
    return origins.every((origin) => /^https?:\/\/[a-z0-9.-]+(:[0-9]{1,5})?$/i.test(origin))
      ? origins.map((origin) => origin.toLowerCase()) : null;
  },
};

// The options, or { help: true }; throws an Error whose message is the one
// line to show.
function parseArguments(argv) {
  const options = {
    port: 8080, host: "127.0.0.1",
    site: path.resolve(__dirname, "..", "..", "build-web", "site"),
    data: defaultData(), redis: null, "keep-days": 30, connections: LIMITS.connections,
    "total-connections": LIMITS.totalConnections, "games-per-hour": LIMITS.gamesPerHour,
    "store-limit": LIMITS.storeMegabytes, "allow-origin": [], repair: false,
  };
  for (let i = 0; i < argv.length; ++i) {
    const argument = argv[i];
    if (argument === "--help") return { help: true };
    if (argument === "--repair") {
      options.repair = true;
      continue;
    }
    const found = /^--([a-z-]+)(?:=(.*))?$/s.exec(argument);
    if (!found || !Object.hasOwn(OPTIONS, found[1])) {
      throw new Error(`unknown option ${show(argument)}; --help lists the options`);
    }
    const name = found[1];
    let text = found[2];
    if (text === undefined) {
      if (i + 1 >= argv.length) throw new Error(`--${name} needs a value`);
      text = argv[++i];
    }
    const value = OPTIONS[name](text);
    if (value === null) throw new Error(`--${name} cannot be ${show(text)}`);
    options[name] = value;
  }
  return options;
}

module.exports = { parseArguments, HELP, LIMITS };
