// The terminal and its place on the page. On a computer it is at least
// 80 x 25, as large as the window allows, in the largest font (up to 16 px)
// at which 80 x 25 still fits the window. On a touch screen it fills the
// room between the header and the keypad: 80 columns when they get a font
// of at least 15 px (a phone held sideways), else as many columns as a
// 15 px font leaves room for (a phone held upright: 40 to 44), never fewer
// than the 40 the game lays its screens out for. The game asks columns()
// at every clearing of its screen, so a turned phone or a resized window
// changes the layout from the next screen on. The line being answered
// stays in sight, and the notice line under the header says what the page
// has to say.
//
// The page's script runs before the terminal's own has arrived, so that
// the game's file is fetched and the game started meanwhile: until
// openTerminal() the game's output waits here, and columns() gives the
// columns the terminal will have.

const FONT_FAMILY = "DejaVu Sans Mono, Menlo, Consolas, monospace";
const SCROLL_BAR = 14;  // the width the fit addon keeps for the scroll bar
const FULL_COLUMNS = 80;
const LEAST_COLUMNS = 40;
const FULL_ROWS = 25;
// On a touch screen with the phone's own keyboard open little height is
// left: the row being answered and the one above it still show.
const LEAST_TOUCH_ROWS = 2;
const READABLE_FONT = 15;
const LARGEST_DESKTOP_FONT = 16;
const LARGEST_TOUCH_FONT = 24;

export const terminalBox = document.getElementById("terminal");
export const touchScreen = window.matchMedia("(pointer: coarse)");
const notice = document.getElementById("notice");

// The terminal, once opened.
export let term = null;
let fitAddon = null;
let waiting = [];  // what was written before the terminal opened

// A character's width and a row's height in a font size, measured as the
// terminal measures them, so that the layout for a room is worked out at
// once rather than found by trying fonts one after another (every change
// of the terminal's font or size costs a measurement and a redrawing).
const measuring = document.createElement("canvas").getContext("2d");
function cell(fontSize) {
  measuring.font = `${fontSize}px ${FONT_FAMILY}`;
  const metrics = measuring.measureText("W");
  const scale = window.devicePixelRatio || 1;
  return { width: metrics.width,
           height: Math.ceil((metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) * scale) / scale };
}
const characterWidth = cell(100).width / 100;
const quarterPixels = (size) => Math.floor(size * 4) / 4;

// The room the terminal has: its box less padding and the scroll bar, in
// whole pixels as the fit addon counts it.
function room() {
  const style = window.getComputedStyle(terminalBox);
  return {
    width: Math.floor(parseFloat(style.width)) - SCROLL_BAR,
    height: Math.floor(parseFloat(style.height)),
  };
}

// The font and size of the terminal for the room it has now: the font,
// the columns the terminal takes (on a computer, the least it takes: it
// takes as many more as the window has room for), the rows, and the step
// by which the font shrinks should the terminal measure itself a little
// wider than worked out here.
function plan() {
  const { width, height } = room();
  if (touchScreen.matches) {
    let columns = FULL_COLUMNS;
    let fontSize = quarterPixels(width / FULL_COLUMNS / characterWidth);
    if (fontSize < READABLE_FONT) {
      columns = Math.max(LEAST_COLUMNS, Math.min(FULL_COLUMNS,
        Math.floor(width / cell(READABLE_FONT).width)));
      fontSize = quarterPixels(width / columns / characterWidth);
    }
    fontSize = Math.max(4, Math.min(LARGEST_TOUCH_FONT, fontSize));
    return { fontSize, columns, step: 0.25,
             rows: Math.max(LEAST_TOUCH_ROWS, Math.floor(height / cell(fontSize).height)) };
  }
  let fontSize = LARGEST_DESKTOP_FONT;
  let size = cell(fontSize);
  while (fontSize > 6 && (width / size.width < FULL_COLUMNS || height / size.height < FULL_ROWS)) {
    size = cell(--fontSize);
  }
  return { fontSize, step: 1, growing: true,
           columns: Math.max(FULL_COLUMNS, Math.floor(width / size.width)),
           rows: Math.max(FULL_ROWS, Math.floor(height / size.height)) };
}

// The game's columns: the terminal's, or those it will have.
export const terminalColumns = () => (term ? term.cols : plan().columns);

// Sets the terminal to the plan, checked against the terminal's own
// measure: in the rare case where that is a little narrower or lower, the
// font shrinks a step at a time until the terminal fits.
function fitTerminal() {
  const wanted = plan();
  // On a touch screen the rows are what is left: they never shrink the font.
  const least = wanted.growing ? { columns: FULL_COLUMNS, rows: FULL_ROWS }
                               : { columns: wanted.columns, rows: 1 };
  let size = null;
  for (let fontSize = wanted.fontSize; fontSize >= 4; fontSize -= wanted.step) {
    if (term.options.fontSize !== fontSize) term.options.fontSize = fontSize;
    size = fitAddon.proposeDimensions();
    if (!size || (size.cols >= least.columns && size.rows >= least.rows)) break;
  }
  const across = wanted.growing && size ? Math.max(least.columns, size.cols) : least.columns;
  const down = Math.max(wanted.growing ? FULL_ROWS : LEAST_TOUCH_ROWS, size ? size.rows : wanted.rows);
  if (across !== term.cols || down !== term.rows) term.resize(across, down);
  // The page scrolls only when even the least terminal does not fit.
  overflowing = document.documentElement.scrollHeight > window.innerHeight || window.scrollY > 0;
}

