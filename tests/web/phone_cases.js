// The page on a phone held upright (a 390 x 844 touch screen), turned to
// 844 x 390, and on a computer's 1280 x 800 window. Upright, the terminal
// takes the columns a font of at least 15 px leaves room for, the header is
// one row whose button opens the rest, the terminal fills the height down
// to the keypad and nothing is wider than the screen; every way of typing
// reaches the game once, lines of any length are handed over whole, the
// keypad plays a game to its end, every screen is the game's own layout
// for the terminal's columns (no line wider) with the same numbers as at
// 80 columns, and whose turn it is stays in the header. Sideways and on a
// computer the terminal has at least 80 columns and the game writes what
// it writes for 80. Turned mid-game, the terminal resizes at once and the
// next screen takes the new width; a screen taller than the terminal is
// swiped back to its start. Run by browser_test.js.
"use strict";

const assert = require("node:assert/strict");
const path = require("node:path");
const {
  pause, terminalText, visible, waitForText, waitFor, notice, savedAnswers, paste, answer, settle,
} = require("./page_driver");

const PORTRAIT = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const LANDSCAPE = { ...PORTRAIT, width: 844, height: 390 };
const DESKTOP = { width: 1280, height: 800 };
const KEYPAD = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "K", "E", "L", "Poista", "Enter"];
const PAUSE = "Press any key to continue . . .";
const CLEAR = "\x1b[H\x1b[2J\x1b[3J";

async function tap(page, ...labels) {
  for (const label of labels) {
    const index = KEYPAD.indexOf(label);
    assert.ok(index >= 0, label);
    await page.tap(`#keypad button:nth-of-type(${index + 1})`);
  }
}

const focusedOnTerminal = (page) =>
  page.evaluate(() => document.activeElement === window.rerizevTerminal.textarea);

const columnsOf = (page) => page.evaluate(() => window.rerizevTerminal.cols);

// The text as the terminal shows it: lines without trailing blanks, and no
// empty lines at the end.
function shown(text) {
  const lines = visible(text).split("\n");
  while (lines.length > 0 && lines[lines.length - 1] === "") lines.pop();
  return lines.join("\n");
}

const numbersOf = (text) => text.match(/\d+/g) || [];

// The screen the same game shows after the same answers (a line each, null
// for a key) when the terminal has the columns given, 0 for a terminal that
// tells none: the game run apart in the page, each line it takes echoed as
// the terminal echoes it, and what it wrote since its last clearing.
function referenceScreen(page, args, answers, columns) {
  return page.evaluate((args, answers, columns, clear) => new Promise((resolve) => {
    const decoder = new TextDecoder();
    const encoder = new TextEncoder();
    const given = answers.slice();
    let text = "";
    let handing = null;
    const end = () => {
      const clearedAt = text.lastIndexOf(clear);
      resolve(clearedAt < 0 ? text : text.slice(clearedAt + clear.length));
      return new Promise(() => {});
    };
    createRerizev({
      arguments: args,
      columns: () => columns,
      readInput: (capacity) => {
        if (!handing) {
          if (given.length === 0 || given[0] === null) return end();
          const line = given.shift();
          text += `${line}\n`;
          handing = encoder.encode(`${line}\n`);
        }
        const piece = handing.subarray(0, capacity);
        handing = handing.length > capacity ? handing.subarray(capacity) : null;
        return Promise.resolve(piece);
      },
      waitForKey: () => {
        if (given.length === 0 || given[0] !== null) return end();
        given.shift();
        return Promise.resolve(true);
      },
      writeOutput: (bytes) => { text += decoder.decode(bytes, { stream: true }); },
      gameOver: end,
    });
  }), args, answers, columns, CLEAR).then(shown);
}

// The arguments of the saved game's game, at no pace (the bytes do not
// depend on it).
async function savedArguments(page) {
  const record = JSON.parse(await page.evaluate(() => localStorage.getItem("rerizev.savedGame")));
  const args = [String(record.seed), "--computers", String(record.computers || 0)];
  if (record.strength) args.push("--strength", record.strength);
  if (record.language && record.language !== "fi") args.push("--language", record.language);
  return args;
}

// Rows of the terminal's buffer that continue a line too long for it.
const wrappedRows = (page) => page.evaluate(() => {
  const buffer = window.rerizevTerminal.buffer.active;
  let wrapped = 0;
  for (let i = 0; i < buffer.length; ++i) wrapped += buffer.getLine(i).isWrapped ? 1 : 0;
  return wrapped;
});

