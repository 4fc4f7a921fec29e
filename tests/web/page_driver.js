// What the browser tests share: a static server for the site, a headless
// Chromium, and ways to read the terminal and to type into the page.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const { isDeepStrictEqual } = require("node:util");
const { createRequire } = require("node:module");

const webRequire = createRequire(path.join(__dirname, "..", "..", "web", "package.json"));
const puppeteer = webRequire("puppeteer-core");

const TIMEOUT = 10000;
const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                ".css": "text/css" };

function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(folder, name === "/" ? "index.html" : name);
    if (!file.startsWith(folder) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// A headless Chromium in a profile of its own, removed by close(). Its
// language is Finnish, so that the page opens in Finnish as for a Finnish
// player; a test of another language sets navigator.languages itself.
async function launch(chromium, extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "rerizev-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--accept-lang=fi", ...extraArgs],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// Every line of the terminal, scrollback included, without trailing blanks.
function terminalText(page) {
  return page.evaluate(() => {
    const buffer = window.rerizevTerminal.buffer.active;
    const lines = [];
    for (let i = 0; i < buffer.length; ++i) lines.push(buffer.getLine(i).translateToString(true));
    while (lines.length > 0 && lines[lines.length - 1] === "") lines.pop();
    return lines.join("\n");
  });
}

// What a player sees: a blank written at the end of a line (Backspace
// erases with one) looks the same as none.
const visible = (text) => text.split("\n").map((line) => line.trimEnd()).join("\n");

async function waitForText(page, wanted) {
  const deadline = Date.now() + TIMEOUT;
  let text = "";
  while (Date.now() < deadline) {
    text = await terminalText(page);
    if (text.includes(wanted)) return text;
    await pause(20);
  }
  throw new Error(`no ${JSON.stringify(wanted)} on the screen:\n${text}`);
}

// Waits until probe() gives what is wanted; gives the last value either way.
async function waitFor(probe, wanted) {
  const deadline = Date.now() + TIMEOUT;
  let value = await probe();
  while (!isDeepStrictEqual(value, wanted) && Date.now() < deadline) {
    await pause(20);
    value = await probe();
  }
  return value;
}

// Types as a Finnish keyboard does: ä and ö are keys of their own, whose
// key events carry the letter.
async function type(page, text) {
  const session = await page.createCDPSession();
  for (const character of text) {
    if (character < "\x7f") {
      await page.keyboard.type(character);
      continue;
    }
    await session.send("Input.dispatchKeyEvent",
                       { type: "keyDown", key: character, text: character, unmodifiedText: character });
    await session.send("Input.dispatchKeyEvent", { type: "keyUp", key: character });
  }
  await session.detach();
}

async function answer(page, text) {
  await type(page, text);
  await page.keyboard.press("Enter");
}

// A block of lines pasted into the terminal.
async function paste(page, text) {
  await page.evaluate((block) => window.rerizevTerminal.paste(block), text);
}

// Keeps a copy of everything written to the terminal from now on, as text,
// for written() to give: also what a screen clearing wipes before it is seen.
function keepWrites(page) {
  return page.evaluate(() => {
    const term = window.rerizevTerminal;
    const write = term.write.bind(term);
    const decoder = new TextDecoder();
    window.rerizevWritten = "";
    term.write = (data, callback) => {
      window.rerizevWritten += typeof data === "string" ? data : decoder.decode(data, { stream: true });
      write(data, callback);
    };
  });
}
const written = (page) => page.evaluate(() => window.rerizevWritten);

// Once the terminal has drawn everything written to it so far.
const settle = (page) =>
  page.evaluate(() => new Promise((resolve) => window.rerizevTerminal.write("", resolve)));

// From the next document on: the arguments of every game the page starts,
// in window.rerizevArguments, and window.rerizevLingering true while the
// page sets up a wait over a computer trader's answer. Each game file
// defines createRerizev, which is wrapped as it is defined.
function recordArguments(page) {
  return page.evaluateOnNewDocument(() => {
    window.rerizevArguments = [];
    window.rerizevLingering = false;
    let create;
    Object.defineProperty(window, "createRerizev", {
      configurable: true,
      get: () => create,
      set: (made) => {
        create = made && !made.recording ? Object.assign((module) => {
          window.rerizevArguments.push(module.arguments);
          const linger = module.linger;
          return made({
            ...module,
            linger: (...wait) => {
              window.rerizevLingering = true;
              try {
                return linger(...wait);
              } finally {
                window.rerizevLingering = false;
              }
            },
          });
        }, { recording: true }) : made;
      },
    });
  });
}
const gameArguments = (page) => page.evaluate(() => window.rerizevArguments);

// From the next document on, with recordArguments, a clock the test holds
// for the waits over the computer traders' answers: every timer the page
// sets for one waits in window.rerizevHeld (its delay) until runHeld()
// runs them all; the page's other timers run as set.
function holdClock(page) {
  return page.evaluateOnNewDocument(() => {
    const setTimer = window.setTimeout.bind(window);
    const held = new Map();
    let next = 0;
    window.rerizevHeld = () => Array.from(held.values(), (timer) => timer.delay);
    window.rerizevRunHeld = () => {
      const due = Array.from(held.values());
      held.clear();
      for (const timer of due) timer.handler();
    };
    window.setTimeout = (handler, delay, ...rest) => {
      if (!window.rerizevLingering) return setTimer(handler, delay, ...rest);
      const id = `held ${++next}`;
      held.set(id, { delay, handler: () => handler(...rest) });
      return id;
    };
    const clearTimer = window.clearTimeout.bind(window);
    window.clearTimeout = (id) => (held.delete(id) ? undefined : clearTimer(id));
  });
}
const heldTimers = (page) => page.evaluate(() => window.rerizevHeld());
const runHeld = (page) => page.evaluate(() => window.rerizevRunHeld());

// A page in a browser context of its own (a device of its own) at 1100 x
// 800, not yet opened: its errors go to errors, and from its first
// document on the arguments of its games are recorded and the waits over
// the computer traders' answers are on a clock the test holds.
async function watchedPage(browser, errors) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1100, height: 800 });
  page.on("pageerror", (error) => errors.push(String(error)));
  await recordArguments(page);
  await holdClock(page);
  return { context, page };
}

