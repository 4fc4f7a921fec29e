// Typing: echo, Backspace and Enter, as a real terminal edits an answer
// line; a block of several lines gives one answer per line. Escape
// sequences (arrows, function keys) and other control characters edit
// nothing; any other character goes to the game as UTF-8, whether or not
// the game can show it. Keys, an on-screen keyboard, dictation, an input
// method, pasting and dropping all arrive here, each character once.

import { term, terminalBox, write } from "./layout.js";

// The game that takes what is typed, as setUpTyping was told to find it.
let currentGame = () => null;

const ESCAPE_SEQUENCE = /\x1b(?:\[[0-?]*[ -/]*[@-~]|O.|.)?/gs;

export function editLine(game, data) {
  for (const character of data.replace(ESCAPE_SEQUENCE, "")) {
    const afterReturn = game.afterReturn;
    game.afterReturn = character === "\r";
    if (character === "\r" || (character === "\n" && !afterReturn)) {
      game.lines.push(game.editing);
      game.editing = "";
      write("\r\n");
    } else if (character === "\x7f" || character === "\b") {
      if (game.editing) {
        game.editing = Array.from(game.editing).slice(0, -1).join("");
        write("\b \b");
      }
    } else if (character >= " " && !(character >= "\x7f" && character <= "\x9f")) {
      game.editing += character;
      write(character);
    }
  }
}

// Everything typed, by any way, comes here once. A pause ends on anything,
// and so does the wait over a computer trader's answer, which takes the
// key for nothing else.
export function typed(data) {
  const game = currentGame();
  if (!game || game.over || game.frozen || game.replay || !term) return;
  term.scrollToBottom();
  if (game.lingering) {
    game.lingering();
    return;
  }
  if (game.shared) {
    game.shared.typed(game, data);
    return;
  }
  const waiter = game.waiter;
  if (waiter && waiter.key) {
    game.waiter = null;
    waiter.wake();
    return;
  }
  editLine(game, data);
  if (waiter && game.lines.length > 0) {
    game.waiter = null;
    waiter.wake();
  }
}

// Once the terminal is open; current() gives the game on the screen.
export function setUpTyping(current) {
  currentGame = current;
  // The terminal turns the keys that are no text (arrows, function keys,
  // Tab, Escape, Ctrl with a letter) into its data. The page takes Enter
  // and Backspace itself; keys that give text are left to the browser,
  // which puts their text into the terminal's text area, and the page
  // takes it from there with all other text, so that a character typed by
  // a key, an on-screen keyboard, dictation or an input method arrives
  // once. Ctrl+C and Ctrl+V copy and paste.
  term.onData(typed);
  term.attachCustomKeyEventHandler((event) => {
    if (event.type === "keyup") return true;
    if (event.isComposing || event.keyCode === 229 || event.key === "Dead") return false;
    const shortcut = event.metaKey || (event.ctrlKey && !event.altKey);
    if (!shortcut && Array.from(event.key).length === 1) return false;
    if (shortcut && !event.metaKey && /^[cv]$/i.test(event.key)) return false;
    if (!shortcut && !event.altKey && (event.key === "Enter" || event.key === "Backspace")) {
      if (event.type === "keydown") {
        event.preventDefault();
        typed(event.key === "Enter" ? "\r" : "\x7f");
      }
      return false;
    }
    return true;
  });

  // Text put into the text area (inserted, or committed by an input
  // method) is taken from there before the terminal sees its events, and
  // the text area is emptied again, so that no input method finds earlier
  // text there to compose anew. A composition arrives once, when it is
  // committed; meanwhile it is shown at the cursor. Pasted and dropped text
  // is taken from its event.
  const textArea = term.textarea;
  const compositionView = term.element.querySelector(".composition-view");
  let composing = false;

  function showComposition(text) {
    compositionView.textContent = text;
    compositionView.classList.toggle("active", text !== "");
    const screen = term.element.querySelector(".xterm-screen");
    const width = screen.clientWidth / term.cols;
    const height = screen.clientHeight / term.rows;
    Object.assign(compositionView.style, {
      left: term.buffer.active.cursorX * width + "px",
      top: term.buffer.active.cursorY * height + "px",
      lineHeight: height + "px",
      fontFamily: term.options.fontFamily,
      fontSize: term.options.fontSize + "px",
    });
  }

  function take(event, handle) {
    terminalBox.addEventListener(event, (happened) => {
      happened.stopPropagation();
      handle(happened);
    }, true);
  }
  // Text the terminal itself left in the text area (a selection, say) is
  // dropped before new text goes in.
  const composition = (event) => composing || event.isComposing || /Composition/.test(event.inputType);
  take("beforeinput", (event) => {
    if (!composition(event) && event.inputType.startsWith("insert")) textArea.value = "";
  });
  take("compositionstart", () => {
    composing = true;
    textArea.value = "";
  });
  take("compositionupdate", (event) => showComposition(event.data || ""));
  // Whatever the text area holds outside a composition is text not yet
  // taken. Its events' own data would not do: a line end inserted with
  // other text, say, comes in an event of its own without data.
  function takeText() {
    const text = textArea.value;
    textArea.value = "";
    if (text) typed(text);
  }
  take("compositionend", () => {
    composing = false;
    showComposition("");
    takeText();
  });
  take("input", (event) => {
    if (composition(event)) return;
    if (event.inputType.startsWith("insert")) {
      takeText();
    } else {
      textArea.value = "";
      if (event.inputType === "deleteContentBackward") typed("\x7f");
    }
  });
  take("paste", (event) => {
    event.preventDefault();
    const text = event.clipboardData && event.clipboardData.getData("text/plain");
    if (text) typed(text);
  });
  take("dragover", (event) => event.preventDefault());
  take("drop", (event) => {
    event.preventDefault();
    const text = event.dataTransfer && event.dataTransfer.getData("text/plain");
    if (text) typed(text);
    term.focus();
  });

  // A tap on the terminal opens the phone's own keyboard, also when the
  // terminal has kept its focus since the keyboard was put away.
  terminalBox.addEventListener("pointerup", (event) => {
    if (event.pointerType === "mouse") return;
    if (document.activeElement === textArea) textArea.blur();
    term.focus();
  });
}
