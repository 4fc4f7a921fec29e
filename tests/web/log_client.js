// A shared game's log as a program other than the page sees it: a client of
// the server's protocol (web/page/shared_log.js) over one WebSocket, with
// an id and secret of its own (or given), following the game's log.
// Tests and the benchmark use it to make games, read what the server
// stored, and send what a page would, or what no page would.
"use strict";

const crypto = require("node:crypto");
const path = require("node:path");
const { createRequire } = require("node:module");

const webRequire = createRequire(path.join(__dirname, "..", "..", "web", "package.json"));
const WebSocket = webRequire("ws");

const newPage = () => ({ page: crypto.randomBytes(16).toString("hex"), key: crypto.randomBytes(32).toString("hex") });
const newRoom = () => crypto.randomBytes(16).toString("hex");
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Connects to the server at address (http://host:port/ or ws://host:port)
// for room. options: page and key (a new pair when not given), setup (to
// make the game), from (0), origin, localAddress, hello (false: send none).
// Resolves once the server has answered the hello with the game (or the
// connection closed first); the client then follows the log:
//   client.setup, client.entries (stored entries, in order), client.refusals,
//   client.code (the close code, once closed), client.closed (a promise of it),
//   client.answer(a, n = entries.length), client.take(s, n = entries.length),
//   client.sendRaw(data), client.until(check, what, timeout), client.close().
function logClient(address, room, options = {}) {
  const { page, key } = options.page ? options : newPage();
  const url = `${address.replace(/^http/, "ws").replace(/\/$/, "")}/?room=${room}`;
  const socket = new WebSocket(url, { perMessageDeflate: false, origin: options.origin,
                                      localAddress: options.localAddress });
  const client = {
    socket, room, page, key, setup: undefined, length: null, entries: [], refusals: [], code: null, messages: 0,
  };
  client.closed = new Promise((resolve) => socket.on("close", (code) => {
    client.code = code;
    resolve(code);
  }));
  socket.on("error", () => {});
  let answered;
  const hello = new Promise((resolve) => { answered = resolve; });
  socket.on("message", (data) => {
    ++client.messages;
    const message = JSON.parse(String(data));
    if (message.t === "game") {
      client.setup = message.setup;
      client.length = message.length;
      answered();
    } else if (message.t === "log") {
      if (message.from !== client.entries.length) {
        throw new Error(`the log came from ${message.from}, not ${client.entries.length}`);
      }
      client.entries.push(...message.entries);
    } else if (message.t === "refused") {
      client.refusals.push(message);
    }
  });
  const send = (message) => {
    if (socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
  };
  client.sendRaw = (data, binary = false) => {
    if (socket.readyState === WebSocket.OPEN) socket.send(data, { binary });
  };
  client.answer = (a, n = client.entries.length) => send({ t: "answer", n, a });
  client.take = (s, n = client.entries.length) => send({ t: "take", s, n });
  client.answers = () => client.entries.filter((entry) => "a" in entry);
  client.until = async (check, what, timeout = 10000) => {
    const deadline = Date.now() + timeout;
    while (!check(client)) {
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await pause(10);
    }
  };
  client.close = () => {
    socket.terminate();
    return client.closed;
  };
  return new Promise((resolve, reject) => {
    socket.once("open", () => {
      if (options.hello === false) return resolve(client);
      const message = { t: "hello", room, page, key, from: options.from || 0 };
      if (options.setup) message.setup = options.setup;
      send(message);
      Promise.race([hello, client.closed]).then(() => resolve(client));
    });
    socket.once("unexpected-response", (request, response) =>
      reject(new Error(`no upgrade: ${response.statusCode}`)));
    client.closed.then(() => resolve(client));
    setTimeout(() => reject(new Error("no answer to the hello")), 15000).unref();
  });
}

// A game made by one client and played by it and a second: a name, a claim,
// and answers from each in turn, each seen by the other. Resolves to the
// room.
async function playGame(address, { answers = 10, setup = { seed: 12345, computers: 0 } } = {}) {
  const room = newRoom();
  const host = await logClient(address, room, { setup });
  const guest = await logClient(address, room);
  host.answer("Aino");
  host.answer("Eino", 1);
  await guest.until((c) => c.entries.length === 2, "the guest to see the names");
  guest.take(2);
  await host.until((c) => c.entries.length === 3, "the host to see the claim");
  for (let i = 0; i < answers; ++i) {
    const [from, to] = i % 2 ? [host, guest] : [guest, host];
    from.answer(String(i));
    const wanted = from.entries.length + 1;
    await to.until((c) => c.entries.length === wanted, `answer ${i} to arrive`);
  }
  if (JSON.stringify(host.entries) !== JSON.stringify(guest.entries)) throw new Error("the two logs differ");
  await host.close();
  await guest.close();
  return room;
}

module.exports = { WebSocket, logClient, playGame, newPage, newRoom, pause };
