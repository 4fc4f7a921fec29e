// The site's files over HTTP, by the static file package: GET and HEAD
// only, no directory listings, nothing outside the site folder and no
// symbolic link out of it (every path is resolved and must stay inside the
// site's own real path). A path with a NUL, a control byte or a broken
// percent-encoding is refused with 400 before it reaches the file system.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const handler = require("serve-handler");

function badPath(url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, "http://site").pathname);
  } catch (error) {
    return true;
  }
  return /[\x00-\x1f\x7f\\]/.test(name);
}

// Every response, the site's files and the refusals alike: the page may
// run its own scripts and WebAssembly (which its script holds as a data:
// address), reach WebSocket servers (its own, or the one its address
// names) and nothing else, and is never framed.
const SECURITY_HEADERS = {
  "Content-Security-Policy": "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; " +
    "style-src 'self' 'unsafe-inline'; img-src 'self'; connect-src 'self' ws: wss: data:; " +
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'",
  "X-Content-Type-Options": "nosniff",
  "X-Frame-Options": "DENY",
  "Referrer-Policy": "no-referrer",
};

function withSecurityHeaders(response) {
  for (const [name, value] of Object.entries(SECURITY_HEADERS)) response.setHeader(name, value);
}

function siteServer(site) {
  const root = fs.realpathSync(site);
  const inside = (file) => file === root || file.startsWith(root + path.sep);
  const config = {
    public: root,
    cleanUrls: false,
    directoryListing: false,
    symlinks: false,
    rewrites: [{ source: "/", destination: "/index.html" },
               { source: "/favicon.ico", destination: "/favicon.svg" }],
    etag: true,
    headers: [{ source: "**", headers: [{ key: "Cache-Control", value: "no-cache" }] }],
  };
  const methods = {
    // Every file the package looks at is looked at by its real path: one
    // that leads out of the site is not there, nor is a name too long or
    // a loop of links (404, not an error of the server's with its trace).
    lstat: async (file) => {
      const real = await fs.promises.realpath(file).catch((error) => {
        if (error.code === "ENAMETOOLONG" || error.code === "ELOOP") error.code = "ENOENT";
        throw error;
      });
      if (!inside(real)) throw Object.assign(new Error("outside the site"), { code: "ENOENT" });
      return fs.promises.lstat(real);
    },
  };
  return (request, response) => {
    withSecurityHeaders(response);
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD", Connection: "close" }).end();
      return;
    }
    if (badPath(request.url)) {
      response.writeHead(400).end();
      return;
    }
    handler(request, response, config, methods).catch(() => {
      if (!response.headersSent) response.writeHead(404);
      response.end();
    });
  };
}

module.exports = { siteServer, SECURITY_HEADERS };