// The screen on the page, once drawn, is the game's own screen for the
// terminal's columns: the same as the game writes for them after the saved
// answers, no line of it wrapped by the terminal, and the same numbers in
// the same order as at 80 columns. Gives the screen.
async function checkScreen(page) {
  await settle(page);
  const screen = shown(await terminalText(page));
  const args = await savedArguments(page);
  const answers = await savedAnswers(page);
  const columns = await columnsOf(page);
  assert.equal(screen, await referenceScreen(page, args, answers, columns), `at ${columns} columns`);
  assert.equal(await wrappedRows(page), 0, screen);
  assert.ok(screen.split("\n").every((line) => line.length <= columns), screen);
  if (columns < 80) {
    assert.deepEqual(numbersOf(screen), numbersOf(await referenceScreen(page, args, answers, 80)), screen);
  } else {
    assert.equal(screen, await referenceScreen(page, args, answers, 0), "not as at 80 columns");
  }
  return screen;
}

// The words of a table's row that starts with label: after the label on its
// own line, or on the next line when the row takes two.
function rowOf(text, label) {
  const lines = text.split("\n");
  const at = lines.findIndex((line) => line.trim() === label || line.trim().startsWith(label + " "));
  assert.ok(at >= 0, `no row for ${label} in:\n${text}`);
  const rest = lines[at].trim().slice(label.length).trim() || lines[at + 1].trim();
  return rest.split(/\s+/);
}

// The player whose turn the header names, and whether that line lies
// inside the window.
const nowPlaying = (page) => page.evaluate(() => {
  const line = ["turn", "now-playing"].map((id) => document.getElementById(id))
    .find((element) => element.getClientRects().length > 0 && element.textContent);
  if (!line) return "";
  const place = line.getBoundingClientRect();
  const inside = place.top >= 0 && place.bottom <= window.innerHeight && place.right <= window.innerWidth + 0.5;
  return inside ? line.textContent : `${line.textContent} (out of sight)`;
});

// The page's layout: the terminal's size and font, the places of the
// header, the terminal's box and screen and the keypad, and anything that
// reaches past the window's right edge.
const layoutOf = (page) => page.evaluate(() => {
  const term = window.rerizevTerminal;
  const place = (element) => {
    const box = element.getBoundingClientRect();
    return { top: box.top, bottom: box.bottom, left: box.left, right: box.right,
             width: box.width, height: box.height };
  };
  const rows = term.element.querySelector(".xterm-rows");
  const screen = place(term.element.querySelector(".xterm-screen"));
  const header = document.querySelector("header");
  const sticking = Array.from(document.querySelectorAll("body *")).filter((element) => {
    const box = element.getBoundingClientRect();
    return box.width > 0 && box.right > window.innerWidth + 0.5;
  }).map((element) => element.outerHTML.slice(0, 80));
  const headerParts = Array.from(header.querySelectorAll("button, select, strong, input"))
    .filter((element) => element.getClientRects().length > 0)
    .map((element) => [element.id || element.textContent, place(element)]);
  return {
    size: [term.cols, term.rows],
    font: parseFloat(window.getComputedStyle(rows).fontSize),
    cellWidth: screen.width / term.cols,
    rowHeight: screen.height / term.rows,
    width: window.innerWidth,
    height: window.innerHeight,
    pageWidth: document.documentElement.scrollWidth,
    pageHeight: document.documentElement.scrollHeight,
    header: place(header),
    headerParts,
    box: place(document.getElementById("terminal")),
    screen,
    keypad: document.getElementById("keypad").hidden ? null : place(document.getElementById("keypad")),
    buttons: Array.from(document.querySelectorAll("#keypad button"), (button) => [button.textContent, place(button)]),
    sticking,
  };
});

// Once the terminal has been fitted to the window's size (the page fits it
// anew when its room changes).
async function fitted(page, wanted) {
  const fits = () => page.evaluate((wanted) => {
    const term = window.rerizevTerminal;
    const screen = term.element.querySelector(".xterm-screen").getBoundingClientRect();
    return window.innerWidth === wanted.width && screen.right <= window.innerWidth &&
      screen.width >= 0.85 * window.innerWidth;
  }, wanted);
  assert.equal(await waitFor(fits, true), true, "the terminal was not fitted to the window");
  // The page fits the terminal as its box is resized, before a frame is drawn.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await settle(page);
}

