// The site and the shared games on one port: the site's files over HTTP,
// and each shared game's log over WebSocket, the server its authority.
// Nothing of the game runs here: the pages play; the server checks each
// message, orders each game's entries, stores them and only then passes
// them on.
"use strict";

const http = require("node:http");
const { WebSocketServer } = require("ws");
const { MAX_MESSAGE } = require("../page/shared_log.js");
const { siteServer, SECURITY_HEADERS } = require("./site.js");
const { AddressCount, PageConnection } = require("./guard.js");
const { Rooms } = require("./rooms.js");

// A connection that sends nothing for this long is closed (a page's
// WebSocket answers the server's pings instead).
const IDLE_TIME = 30000;

const refusal = (status, text) =>
  `HTTP/1.1 ${status} ${text}\r\nConnection: close\r\n` +
  Object.entries(SECURITY_HEADERS).map(([name, value]) => `${name}: ${value}\r\n`).join("") + "\r\n";

// Whether a WebSocket upgrade comes from a page the server may serve: one
// of its own, one of an origin allowed, or a program that is no page.
function allowedOrigin(request, allowed) {
  const origin = request.headers.origin;
  if (origin === undefined) return true;
  const host = request.headers.host;
  const own = typeof host === "string" && (origin === `http://${host}` || origin === `https://${host}`);
  return own || allowed.includes(origin.toLowerCase());
}

// Starts serving with options (../server/options.js) and an opened store;
// resolves to { server, port, close() } once it listens.
function startServer(options, store, warn = (line) => console.error(`serve.js: ${line}`)) {
  const rooms = new Rooms(store, {
    gamesPerHour: options["games-per-hour"],
    storeBytes: options["store-limit"] * 1024 * 1024,
  }, warn);
  const sockets = new WebSocketServer({ noServer: true, maxPayload: MAX_MESSAGE,
                                        perMessageDeflate: false, clientTracking: true });
  const addresses = new AddressCount(options.connections, options["total-connections"]);
  const site = siteServer(options.site);
  // GET /shared: 204, for the page to tell this server from a static host
  // (404) before it shares a game.
  const server = http.createServer((request, response) => {
    if (request.url !== "/shared" || (request.method !== "GET" && request.method !== "HEAD")) {
      site(request, response);
      return;
    }
    for (const [name, value] of Object.entries(SECURITY_HEADERS)) response.setHeader(name, value);
    response.writeHead(204, { "Cache-Control": "no-store" }).end();
  });
  server.headersTimeout = 10000;
  server.requestTimeout = IDLE_TIME;
  server.on("connection", (socket) => {
    const address = socket.remoteAddress || "";
    if (!addresses.take(address)) {
      socket.destroy();
      return;
    }
    socket.once("close", () => addresses.release(address));
    socket.setTimeout(IDLE_TIME, () => socket.destroy());
    socket.on("error", () => socket.destroy());
  });
  server.on("clientError", (error, socket) => {
    if (socket.writable) socket.end(refusal(400, "Bad Request"));
    socket.destroy();
  });
  server.on("upgrade", (request, socket, head) => {
    if (!allowedOrigin(request, options["allow-origin"])) {
      socket.end(refusal(403, "Forbidden"));
      return;
    }
    sockets.handleUpgrade(request, socket, head, (webSocket) => {
      new PageConnection(webSocket, socket.remoteAddress || "", rooms);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(options.port, options.host, () => {
      server.off("error", reject);
      const close = async () => {
        server.close();
        for (const client of sockets.clients) client.terminate();
        server.closeAllConnections();
      };
      resolve({ server, port: server.address().port, rooms, close });
    });
  });
}

module.exports = { startServer };
