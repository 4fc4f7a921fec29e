// The page on a phone (a 390 x 844 touch screen, turned to 844 x 390 as
// well): every way of typing reaches the game once, lines of any length
// are handed over whole, the keypad plays a game to its end, and the page
// fits the phone's width. Run by browser_test.js.
"use strict";

const assert = require("node:assert/strict");
const path = require("node:path");
const { terminalText, waitForText, waitFor, notice, savedAnswers, rowOf } = require("./page_driver");

const PORTRAIT = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const LANDSCAPE = { ...PORTRAIT, width: 844, height: 390 };
const KEYPAD = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "K", "E", "L", "Poista", "Enter"];

async function tap(page, ...labels) {
  for (const label of labels) {
    const index = KEYPAD.indexOf(label);
    assert.ok(index >= 0, label);
    await page.tap(`#keypad button:nth-of-type(${index + 1})`);
  }
}

const focusedOnTerminal = (page) =>
  page.evaluate(() => document.activeElement === window.rerizevTerminal.textarea);

// The terminal at exactly 80 x 25 across the width, nothing scrolling
// sideways, the keypad's buttons and the header's controls (the list of
// computer traders too) large enough for a finger and inside the width; in
// portrait the whole page fits the screen.
async function checkLayout(page, portrait) {
  // Once the page has laid itself out for the window's new size.
  await waitFor(() => page.evaluate(() => {
    const screen = document.querySelector(".xterm-screen").getBoundingClientRect();
    return screen.right <= window.innerWidth && screen.width >= 0.9 * window.innerWidth;
  }), true);
  const layout = await page.evaluate(() => {
    const term = window.rerizevTerminal;
    const box = document.getElementById("terminal");
    const screen = term.element.querySelector(".xterm-screen").getBoundingClientRect();
    return {
      size: [term.cols, term.rows],
      width: window.innerWidth,
      height: window.innerHeight,
      pageWidth: document.documentElement.scrollWidth,
      pageHeight: document.documentElement.scrollHeight,
      boxOverflow: box.scrollWidth - box.clientWidth,
      screen: [screen.left, screen.right],
      buttons: Array.from(document.querySelectorAll("#keypad button"), (button) => {
        const place = button.getBoundingClientRect();
        return [button.textContent, place.width, place.height, place.right];
      }),
      header: Array.from(document.querySelectorAll("#new-game, #computers, #keypad-switch"),
                         (control) => {
                           const place = control.getBoundingClientRect();
                           return [control.id, place.width, place.height, place.right];
                         }),
    };
  });
  const what = JSON.stringify(layout);
  assert.deepEqual(layout.size, [80, 25], what);
  assert.ok(layout.pageWidth <= layout.width && layout.boxOverflow <= 0, what);
  // The largest font that fits: most of the width is used.
  assert.ok(layout.screen[0] >= 0 && layout.screen[1] <= layout.width &&
            layout.screen[1] - layout.screen[0] >= 0.9 * layout.width, what);
  assert.deepEqual(layout.buttons.map((button) => button[0]), KEYPAD);
  for (const [label, width, height, right] of [...layout.buttons, ...layout.header]) {
    assert.ok(width >= 44 && height >= 44 && right <= layout.width, `${label}: ${what}`);
  }
  if (portrait) assert.ok(layout.pageHeight <= layout.height, what);
}

// The cursor's row lies inside the window.
async function cursorInSight(page) {
  return page.evaluate(() => {
    const term = window.rerizevTerminal;
    const screen = term.element.querySelector(".xterm-screen").getBoundingClientRect();
    const height = screen.height / term.rows;
    const top = screen.top + term.buffer.active.cursorY * height;
    return top >= 0 && top + height <= window.innerHeight;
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
  assert.ok(await page.evaluate(() => window.rerizevTerminal.options.screenReaderMode));
  await checkLayout(page, true);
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
  // name, and the game goes on asking.
  const refusal = "VIRHE: Nimen pituus pitää olla välillä 1 - 20.";
  const refusedAgain = async (count) => {
    const shown = await terminalText(page);
    return shown.split(refusal).length - 1 === count && shown.endsWith("Anna pelaajan 7 nimi: ");
  };
  const lengths = [4094, 4095, 4096, 8191];
  for (const [index, length] of lengths.entries()) {
    await insert("x".repeat(length));
    await tap(page, "Enter");
    assert.equal(await waitFor(() => refusedAgain(index + 1), true), true,
                 `a line of ${length} not taken` + (index ? ` after one of ${lengths[index - 1]}` : ""));
  }
  let text;
  // The rest by the keypad alone.
  await tap(page, "Enter", "E", "Enter", "E", "Enter");
  text = await waitForText(page, "lopettaaksesi pelin.");
  names.forEach(([, , shown], index) => rowOf(text, `${index + 1}. ${shown}`));
  assert.deepEqual(await savedAnswers(page), [...names.map(([, typed]) => typed),
    "x".repeat(4094), "x".repeat(4095), "x".repeat(4096), "x".repeat(8191), "", "E", "E"]);
  await page.screenshot({ path: path.join(site, "..", "browser-test-phone.png") });

  // Landscape: 80 columns across the width again; with the window cut to
  // a strip (the phone's keyboard open) the line being answered stays in sight.
  await page.setViewport(LANDSCAPE);
  await checkLayout(page, false);
  await page.setViewport({ ...LANDSCAPE, height: 150 });
  assert.equal(await waitFor(() => cursorInSight(page), true), true);
  await page.setViewport(PORTRAIT);
  await checkLayout(page, true);

  // A few turns by the keypad: Poista takes back a digit, any button ends a
  // pause, a purchase, and L ends the game. No tap takes the focus.
  await tap(page, "Enter");
  await waitForText(page, "Tee valintasi, A5öZ: ");
  await tap(page, "7", "Poista", "1");
  const lastLine = async () => (await terminalText(page)).split("\n").pop().trimEnd();
  assert.equal(await waitFor(lastLine, "Tee valintasi, A5öZ: 1"), "Tee valintasi, A5öZ: 1");
  await tap(page, "Enter");
  await waitForText(page, "Press any key to continue . . .");
  await tap(page, "K");
  await waitForText(page, "Tee valintasi, Kärpä?: ");
  await tap(page, "2", "Enter");
  await waitForText(page, "Valintasi: ");
  await tap(page, "1", "Enter");
  await waitForText(page, "haluat ostaa");
  await tap(page, "2", "Enter");
  for (const shown of ["Séppö", "Liisa", "Pudas", "Ö?"]) {
    await waitForText(page, `Tee valintasi, ${shown}: `);
    await tap(page, "1", "Enter");
    await waitForText(page, "Press any key to continue . . .");
    await tap(page, "0");
  }
  text = await waitForText(page, "Pelikierros 2 alkaa.");
  assert.equal(rowOf(text, "2. Kärpä?")[2], "2");  // the rulers bought
  assert.deepEqual((await savedAnswers(page)).slice(-16), ["E", "E",
    "", "1", null, "2", "1", "2", "1", null, "1", null, "1", null, "1", null]);
  assert.ok(await focusedOnTerminal(page));
  await tap(page, "L", "Enter");
  assert.equal(await waitFor(() => notice(page), "Peli päättyi."), "Peli päättyi.");

  assert.deepEqual(errors, []);
  await context.close();
}

module.exports = { phoneCases };
