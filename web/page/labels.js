// index.html's labels in the visitor's language, written as parsed, before any paint. Keys: selector@attribute.
(() => {
  const tables = { fi: {}, en: {
    "#new-game": "New game",
    "#menu": "Menu",
    "[for=computers]": "Computer players",
    "#computers@title": "For the next new game; this one stays as it is.",
    "[for=strength]": "Skill",
    "#strengths select@title": "Each computer player's skill in the next new game.",
    "#strengths [value=easy]": "easy",
    "#strengths [value=normal]": "normal",
    "#strengths [value=hard]": "hard",
    "[for=pace]": "Speed",
    "#pace@title": "How fast the computer players answer in the next new game; a key hurries them.",
    "[for=language]": "Language",
    "#share": "Play together",
    "#keypad-switch": "Keypad",
    "#shared label": "Link to share ",
    "#seat-choice@aria-label": "Player",
    "#take-seat": "Play on this device",
    "#confirm-text": "Start a new game? The game in progress will be lost.",
    "#confirm-yes": "Start a new game",
    "#confirm-no": "Keep playing",
    "#terminal@aria-label": "Game",
    "#keypad@aria-label": "Keypad",
    "#keypad :nth-child(14)": "Erase",
    "#keypad :nth-child(15)": "Enter",
  } };
  // Writes table code's labels on the elements parsed so far; true once all were there.
  const write = (code) => {
    let all = true;
    document.documentElement.lang = code;
    for (const key in tables.en) {
      const [selector, attribute] = key.split("@");
      const found = document.querySelectorAll(selector);
      all = all && found.length > 0;
      for (const element of found) {
        if (!attribute && !element.firstChild) {
          all = false;
          continue;
        }
        if (!(key in tables.fi)) tables.fi[key] = attribute ? element.getAttribute(attribute) : element.firstChild.data;
        if (attribute) element.setAttribute(attribute, tables[code][key]);
        else element.firstChild.data = tables[code][key];
      }
    }
    return all;
  };
  let code = null;
  try {
    code = localStorage.getItem("rerizev.language");
  } catch (error) {
  }
  if (!Object.hasOwn(tables, code)) {
    code = (navigator.languages || [navigator.language || ""])
      .map((language) => String(language).split("-")[0].toLowerCase()).find((language) => Object.hasOwn(tables, language)) || "en";
  }
  self.rerizevLabels = { tables, language: code, write };
  if (code === "fi") return;
  document.documentElement.lang = code;
  const watcher = new MutationObserver(() => write(code) && watcher.disconnect());
  watcher.observe(document, { childList: true, subtree: true });
})();
