// The terminal and its place on the page. On a touch screen it is exactly
// 80 x 25 in the largest font at which 80 columns fill the width (the page
// may scroll up and down, never sideways); elsewhere it is at least 80 x 25,
// as large as the window allows, in the largest font (up to 16 px) at which
// 80 x 25 still fits the window. The line being answered stays in sight,
// and the notice line under the header says what the page has to say.

const FONT_FAMILY = "DejaVu Sans Mono, Menlo, Consolas, monospace";
const SCROLL_BAR = 14;  // the width the fit addon keeps for the scroll bar
const MIN_COLUMNS = 80;
const MIN_ROWS = 25;

export const terminalBox = document.getElementById("terminal");
export const touchScreen = window.matchMedia("(pointer: coarse)");
const notice = document.getElementById("notice");

// Every change of the terminal's font costs a measurement and a redrawing
// (on a slow phone about a tenth of a second), so the font for a width is
// worked out first, from the width of a character as the terminal
// measures it, and then only checked.
const measuring = document.createElement("canvas").getContext("2d");
measuring.font = `100px ${FONT_FAMILY}`;
const characterWidth = measuring.measureText("W").width / 100;
function fontForWidth() {
  const style = window.getComputedStyle(terminalBox);
  const width = terminalBox.clientWidth - parseFloat(style.paddingLeft) -
    parseFloat(style.paddingRight) - SCROLL_BAR;
  // In quarter pixels from 4 to 24 px.
  return Math.max(4, Math.min(24, Math.floor(width / MIN_COLUMNS / characterWidth * 4) / 4));
}

export const term = new Terminal({
  cols: MIN_COLUMNS,
  rows: MIN_ROWS,
  convertEol: true,
  screenReaderMode: true,
  scrollback: 2000,
  fontFamily: FONT_FAMILY,
  fontSize: touchScreen.matches ? fontForWidth() : 16,
});
const fitAddon = new FitAddon.FitAddon();
term.loadAddon(fitAddon);
term.open(terminalBox);

function fitTerminal() {
  if (touchScreen.matches) {
    for (let fontSize = fontForWidth(); fontSize >= 4; fontSize -= 0.25) {
      term.options.fontSize = fontSize;
      const size = fitAddon.proposeDimensions();
      if (size && size.cols >= MIN_COLUMNS) break;
    }
    term.resize(MIN_COLUMNS, MIN_ROWS);
    return;
  }
  for (let fontSize = Math.min(16, Math.ceil(fontForWidth())); fontSize >= 6; --fontSize) {
    term.options.fontSize = fontSize;
    const size = fitAddon.proposeDimensions();
    if (size && size.cols >= MIN_COLUMNS && size.rows >= MIN_ROWS) {
      term.resize(size.cols, size.rows);
      return;
    }
  }
  term.resize(MIN_COLUMNS, MIN_ROWS);
}

// The line being answered stays in sight when the window shrinks (a
// phone's own keyboard opening) and while the game writes.
function keepCursorInSight() {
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
  if (sightQueued) return;
  sightQueued = true;
  requestAnimationFrame(() => {
    sightQueued = false;
    keepCursorInSight();
  });
}

// Fits the terminal anew to the room it has, after the window or the
// page's own parts (the keypad) have changed.
export function layOut() {
  fitTerminal();
  keepCursorInSight();
}
window.addEventListener("resize", layOut);
if (window.visualViewport) window.visualViewport.addEventListener("resize", keepCursorInSight);
touchScreen.addEventListener("change", layOut);
term.onWriteParsed(queueKeepCursorInSight);
fitTerminal();
term.focus();
// For the developer tools and the page's browser test.
window.rerizevTerminal = term;

export function say(text) {
  notice.textContent = text;
}
