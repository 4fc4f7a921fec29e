// The record server's command line: each option as --name value or
// --name=value, every value checked; anything else is an error of one line
// (serve.js then exits with status 2).
"use strict";

const os = require("node:os");
const path = require("node:path");

// A real game of 1,000 rounds of four people, each on a page of their own,
// makes 10,351 entries: its pages send 688,386 bytes of updates, and the
// record as one update is 528,604 bytes (bench/record_size.js). A room
// takes more than twice what that game sends, and one message a whole
// record (a page that rejoins a server which lost its copy sends everything
// at once) and a margin; a full room costs the server some 35 MiB while it
// is open. At most so many connections come from one address (a household's
// devices and tabs).
const LIMITS = {
  record: 1536 * 1024,
  message: 1536 * 1024 + 64 * 1024,
  connections: 16,
};

function defaultData() {
  const base = process.env.XDG_STATE_HOME || path.join(os.homedir(), ".local", "state");
  return path.join(base, "rerizev", "games");
}

const HELP = `Usage: node web/serve.js [options]

Serves the game's site and its shared games on one port: the site's files
over HTTP, the shared games' records over WebSocket.

Options:
  --port N           the port, 1-65535 (default 8080)
  --host ADDRESS     the address to listen on (default 127.0.0.1)
  --site FOLDER      the site (default build-web/site)
  --data FOLDER      where the games are kept when no Redis is given
                     (default $XDG_STATE_HOME/rerizev/games, or
                     ~/.local/state/rerizev/games)
  --redis URL        keep the games in this Redis server and share them with
                     every other process given the same one
                     (redis://host:port[/db]; default: none)
  --keep-days N      drop games untouched for N days, 1-36500 (default 30)
  --connections N    at most N open connections from one address, 1-100000
                     (default ${LIMITS.connections})
  --help             this text

Limits: one message at most ${LIMITS.message} bytes, one game's record at most
${LIMITS.record} bytes.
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
};

// The options, or { help: true }; throws an Error whose message is the one
// line to show.
function parseArguments(argv) {
  const options = {
    port: 8080, host: "127.0.0.1",
    site: path.resolve(__dirname, "..", "..", "build-web", "site"),
    data: defaultData(), redis: null, "keep-days": 30, connections: LIMITS.connections,
  };
  for (let i = 0; i < argv.length; ++i) {
    const argument = argv[i];
    if (argument === "--help") return { help: true };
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
