// The header's choices, each kept for the next visit: the number of
// computer traders, the strength of each and their pace for the next new
// game, and the language, which a new game follows and the page's own
// texts at once; until it is chosen, the language is the one labels.js
// found among the browser's. A choice made with the mouse hands the keys
// back to the terminal, so that an answer typed next does not go to the
// list; from the keyboard the focus stays where the keys put it.

import { focusTerminal, say } from "./layout.js";
import { storage } from "./record.js";
import { texts, useLanguage, labels } from "./texts.js";

const computersChoice = document.getElementById("computers");
const strengthChoice = document.getElementById("strength");
const strengthBox = document.getElementById("strengths");
const paceChoice = document.getElementById("pace");
const languageChoice = document.getElementById("language");

export const chosenComputers = () => Number(computersChoice.value);
// One strength for every computer trader, or a comma-separated list of
// one for each when they differ.
export const chosenStrength = () => {
  const shown = strengthLists().filter((list) => !list.hidden).map((list) => list.value);
  return shown.every((value) => value === shown[0]) ? shown[0] : shown.join(",");
};
export const chosenPace = () => Number(paceChoice.value);
export const chosenLanguage = () => languageChoice.value;

const strengthLists = () => Array.from(strengthBox.querySelectorAll("select"));
// Shows the choice kept under key from the last visit (fallback when there
// is none, or none of the list's), keeps each new one and tells changed.
function setUpChoice(choice, key, fallback, changed) {
  const choiceStore = key && storage();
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
    if (key) keep(key, choice.value);
    if (changed) changed(choice.value);
    if (choiceByMouse) focusTerminal();
  });
}

const keep = (key, value) => {
  const store = storage();
  try {
    if (store) store.setItem(key, value);
  } catch (error) {
    // storage refused: the choice holds for this visit only
  }
};

// A list of strengths for each computer trader when there are two or
// more (copies of the first, which the label names; the others its text
// and their number), one list otherwise. The copies take the first list's
// texts, in the page's language now.
function showStrengths() {
  const count = Math.max(1, chosenComputers());
  while (strengthLists().length < count) {
    const list = strengthChoice.cloneNode(true);
    list.removeAttribute("id");
    setUpChoice(list, "", "normal", keepStrengths);
    strengthBox.append(list);
  }
  strengthLists().forEach((list, index) => {
    list.hidden = index >= count;
    if (!index) return;
    list.setAttribute("aria-label", `${strengthBox.firstElementChild.textContent} ${index + 1}`);
    list.title = strengthChoice.title;
    Array.from(list.options).forEach((option, at) => {
      option.text = strengthChoice.options[at].text;
    });
  });
}
const keepStrengths = () => keep("rerizev.strength", strengthLists().map((list) => list.value).join(","));

let languageKept = false;  // the notice says so now

export function setUpChoices(currentGame) {
  // The page's texts, and the language list with every language, as
  // labels.js found them.
  useLanguage(labels.language);
  setUpChoice(computersChoice, "rerizev.computers", "0", showStrengths);
  // The strengths kept, one for each list there was.
  const kept = (storage() && storage().getItem("rerizev.strength") || "normal").split(",");
  setUpChoice(strengthChoice, "", kept[0], keepStrengths);
  showStrengths();
  strengthLists().forEach((list, index) => {
    list.value = kept[index] || kept[0];
    if (list.selectedIndex < 0) list.value = "normal";
  });
  setUpChoice(paceChoice, "rerizev.pace", "500");
  // The game in progress (currentGame() gives it) keeps its language: the
  // notice says so at once.
  const showLanguage = (code) => {
    useLanguage(code);
    showStrengths();
    const game = currentGame();
    const kept = game && !game.over && (game.record.language || "fi") !== code;
    if (kept || languageKept) say(kept ? texts.languageKept : "");
    languageKept = kept;
  };
  setUpChoice(languageChoice, "rerizev.language", labels.language, showLanguage);
  useLanguage(languageChoice.value);
}
