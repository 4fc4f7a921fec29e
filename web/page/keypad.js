// The keypad: the answers the game mostly wants, for touch screens (and
// anyone who switches it on), shown under the terminal, which is fitted
// anew. Its buttons never take the focus, so that a tap neither opens nor
// closes the phone's own keyboard. A button types its own label, but for
// the two that edit the line.

import { layOut, touchScreen } from "./layout.js";
import { texts } from "./texts.js";
import { typed } from "./typing.js";

const keypad = document.getElementById("keypad");
const keypadSwitch = document.getElementById("keypad-switch");
const KEYPAD_DATA = { [texts.keyDelete]: "\x7f", [texts.keyEnter]: "\r" };

function showKeypad(shown) {
  keypadSwitch.setAttribute("aria-pressed", String(shown));
  if (keypad.hidden === !shown) return;
  keypad.hidden = !shown;
  layOut();
}

// Shown at first on a touch screen only.
export function setUpKeypad() {
  for (const event of ["pointerdown", "mousedown"]) {
    keypad.addEventListener(event, (pressed) => {
      if (pressed.target.closest("button")) pressed.preventDefault();
    });
  }
  keypad.addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (!button) return;
    const label = button.textContent;
    typed(KEYPAD_DATA[label] || label);
  });
  keypadSwitch.addEventListener("click", () => showKeypad(keypad.hidden));
  showKeypad(touchScreen.matches);
}