// The line being answered stays in sight when the window shrinks (a
// phone's own keyboard opening) and, while the page is taller than the
// window, as the game writes.
let overflowing = false;
function keepCursorInSight() {
  if (!term) return;
  const buffer = term.buffer.active;
  const row = buffer.baseY + buffer.cursorY - buffer.viewportY;
  const screen = term.element.querySelector(".xterm-screen");
  if (!screen || row < 0 || row >= term.rows) return;
  const box = screen.getBoundingClientRect();
  const height = box.height / term.rows;
  const top = box.top + row * height;
  const view = window.visualViewport;
  const viewTop = view ? view.offsetTop : 0;
  const viewBottom = viewTop + (view ? view.height : window.innerHeight);
  if (top + height > viewBottom) window.scrollBy(0, top + height - viewBottom);
  else if (top < viewTop) window.scrollBy(0, top - viewTop);
}

// At most once a frame, however often the game writes.
let sightQueued = false;
function queueKeepCursorInSight() {
  if (sightQueued || !overflowing) return;
  sightQueued = true;
  requestAnimationFrame(() => {
    sightQueued = false;
    keepCursorInSight();
  });
}

// Fits the terminal anew to the room it has, after the window or the
// page's own parts (the header, the keypad) have changed.
export function layOut() {
  if (!term) return;
  fitTerminal();
  keepCursorInSight();
}

// On a touch screen the page is as tall as the part of the window the
// phone's own keyboard leaves.
function followVisibleHeight() {
  const view = window.visualViewport;
  const covered = view && touchScreen.matches && view.height < window.innerHeight;
  document.body.style.setProperty("--visible-height", covered ? `${view.height}px` : "");
}

// A finger drawn up or down the terminal scrolls it row by row, so that
// the start of a screen taller than the terminal can be read again. A
// swipe is no tap: it neither opens the phone's keyboard nor closes the
// header's menu.
function followSwipes() {
  let swipe = null;
  terminalBox.addEventListener("pointerdown", (event) => {
    if (event.pointerType === "mouse") return;
    const height = term.element.querySelector(".xterm-screen").getBoundingClientRect().height / term.rows;
    swipe = { id: event.pointerId, y: event.clientY, height, moved: false };
  });
  terminalBox.addEventListener("pointermove", (event) => {
    if (!swipe || event.pointerId !== swipe.id) return;
    const rows = Math.trunc((event.clientY - swipe.y) / swipe.height);
    if (rows === 0) return;
    term.scrollLines(-rows);
    swipe.y += rows * swipe.height;
    swipe.moved = true;
  });
  const end = (event) => {
    if (swipe && swipe.moved) event.stopImmediatePropagation();
    swipe = null;
  };
  terminalBox.addEventListener("pointerup", end);
  terminalBox.addEventListener("pointercancel", end);
}

// The screen reader's copy of the terminal's rows measures each row it
// holds, a forced layout apiece: it is made once the game's first screen
// has been drawn and shown (or after a while, should the game write
// nothing).
let readingTimer = null;
let readingDue = true;
function readAloud() {
  clearTimeout(readingTimer);
  term.options.screenReaderMode = true;
}
function readAloudOnceDrawn() {
  if (!readingDue) return;
  readingDue = false;
  term.write("", () => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(readAloud))));
}

// Opens the terminal in the font and size planned for its room, and
// writes to it what the game has written so far. Once laid out, the
// terminal is checked against its own measure, and fitted again whenever
// its room changes.
export function openTerminal() {
  const wanted = plan();
  term = new Terminal({
    cols: wanted.columns,
    rows: wanted.rows,
    convertEol: true,
    scrollback: 2000,
    fontFamily: FONT_FAMILY,
    fontSize: wanted.fontSize,
  });
  // Written before the terminal is opened, so that the terminal takes the
  // output in as soon as it can and draws it in its first frame.
  for (const data of waiting) term.write(data);
  if (waiting.length > 0) readAloudOnceDrawn();
  waiting = null;
  readingTimer = setTimeout(readAloud, 3000);
  fitAddon = new FitAddon.FitAddon();
  term.loadAddon(fitAddon);
  term.open(terminalBox);
  // The game's screens are exact as the game writes them: neither the
  // page's texts nor a browser's translator touch them.
  term.element.translate = false;
  term.onWriteParsed(queueKeepCursorInSight);
  new ResizeObserver(layOut).observe(terminalBox);
  followSwipes();
  const viewChanged = () => {
    followVisibleHeight();
    layOut();
  };
  touchScreen.addEventListener("change", viewChanged);
  window.addEventListener("resize", viewChanged);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", viewChanged);
  followVisibleHeight();
  term.focus();
  // For the developer tools and the page's browser test.
  window.rerizevTerminal = term;
}

export function focusTerminal() {
  if (term) term.focus();
}

export function write(data) {
  if (!term) {
    waiting.push(data);
    return;
  }
  term.write(data);
  readAloudOnceDrawn();
}

// A new game's terminal: empty, as the one just opened.
export function resetTerminal() {
  if (term) term.reset();
  else waiting = [];
}

export function say(text) {
  notice.textContent = text;
}
