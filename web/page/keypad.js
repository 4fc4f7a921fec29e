// The keypad: the answers the game mostly wants, for touch screens (and
// anyone who switches it on), shown under the terminal, which is fitted
// anew. Its buttons never take the focus, so that a tap neither opens nor
// closes the phone's own keyboard. A button types its own label, but for
// the two that edit the line; the three letters are the game's answer
// letters (yes, no and quit), which follow the game's language.

import { layOut, touchScreen } from "./layout.js";

const keypad = document.getElementById("keypad");
const keypadSwitch = document.getElementById("keypad-switch");
const buttons = keypad.querySelectorAll("button");
const letterButtons = [buttons[10], buttons[11], buttons[12]];
const KEYPAD_DATA = new Map([[buttons[13], "\x7f"], [buttons[14], "\r"]]);

// Shows the game's answer letters, yes, no and quit, on their buttons.
export function showLetters(letters) {
  Array.from(letters).forEach((letter, index) => {
    if (letterButtons[index]) letterButtons[index].textContent = letter;
  });
}

function showKeypad(shown) {
  keypadSwitch.setAttribute("aria-pressed", String(shown));
  if (keypad.hidden === !shown) return;
  keypad.hidden = !shown;
  layOut();
}

// Shown at first on a touch screen only, before the terminal is laid out
// in the room it leaves. What a button types goes to type.
export function setUpKeypad(type) {
  for (const event of ["pointerdown", "mousedown"]) {
    keypad.addEventListener(event, (pressed) => {
      if (pressed.target.closest("button")) pressed.preventDefault();
    });
  }
  keypad.addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (!button) return;
    type(KEYPAD_DATA.get(button) || button.textContent);
  });
  keypadSwitch.addEventListener("click", () => showKeypad(keypad.hidden));
  showKeypad(touchScreen.matches);
}
