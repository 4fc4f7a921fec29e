// The header's choices, each kept for the next visit: the number of
// computer traders, their strength and their pace for the next new game,
// and the language, which a new game follows and the page's own texts at
// once; until it is chosen, the language is the browser's (Finnish for
// Finnish, English for any other). A choice made with the mouse hands the
// keys back to the terminal, so that an answer typed next does not go to
// the list; from the keyboard the focus stays where the keys put it.

import { focusTerminal } from "./layout.js";
import { storage } from "./record.js";
import { useLanguage } from "./texts.js";

const computersChoice = document.getElementById("computers");
const strengthChoice = document.getElementById("strength");
const paceChoice = document.getElementById("pace");
const languageChoice = document.getElementById("language");

export const chosenComputers = () => Number(computersChoice.value);
export const chosenStrength = () => strengthChoice.value;
export const chosenPace = () => Number(paceChoice.value);
export const chosenLanguage = () => languageChoice.value;

function browserLanguage() {
  const preferred = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  return /^fi\b/i.test(preferred) ? "fi" : "en";
}

// Shows the choice kept under key from the last visit (fallback when there
// is none, or none of the list's), keeps each new one and tells changed.
function setUpChoice(choice, key, fallback, changed) {
  const choiceStore = storage();
  choice.value = (choiceStore && choiceStore.getItem(key)) || fallback;
  if (choice.selectedIndex < 0) choice.value = fallback;
  let choiceByMouse = false;
  choice.addEventListener("pointerdown", (event) => {
    choiceByMouse = event.pointerType === "mouse";
  });
  choice.addEventListener("keydown", () => {
    choiceByMouse = false;
  });
  choice.addEventListener("change", () => {
    const store = storage();
    try {
      if (store) store.setItem(key, choice.value);
    } catch (error) {
      // storage refused: the choice holds for this visit only
    }
    if (changed) changed(choice.value);
    if (choiceByMouse) focusTerminal();
  });
}

export function setUpChoices() {
  setUpChoice(computersChoice, "rerizev.computers", "0");
  setUpChoice(strengthChoice, "rerizev.strength", "normal");
  setUpChoice(paceChoice, "rerizev.pace", "500");
  const showLanguage = (code) => useLanguage(document, code);
  setUpChoice(languageChoice, "rerizev.language", browserLanguage(), showLanguage);
  showLanguage(languageChoice.value);
}