// A touch screen's layout: upright, as many columns as fit in a font of at
// least 15 px (41 on 390 px); sideways, 80 columns. The header is one row,
// the terminal fills the height from it to the keypad, which sits at the
// bottom; nothing reaches past the right edge; the keypad's buttons are
// large enough for a finger.
async function checkTouchLayout(page, viewport) {
  await fitted(page, viewport);
  const layout = await layoutOf(page);
  const what = JSON.stringify(layout);
  if (viewport.width < viewport.height) {
    assert.ok(layout.font >= 15 && layout.cellWidth >= 0.55 * 15, what);
    assert.ok(layout.size[0] >= 40 && layout.size[0] <= 44, what);
  } else {
    assert.equal(layout.size[0], 80, what);
  }
  assert.ok(layout.pageWidth <= layout.width && layout.pageHeight <= layout.height, what);
  assert.deepEqual(layout.sticking, [], what);
  assert.ok(layout.screen.left >= 0 && layout.screen.right <= layout.width, what);
  // One row of header: every part shown in it stands at the same height.
  const menu = layout.headerParts.find(([id]) => id === "menu");
  assert.ok(menu, what);
  for (const [id, place] of layout.headerParts) {
    assert.ok(place.top >= menu[1].top - 1 && place.bottom <= menu[1].bottom + 1, `${id}: ${what}`);
  }
  assert.ok(layout.header.height <= menu[1].height + 16, what);
  // No empty band: header, terminal and keypad follow each other down to
  // the bottom, and the terminal's rows fill its box but for less than one.
  assert.ok(Math.abs(layout.box.top - layout.header.bottom) <= 1, what);
  assert.ok(Math.abs(layout.keypad.top - layout.box.bottom) <= 1, what);
  assert.ok(Math.abs(layout.keypad.bottom - layout.height) <= 1, what);
  assert.ok(layout.box.bottom - layout.screen.bottom < layout.rowHeight + 12, what);
  assert.deepEqual(layout.buttons.map((button) => button[0]), KEYPAD);
  for (const [label, place] of layout.buttons) {
    assert.ok(place.width >= 44 && place.height >= 44 && place.right <= layout.width, `${label}: ${what}`);
  }
  return layout;
}

// The header's button opens the rest of it (each control large enough for
// a finger, none past the right edge) and closes it again.
async function checkMenu(page) {
  const menuShown = () => page.evaluate(() => [
    document.getElementById("menu").getAttribute("aria-expanded"),
    document.getElementById("new-game").getClientRects().length > 0]);
  assert.deepEqual(await menuShown(), ["false", false]);
  await page.tap("#menu");
  assert.deepEqual(await menuShown(), ["true", true]);
  const layout = await layoutOf(page);
  assert.deepEqual(layout.sticking, [], JSON.stringify(layout));
  for (const [id, place] of layout.headerParts) {
    if (["new-game", "computers", "share", "keypad-switch", "language", "menu"].includes(id)) {
      assert.ok(place.height >= 44 && place.right <= layout.width, `${id}: ${JSON.stringify(layout)}`);
    }
  }
  // The terminal made room for it.
  assert.ok(layout.box.top >= layout.header.bottom - 1, JSON.stringify(layout));
  await page.tap("#menu");
  assert.deepEqual(await menuShown(), ["false", false]);
}

// The cursor's row lies inside the part of the window that shows.
async function cursorInSight(page) {
  return page.evaluate(() => {
    const term = window.rerizevTerminal;
    const screen = term.element.querySelector(".xterm-screen").getBoundingClientRect();
    const height = screen.height / term.rows;
    const buffer = term.buffer.active;
    const top = screen.top + (buffer.baseY + buffer.cursorY - buffer.viewportY) * height;
    return top >= 0 && top + height <= window.innerHeight;
  });
}

// A finger drawn down the terminal brings back the screen's first row. It
// rests before it is lifted: a finger lifted while moving flings, and the
// browser takes the next tap for stopping the fling.
async function swipeToStart(page) {
  const session = await page.createCDPSession();
  const box = await (await page.$(".xterm-screen")).boundingBox();
  const x = box.x + box.width / 2;
  const touch = (type, y) => session.send("Input.dispatchTouchEvent", { type, touchPoints: [{ x, y }] });
  for (let swipe = 0; swipe < 5; ++swipe) {
    await touch("touchStart", box.y + 5);
    for (let step = 1; step <= 8; ++step) await touch("touchMove", box.y + 5 + step * (box.height - 10) / 8);
    await pause(150);
    await touch("touchMove", box.y + box.height - 5);
    await pause(150);
    await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    if (await page.evaluate(() => window.rerizevTerminal.buffer.active.viewportY === 0)) break;
  }
  await session.detach();
  // The terminal's top row.
  return page.evaluate(() => {
    const buffer = window.rerizevTerminal.buffer.active;
    return buffer.getLine(buffer.viewportY).translateToString(true);
  });
}

