// The page in the visitor's language from its first paint: a classic
// script in index.html's head that translates the page's texts as the
// parser adds them, before anything is painted. The language is the one
// chosen on an earlier visit, else the first of the browser's languages
// that the page has, else English when the page has it; Finnish, the
// language index.html is written in, otherwise.
//
// Every text of index.html's body and its title and aria-label attributes
// that holds a letter is translated, except inside an element marked
// translate="no"; the catalogues translate each by its Finnish.
(() => {
  // Each catalogue's language by code: its own name, and its translations
  // of the page's texts (index.html's and texts.js's) by their Finnish.
  // The web build writes every po/CODE.po's here.
  const CATALOGUES = {};
  const ATTRIBUTES = ["title", "aria-label"];
  // What each text stood as in Finnish and what was last written in its
  // place, by node, and by attribute for an element.
  const seen = new WeakMap();
  // The translations of the language of code, none for Finnish.
  const textsOf = (code) => (code === "fi" ? {} : CATALOGUES[code].texts);
  const translation = (code, finnish) => {
    const texts = textsOf(code);
    return Object.hasOwn(texts, finnish) ? texts[finnish] : finnish;
  };
  // The Finnish of text as the language of code writes it, or text itself
  // when the catalogue has no such translation.
  const finnishOf = (code, text) => {
    const texts = textsOf(code);
    return Object.keys(texts).find((finnish) => texts[finnish] === text) ?? text;
  };
  // A text changed since it was last written, or never seen, is taken as
  // the language it was shown in (from) writes it: a notice the page wrote.
  const translate = (code, from, node, key, now, write) => {
    const kept = seen.get(node) || {};
    seen.set(node, kept);
    const finnish = kept[key] && kept[key].written === now ? kept[key].finnish : finnishOf(from, now);
    const written = translation(code, finnish);
    kept[key] = { finnish, written };
    if (written !== now) write(written);
  };
  // Translates root and what it holds, as far as the page has been parsed,
  // from the language from into that of code.
  const translateTree = (code, from, root) => {
    const element = root.nodeType === Node.ELEMENT_NODE ? root : root.parentElement;
    if (!element || !document.body || !document.body.contains(root) || element.closest("[translate=no]")) return;
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, (node) =>
      (node.nodeType === Node.ELEMENT_NODE && node.getAttribute("translate") === "no"
        ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT));
    for (let node = walker.currentNode; node; node = walker.nextNode()) {
      if (node.nodeType === Node.TEXT_NODE) {
        if (/\p{L}/u.test(node.data)) translate(code, from, node, "", node.data, (text) => { node.data = text; });
        continue;
      }
      if (node.nodeType !== Node.ELEMENT_NODE) continue;
      for (const attribute of ATTRIBUTES) {
        const now = node.getAttribute(attribute);
        if (now && /\p{L}/u.test(now)) translate(code, from, node, attribute, now, (text) => node.setAttribute(attribute, text));
      }
      if (node.id === "language") offerLanguages(node, code);
    }
  };
  // The language list offers every catalogue's language under its own
  // name, after Finnish, which index.html holds.
  const offerLanguages = (list, code) => {
    for (const [language, catalogue] of Object.entries(CATALOGUES)) {
      if (list.querySelector(`[value="${language}"]`)) continue;
      const option = new Option(catalogue.name, language);
      option.lang = language;
      option.translate = false;
      list.append(option);
    }
    list.value = code;
  };
  // Shows the page's texts in the language of code (Finnish or one of
  // CATALOGUES's) from now on.
  let shown = "fi";
  const write = (code) => {
    const from = shown;
    shown = code;
    document.documentElement.lang = code;
    if (document.body) translateTree(code, from, document.body);
  };

  const has = (language) => language === "fi" || Object.hasOwn(CATALOGUES, language);
  let code = null;
  try {
    code = localStorage.getItem("rerizev.language");
  } catch (error) {
    // no storage: the browser's languages decide
  }
  if (!has(code)) {
    code = (navigator.languages || [navigator.language || ""])
      .map((language) => String(language).split("-")[0].toLowerCase()).find(has) ||
      (has("en") ? "en" : "fi");
  }
  self.rerizevLabels = { catalogues: CATALOGUES, language: code, write };
  if (code === "fi") return;
  shown = code;
  document.documentElement.lang = code;
  const watcher = new MutationObserver((changes) => {
    for (const change of changes) {
      // The parser adds index.html's texts, in Finnish.
      for (const node of change.addedNodes) translateTree(code, "fi", node);
    }
  });
  watcher.observe(document, { childList: true, subtree: true });
  document.addEventListener("DOMContentLoaded", () => {
    watcher.disconnect();
    write(shown);
  });
})();
