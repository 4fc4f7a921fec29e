// The number of computer traders for the next new game, kept for the next
// visit. A choice made with the mouse hands the keys back to the terminal,
// so that an answer typed next does not go to the list; from the keyboard
// the focus stays where the keys put it.

import { term } from "./layout.js";
import { storage } from "./record.js";

const COMPUTERS_KEY = "rerizev.computers";
const computersChoice = document.getElementById("computers");

export const chosenComputers = () => Number(computersChoice.value);

// Shows the choice kept from the last visit and keeps each new one.
export function setUpComputersChoice() {
  const choiceStore = storage();
  computersChoice.value = (choiceStore && choiceStore.getItem(COMPUTERS_KEY)) || "0";
  if (computersChoice.selectedIndex < 0) computersChoice.value = "0";  // none of the choices
  let choiceByMouse = false;
  computersChoice.addEventListener("pointerdown", (event) => {
    choiceByMouse = event.pointerType === "mouse";
  });
  computersChoice.addEventListener("keydown", () => {
    choiceByMouse = false;
  });
  computersChoice.addEventListener("change", () => {
    const store = storage();
    try {
      if (store) store.setItem(COMPUTERS_KEY, computersChoice.value);
    } catch (error) {
      // storage refused: the choice holds for this visit only
    }
    if (choiceByMouse) term.focus();
  });
}