// From the next document on, the computer traders answer at once unless a
// pace has been chosen on the page: for tests that read their screens
// between answers (the pace has its own cases).
function unpaced(page) {
  return page.evaluateOnNewDocument(() => {
    try {
      if (!localStorage.getItem("rerizev.pace")) localStorage.setItem("rerizev.pace", "0");
    } catch (error) {
      // a document without storage plays no game
    }
  });
}

const notice = (page) => page.$eval("#notice", (element) => element.textContent);
const savedGame = (page) => page.evaluate(() => localStorage.getItem("rerizev.savedGame"));
const savedAnswers = async (page) => JSON.parse(await savedGame(page)).answers;

// The row of a table that starts with label, its words after the label.
function rowOf(text, label) {
  const row = text.split("\n").find((line) => line.trim().startsWith(label + " "));
  assert.ok(row, `no row for ${label} in:\n${text}`);
  return row.trim().slice(label.length).trim().split(/\s+/);
}

// The player's money in the standings table of a round opening.
const moneyOf = (text, label) => rowOf(text, label)[0];

// The page's labels in its first frame that shows the header, written
// before page.js (held back here) has run, for a browser whose languages
// are languages and a language chosen on an earlier visit (or none):
// [lang, "Uusi peli", "Taso", "Näppäimet", "Tietokonepelaajia"] as shown,
// as many as wanted has. Waits until they read wanted, or gives what they
// read then.
async function firstFrame(browser, errors, address, languages, chosen, wanted) {
  const { context, page } = await watchedPage(browser, errors);
  await page.evaluateOnNewDocument((languages, chosen) => {
    Object.defineProperty(Navigator.prototype, "languages", { get: () => languages });
    if (chosen) localStorage.setItem("rerizev.language", chosen);
    const look = () => {
      const button = document.getElementById("keypad-switch");
      if (!button) {
        requestAnimationFrame(look);
        return;
      }
      window.firstFrame = [document.documentElement.lang, document.getElementById("new-game").textContent,
        document.querySelector("label[for=strength]").textContent, button.textContent,
        document.querySelector("label[for=computers]").textContent];
    };
    requestAnimationFrame(look);
  }, languages, chosen);
  await page.setRequestInterception(true);
  page.on("request", (request) => (request.url().endsWith("/page.js") ? request.abort() : request.continue()));
  await page.goto(address);
  const shown = await waitFor(() => page.evaluate((count) => window.firstFrame &&
    window.firstFrame.slice(0, count), wanted.length), wanted);
  await context.close();
  return shown;
}

module.exports = {
  TIMEOUT, serve, launch, pause, terminalText, visible, waitForText, waitFor, type, answer,
  paste, keepWrites, written, settle, notice, savedGame, savedAnswers, rowOf, moneyOf,
  gameArguments, heldTimers, runHeld, unpaced, watchedPage, firstFrame,
};