async function phoneCases(browser, address, site) {
  const context = await browser.createBrowserContext();
  await context.overridePermissions(new URL(address).origin,
                                    ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.setViewport(PORTRAIT);
  await page.goto(address);
  await waitForText(page, "Anna pelaajan 1 nimi:");
  assert.equal(await waitFor(() => page.evaluate(() => window.rerizevTerminal.options.screenReaderMode), true),
               true);
  const upright = await checkTouchLayout(page, PORTRAIT);
  console.log(`upright: ${upright.size[0]} columns x ${upright.size[1]} rows, font ${upright.font} px`);
  await checkScreen(page);
  await checkMenu(page);
  // The keypad's buttons, named as they read.
  const named = [];
  for (const button of await page.$$("#keypad button")) {
    const node = await page.accessibility.snapshot({ root: button });
    named.push([node.role, node.name]);
  }
  assert.deepEqual(named, KEYPAD.map((label) => ["button", label]));

  // A tap on the terminal gives it the focus, which opens the phone's keyboard.
  await page.evaluate(() => document.activeElement.blur());
  await page.tap("#terminal");
  assert.ok(await focusedOnTerminal(page));

  const session = await page.createCDPSession();
  const key = async (name, text, code) => {
    const event = { key: name, code: code || "", windowsVirtualKeyCode: code ? 69 : 0 };
    await session.send("Input.dispatchKeyEvent", { type: "keyDown", ...event, text: text || "" });
    await session.send("Input.dispatchKeyEvent", { type: "keyUp", ...event });
  };
  const insert = (text) => session.send("Input.insertText", { text });

  // Each name by one way of typing: inserted text followed by a key; an
  // input method's composition, committed with a letter the game cannot
  // show; a dead key and the letter keys ä and ö; a paste; a drop; an
  // emoji and a line end inserted at once.
  const names = [
    [async () => { await insert("A5ö"); await page.keyboard.type("Z"); await page.keyboard.press("Enter"); },
     "A5öZ", "A5öZ"],
    [async () => {
      for (const text of ["K", "Kä", "Kärp"]) {
        await session.send("Input.imeSetComposition", { text, selectionStart: text.length, selectionEnd: text.length });
      }
      await insert("Kärpä€");
      await tap(page, "Enter");
    }, "Kärpä€", "Kärpä?"],
    [async () => {
      await page.keyboard.type("S");
      await key("Dead", "", "BracketRight");
      await key("é", "é", "KeyE");
      await page.keyboard.type("pp");
      await key("ö", "ö");
      await page.keyboard.press("Enter");
    }, "Séppö", "Séppö"],
    [async () => {
      await page.evaluate(() => navigator.clipboard.writeText("Liisa\n"));
      await session.send("Input.dispatchKeyEvent", { type: "keyDown", key: "v", code: "KeyV",
        windowsVirtualKeyCode: 86, modifiers: 2, commands: ["paste"] });
      await session.send("Input.dispatchKeyEvent", { type: "keyUp", key: "v", code: "KeyV",
        windowsVirtualKeyCode: 86, modifiers: 2 });
    }, "Liisa", "Liisa"],
    [async () => {
      const box = await (await page.$("#terminal")).boundingBox();
      const data = { items: [{ mimeType: "text/plain", data: "Pudas\r\n" }], dragOperationsMask: 1 };
      for (const type of ["dragEnter", "dragOver", "drop"]) {
        await session.send("Input.dispatchDragEvent",
                           { type, x: box.x + box.width / 2, y: box.y + box.height / 2, data });
      }
    }, "Pudas", "Pudas"],
    [() => insert("Ö😀\n"), "Ö😀", "Ö?"],
  ];
  for (const [index, [typeName, name]] of names.entries()) {
    await typeName();
    const text = await waitForText(page, `Anna pelaajan ${index + 2} nimi:`);
    assert.ok(text.includes(`Anna pelaajan ${index + 1} nimi: ${name}\n`), text);
  }

  // A line is handed to the game whole whatever its length, also when it
  // fills the game's reads exactly: each of these is refused as too long a
  // name (the refusal wrapped to the terminal's width), and the game goes
  // on asking.
  const refusal = "VIRHE: Nimen pituus pitää olla välillä";
  const refusedAgain = async (count) => {
    const text = await terminalText(page);
    return text.split(refusal).length - 1 === count && text.endsWith("Anna pelaajan 7 nimi: ");
  };
  const lengths = [4094, 4095, 4096, 8191];
  for (const [index, length] of lengths.entries()) {
    await insert("x".repeat(length));
    await tap(page, "Enter");
    assert.equal(await waitFor(() => refusedAgain(index + 1), true), true,
                 `a line of ${length} not taken` + (index ? ` after one of ${lengths[index - 1]}` : ""));
  }
  let text;
  // The rest by the keypad alone. The round's opening: the table in its
  // narrow form, a row over two lines, the same numbers as at 80 columns.
  await tap(page, "Enter", "E", "Enter", "E", "Enter");
  await waitForText(page, "lopettaaksesi pelin.");
  text = await checkScreen(page);
  names.forEach(([, , name], index) => rowOf(text, `${index + 1}. ${name}`));
  assert.deepEqual(await savedAnswers(page), [...names.map(([, typed]) => typed),
    "x".repeat(4094), "x".repeat(4095), "x".repeat(4096), "x".repeat(8191), "", "E", "E"]);
  assert.equal(await nowPlaying(page), "");
  await page.screenshot({ path: path.join(site, "..", "browser-test-phone.png") });

  // Sideways: 80 columns across the width; with the window cut to a strip
  // (the phone's keyboard open) the line being answered stays in sight.
  await page.setViewport(LANDSCAPE);
  const sideways = await checkTouchLayout(page, LANDSCAPE);
  console.log(`sideways: ${sideways.size[0]} columns x ${sideways.size[1]} rows, font ${sideways.font} px`);
  await page.setViewport({ ...LANDSCAPE, height: 150 });
  assert.equal(await waitFor(() => cursorInSight(page), true), true);
  await page.setViewport({ ...PORTRAIT, height: 420 });
  assert.equal(await waitFor(() => cursorInSight(page), true), true);
  await page.setViewport(PORTRAIT);
  await checkTouchLayout(page, PORTRAIT);

  // A few turns by the keypad: Poista takes back a digit, any button ends a
  // pause, a purchase, and whose turn it is stays in the header. No tap
  // takes the focus.
  await tap(page, "Enter");
  await waitForText(page, "Tee valintasi, A5öZ: ");
  await checkScreen(page);
  assert.equal(await nowPlaying(page), "Vuorossa: A5öZ");
  await tap(page, "7", "Poista", "1");
  const lastLine = async () => (await terminalText(page)).split("\n").pop().trimEnd();
  assert.equal(await waitFor(lastLine, "Tee valintasi, A5öZ: 1"), "Tee valintasi, A5öZ: 1");
  await tap(page, "Enter");
  await waitForText(page, PAUSE);
  await checkScreen(page);
  await tap(page, "K");
  await waitForText(page, "Tee valintasi, Kärpä?: ");
  assert.equal(await nowPlaying(page), "Vuorossa: Kärpä?");
  await tap(page, "2", "Enter");
  await waitForText(page, "Valintasi: ");
  await tap(page, "1", "Enter");
  await waitForText(page, "haluat ostaa");
  await checkScreen(page);
  await tap(page, "2", "Enter");

  // Turned sideways at Séppö's turn: the terminal takes 80 columns at
  // once, the screen on it stays as it was written, and the next screen
  // is laid out for 80. Liisa's turn is taller than the terminal: the
  // header still names her, and a swipe brings back the screen's start.
  text = await waitForText(page, "Tee valintasi, Séppö: ");
  await page.setViewport(LANDSCAPE);
  await fitted(page, LANDSCAPE);
  assert.equal(await columnsOf(page), 80);
  assert.equal(shown(await terminalText(page)).replace(/\s+/g, " "), shown(text).replace(/\s+/g, " "));
  await tap(page, "1", "Enter");
  await waitForText(page, PAUSE);
  await tap(page, "0");
  await waitForText(page, "Tee valintasi, Liisa: ");
  await checkScreen(page);
  assert.equal(await nowPlaying(page), "Vuorossa: Liisa");
  assert.ok(await page.evaluate(() => window.rerizevTerminal.buffer.active.viewportY > 0));
  assert.equal(await swipeToStart(page), "Vuorossa pelaaja 4: Liisa.");
  assert.equal(await nowPlaying(page), "Vuorossa: Liisa");
  // Typing brings the line being answered back.
  await tap(page, "1");
  assert.equal(await waitFor(() => cursorInSight(page), true), true);
  await tap(page, "Enter");
  await waitForText(page, PAUSE);
  await tap(page, "0");
  await waitForText(page, "Tee valintasi, Pudas: ");
  await checkScreen(page);
  await tap(page, "1", "Enter");
  await waitForText(page, PAUSE);
  // Upright again, the next screen takes the narrow layout; sideways at
  // the last pause of the round, its opening takes the wide one.
  await page.setViewport(PORTRAIT);
  await fitted(page, PORTRAIT);
  assert.equal(await columnsOf(page), upright.size[0]);
  await tap(page, "0");
  await waitForText(page, "Tee valintasi, Ö?: ");
  await checkScreen(page);
  assert.equal(await nowPlaying(page), "Vuorossa: Ö?");
  await tap(page, "1", "Enter");
  await waitForText(page, PAUSE);
  await page.setViewport(LANDSCAPE);
  await fitted(page, LANDSCAPE);
  await tap(page, "0");
  await waitForText(page, "Pelikierros 2 alkaa.");
  text = await checkScreen(page);
  assert.ok(text.split("\n").some((line) => line.length > 44), text);
  assert.equal(rowOf(text, "2. Kärpä?")[2], "2");  // the rulers bought
  await page.setViewport(PORTRAIT);
  await fitted(page, PORTRAIT);
  assert.deepEqual((await savedAnswers(page)).slice(-16), ["E", "E",
    "", "1", null, "2", "1", "2", "1", null, "1", null, "1", null, "1", null]);
  assert.ok(await focusedOnTerminal(page));
  await tap(page, "L", "Enter");
  assert.equal(await waitFor(() => notice(page), "Peli päättyi."), "Peli päättyi.");
  assert.equal(await nowPlaying(page), "");

  assert.deepEqual(errors, []);
  await context.close();
}

// Sideways on a phone and in a computer's window: at least 80 columns, and
// every screen of a game with a computer trader what the game writes for
// 80, whose turn it is in the header.
async function wideCases(browser, address) {
  for (const viewport of [LANDSCAPE, DESKTOP]) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(String(error)));
    await page.setViewport(viewport);
    await page.evaluateOnNewDocument(() => {
      localStorage.setItem("rerizev.computers", "1");
      localStorage.setItem("rerizev.pace", "0");
    });
    await page.goto(address);
    await waitForText(page, "Anna pelaajan 2 nimi:");
    await fitted(page, viewport);
    const layout = await layoutOf(page);
    assert.ok(layout.size[0] >= 80 && layout.pageWidth <= layout.width, JSON.stringify(layout));
    console.log(`${viewport.width} x ${viewport.height}: ${layout.size[0]} columns x ${layout.size[1]} rows, ` +
                `font ${layout.font} px`);
    await checkScreen(page);
    await paste(page, "Aino\n\ne\ne\n");
    await waitForText(page, "lopettaaksesi pelin.");
    // Each answer once the game has taken the one before and drawn what
    // follows; every screen checked, the round's openings, Aino's turns and
    // her pauses.
    const take = async (give) => {
      const count = (await savedAnswers(page)).length;
      await give();
      await waitFor(async () => (await savedAnswers(page)).length, count + 1);
    };
    let round = 1;
    while (round <= 3) {
      const end = (await checkScreen(page)).trimEnd();
      if (end.endsWith("lopettaaksesi pelin.")) {
        assert.equal(await nowPlaying(page), "");
        ++round;
        await take(() => answer(page, ""));
      } else if (end.endsWith("Tee valintasi, Aino:")) {
        assert.equal(await nowPlaying(page), "Vuorossa: Aino");
        await take(() => answer(page, "1"));
      } else {
        assert.ok(end.endsWith(PAUSE), end);
        await take(() => page.keyboard.type("x"));
      }
    }
    assert.deepEqual(errors, []);
    await context.close();
  }
}

module.exports = { phoneCases, wideCases, referenceScreen, numbersOf, shown, wrappedRows, rowOf };
