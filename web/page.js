// The page around the game. It gives the game a terminal that edits answer
// lines the way a real terminal does (with a keypad under it on touch
// screens), runs one WebAssembly game per game played, and keeps the game
// in localStorage (its seed, its number of computer traders and every
// answer the people have given, a pause's key as null) so that a reloaded
// page replays it and goes on; the computer traders answer again as they
// did, since they draw nothing at random. A game shared with other
// devices ("Pelaa yhdessä", or a link with a room after '#') is played
// through shared_game.js, loaded only then. The game's
// rules, texts and screens all live in the WebAssembly: this file passes
// bytes and keys and never looks inside them.
(function () {
  "use strict";

  const STORAGE_KEY = "rerizev.savedGame";
  const COMPUTERS_KEY = "rerizev.computers";
  const RECORD_FORMAT = 1;
  const MOST_COMPUTERS = 8;
  const CLEAR = "\x1b[H\x1b[2J\x1b[3J";
  const MIN_COLUMNS = 80;
  const MIN_ROWS = 25;
  const NOTICES = {
    damaged: "Tallennettua peliä ei voitu jatkaa, joten alkoi uusi peli.",
    otherTab: "Peli jatkuu toisessa välilehdessä, eikä tämä välilehti enää tallenna sitä.",
    unsaved: "Peliä ei voitu tallentaa, joten sitä ei voi jatkaa sivun uudelleenlatauksen jälkeen.",
    failed: "Peli pysähtyi virheeseen. Aloita uusi peli.",
    over: "Peli päättyi.",
    noShared: "Yhteistä peliä ei voitu aloittaa tällä sivulla.",
  };

  const tabId = Date.now().toString(36) + Math.random().toString(36).slice(2);
  const encoder = new TextEncoder();
  const newGameButton = document.getElementById("new-game");
  const notice = document.getElementById("notice");
  const confirmBar = document.getElementById("confirm");
  const computersChoice = document.getElementById("computers");
  const shareButton = document.getElementById("share");
  const sharedBar = document.getElementById("shared");

  // The terminal. On a touch screen it is exactly 80 x 25 in the largest
  // font at which 80 columns fill the width (the page may scroll up and
  // down, never sideways); elsewhere it is at least 80 x 25, as large as the
  // window allows, in the largest font (up to 16 px) at which 80 x 25 still
  // fits the window.
  const FONT_FAMILY = "DejaVu Sans Mono, Menlo, Consolas, monospace";
  const SCROLL_BAR = 14;  // the width the fit addon keeps for the scroll bar
  const terminalBox = document.getElementById("terminal");
  const touchScreen = window.matchMedia("(pointer: coarse)");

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

  const term = new Terminal({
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

  function layOut() {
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

  function say(text) {
    notice.textContent = text;
  }

  // ---- The saved game: { format, seed, computers, answers, tab } as JSON
  // text, where computers is the number of computer traders (a record
  // without it has none), answers holds every line the game has taken from
  // the page, and null for every key that ended a pause, and tab names the
  // tab that owns the game. The computer traders' answers are the game's
  // own output and are never recorded.

  function storage() {
    try {
      return window.localStorage;
    } catch (error) {
      return null;  // storage refused: the game is played unsaved
    }
  }

  // The checks of a recorded seed and number of computer traders, for the
  // page's own record and the shared one alike.
  const isSeed = (seed) => Number.isInteger(seed) && seed >= 0 && seed <= 0xFFFFFFFF;
  const isComputers = (count) => Number.isInteger(count) && count >= 0 && count <= MOST_COMPUTERS;

  function isRecord(value) {
    return value !== null && typeof value === "object" && value.format === RECORD_FORMAT &&
      isSeed(value.seed) &&
      (value.computers === undefined || isComputers(value.computers)) &&
      Array.isArray(value.answers) && value.answers.every((answer) =>
        answer === null || (typeof answer === "string" && !/[\r\n]/.test(answer)));
  }

  // { record } for a game to continue, {} for none, { damaged: true } for a
  // stored text the page cannot have written.
  function loadRecord() {
    const store = storage();
    const text = store && store.getItem(STORAGE_KEY);
    if (!text) return {};
    try {
      const value = JSON.parse(text);
      if (isRecord(value)) return { record: { ...value, computers: value.computers || 0 } };
    } catch (error) {
      // falls through: not JSON
    }
    return { damaged: true };
  }

  // The tab that wrote the saved game, or null when there is none.
  function ownerOfSavedGame(store) {
    try {
      const value = JSON.parse(store.getItem(STORAGE_KEY));
      return value && typeof value.tab === "string" ? value.tab : null;
    } catch (error) {
      return null;
    }
  }

  // Another tab has opened the game (or ended it): this tab's game stops
  // where it is and is no longer written.
  function loseGame(game) {
    game.owner = false;
    game.frozen = true;
    say(NOTICES.otherTab);
  }

  // Writes the game unless another tab has taken it over meanwhile. Storage
  // that refuses the write (full, say) leaves no older record behind to be
  // continued by mistake: the game goes on unsaved, and the page says so.
  function saveRecord(game, opening) {
    const store = storage();
    if (!store || !game.owner) return;
    if (!opening && ownerOfSavedGame(store) !== tabId) {
      loseGame(game);
      return;
    }
    try {
      store.setItem(STORAGE_KEY, JSON.stringify(game.record));
    } catch (error) {
      game.owner = false;
      dropRecord();
      say(NOTICES.unsaved);
    }
  }

  function dropRecord() {
    const store = storage();
    if (store) store.removeItem(STORAGE_KEY);
  }

  window.addEventListener("storage", (event) => {
    if (event.key !== STORAGE_KEY && event.key !== null) return;
    if (!current || current.over || !current.owner) return;
    const store = storage();
    if (!store || ownerOfSavedGame(store) !== tabId) loseGame(current);
  });

  // ---- The game: one WebAssembly instance per game played.

  let current = null;

  // A shared game (shared given) is not saved here: its record is shared.
  function startGame(record, replaying, shared) {
    const game = {
      record: record,
      shared: shared || null,
      owner: !shared,
      over: false,
      frozen: false,
      // While a saved game is replayed: the answers still to give, and the
      // output since the last clearing of the screen, drawn when they run out.
      replay: replaying ? record.answers.slice() : null,
      replayed: "",
      decoder: new TextDecoder(),
      lines: [],        // lines typed and not yet taken by the game
      editing: "",      // the line being typed
      afterReturn: false,  // the last character typed was a carriage return
      handing: null,    // the rest of a line being handed over in pieces
      waiter: null,     // the game's wait for a line or a key, when it waits
    };
    current = game;
    term.reset();
    saveRecord(game, true);
    const listening = shared ? {
      question: (...question) => shared.asking(game, ...question),
      answered: (...question) => shared.answered(game, ...question),
    } : {};
    createRerizev({
      ...listening,
      arguments: [String(record.seed), "--computers", String(record.computers)],
      readInput: (capacity) => readInput(game, capacity),
      waitForKey: () => waitForKey(game),
      writeOutput: (bytes) => writeOutput(game, bytes),
      gameOver: () => endGame(game, NOTICES.over),
      onAbort: () => endGame(game, NOTICES.failed),
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    }).catch((error) => console.error(error));
    return game;
  }

  function startNewGame() {
    say("");
    const seed = Math.floor(Date.now() / 1000) % 0x100000000;
    const computers = Number(computersChoice.value);
    startGame({ format: RECORD_FORMAT, seed: seed, computers: computers, answers: [], tab: tabId },
              false);
  }

  // A game no longer current waits forever and is collected with its page.
  const forever = new Promise(() => {});

  function endReplay(game) {
    game.replay = null;
    term.write(game.replayed + game.decoder.decode());
    game.replayed = "";
  }

  function remember(game, answer) {
    game.record.answers.push(answer);
    saveRecord(game);
  }

  // The next answer: the recorded ones first while replaying, then the lines
  // typed on the page; null while there is none yet.
  function nextLine(game) {
    if (game.replay) {
      if (game.replay.length > 0) {
        const line = game.replay.shift();
        if (line === null) {
          // A key where the game asks for a line: not this game's record.
          resumeFailed();
          return null;
        }
        // Shown as the terminal showed it when it was typed.
        game.replayed += line + "\r\n";
        return line;
      }
      endReplay(game);
    }
    if (game.lines.length === 0 || game.frozen) return null;
    const line = game.lines.shift();
    remember(game, line);
    return line;
  }

  function readInput(game, capacity) {
    if (game !== current) return forever;
    return new Promise((resolve) => {
      const attempt = () => {
        if (!game.handing) {
          const line = game.shared ? game.shared.next(game, false) : nextLine(game);
          if (line === null || line === undefined) {
            game.waiter = { key: false, wake: attempt };
            return;
          }
          game.handing = encoder.encode(line + "\n");
        }
        const piece = game.handing.subarray(0, capacity);
        game.handing = game.handing.length > capacity ? game.handing.subarray(capacity) : null;
        resolve(piece);
      };
      attempt();
    });
  }

  // One key ends a pause. Keys typed before it, or a line begun, end it at
  // once and are dropped with it, as a real terminal drops typed-ahead keys.
  function waitForKey(game) {
    if (game !== current) return forever;
    return new Promise((resolve) => {
      if (game.shared) {
        const attempt = () => {
          if (game.shared.next(game, true) === undefined) game.waiter = { key: false, wake: attempt };
          else resolve(true);
        };
        attempt();
        return;
      }
      if (game.replay) {
        if (game.replay.length > 0) {
          // A line where the game waits for a key: not this game's record.
          if (game.replay.shift() !== null) resumeFailed();
          else resolve(true);
          return;
        }
        endReplay(game);
      }
      const takeKey = () => {
        game.lines = [];
        game.editing = "";
        remember(game, null);
        resolve(true);
      };
      if (!game.frozen && (game.lines.length > 0 || game.editing)) {
        takeKey();
      } else {
        game.waiter = { key: true, wake: takeKey };
      }
    });
  }

  function writeOutput(game, bytes) {
    if (game !== current) return;
    if (!game.replay) {
      term.write(bytes);
      return;
    }
    game.replayed += game.decoder.decode(bytes, { stream: true });
    const clearedAt = game.replayed.lastIndexOf(CLEAR);
    if (clearedAt > 0) game.replayed = game.replayed.slice(clearedAt);
  }

  // The game has ended, by itself or stopped by an error in the WebAssembly.
  // During a replay that means the record is not a game this page left
  // unfinished (its answers ended the game, or more were saved than it
  // took). Otherwise the last screen stays and the saved game is dropped.
  function endGame(game, message) {
    if (game !== current) return;
    if (game.replay && !game.shared) {
      resumeFailed();
      return;
    }
    if (game.replay) endReplay(game);
    game.over = true;
    if (game.shared) game.shared.showTurn();
    if (game.owner) dropRecord();
    say(message);
    newGameButton.focus();
  }

  function resumeFailed() {
    dropRecord();
    startNewGame();
    say(NOTICES.damaged);
  }

  // ---- Typing: echo, Backspace and Enter; a block of several lines gives
  // one answer per line. Escape sequences (arrows, function keys) and other
  // control characters edit nothing; any other character goes to the game
  // as UTF-8, whether or not the game can show it.

  const ESCAPE_SEQUENCE = /\x1b(?:\[[0-?]*[ -/]*[@-~]|O.|.)?/gs;

  function editLine(game, data) {
    for (const character of data.replace(ESCAPE_SEQUENCE, "")) {
      const afterReturn = game.afterReturn;
      game.afterReturn = character === "\r";
      if (character === "\r" || (character === "\n" && !afterReturn)) {
        game.lines.push(game.editing);
        game.editing = "";
        term.write("\r\n");
      } else if (character === "\x7f" || character === "\b") {
        if (game.editing) {
          game.editing = Array.from(game.editing).slice(0, -1).join("");
          term.write("\b \b");
        }
      } else if (character >= " " && !(character >= "\x7f" && character <= "\x9f")) {
        game.editing += character;
        term.write(character);
      }
    }
  }

  // Everything typed, by any way, comes here once. A pause ends on anything.
  function typed(data) {
    const game = current;
    if (!game || game.over || game.frozen || game.replay) return;
    term.scrollToBottom();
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

  // The terminal turns the keys that are no text (arrows, function keys,
  // Tab, Escape, Ctrl with a letter) into its data. The page takes Enter and
  // Backspace itself; keys that give text are left to the browser, which
  // puts their text into the terminal's text area, and the page takes it
  // from there with all other text, so that a character typed by a key, an
  // on-screen keyboard, dictation or an input method arrives once. Ctrl+C
  // and Ctrl+V copy and paste.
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

  // Text put into the text area (inserted, or committed by an input method)
  // is taken from there before the terminal sees its events, and the text
  // area is emptied again, so that no input method finds earlier text there
  // to compose anew. A composition arrives once, when it is committed;
  // meanwhile it is shown at the cursor. Pasted and dropped text is taken
  // from its event.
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

  // ---- The keypad: the answers the game mostly wants, for touch screens
  // (and anyone who switches it on). Its buttons never take the focus, so
  // that a tap neither opens nor closes the phone's own keyboard.

  const keypad = document.getElementById("keypad");
  const keypadSwitch = document.getElementById("keypad-switch");
  const KEYPAD_DATA = { Poista: "\x7f", Enter: "\r" };

  function showKeypad(shown) {
    keypadSwitch.setAttribute("aria-pressed", String(shown));
    if (keypad.hidden === !shown) return;
    keypad.hidden = !shown;
    layOut();
  }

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

  // ---- The number of computer traders for the next new game, kept for
  // the next visit. A choice made with the mouse hands the keys back to the
  // terminal, so that an answer typed next does not go to the list; from
  // the keyboard the focus stays where the keys put it.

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

  // ---- "Uusi peli": at once after a game has ended, after a confirmation
  // while one is unfinished.

  function showConfirm(shown) {
    confirmBar.hidden = !shown;
    if (shown) document.getElementById("confirm-no").focus();
    else term.focus();
  }

  newGameButton.addEventListener("click", () => {
    if (current && !current.over) {
      showConfirm(true);
    } else {
      startNewGame();
      term.focus();
    }
  });
  document.getElementById("confirm-yes").addEventListener("click", () => {
    showConfirm(false);
    if (current && current.shared) {
      leaveShared();
    } else {
      dropRecord();
    }
    startNewGame();
  });
  document.getElementById("confirm-no").addEventListener("click", () => showConfirm(false));

  // ---- A shared game: "Pelaa yhdessä" shares a new game (the one on the
  // screen if nothing has been answered yet), and a link with a room after
  // '#' joins one. The shared game's module comes with its first use.

  const sharedView = {
    say,
    isSeed,
    isComputers,
    startGame: (record, shared) => startGame(record, false, shared),
    endReplay,
    editLine,
    echo: (game, text) => {
      if (game.replay) game.replayed += text;
      else term.write(text);
    },
    showConnection: (text) => {
      document.getElementById("connection").textContent = text;
    },
    showTurn: (text) => {
      document.getElementById("turn").textContent = text;
    },
    showLink: (address) => {
      document.getElementById("share-link").value = address;
      sharedBar.hidden = false;
      shareButton.hidden = true;
    },
    // The people registered: this page's named, the others to take.
    showSeats: (people, host) => {
      const own = people.filter((person) => person.mine).map((person) => person.name);
      document.getElementById("own-players").textContent = own.length ? `Pelaat: ${own.join(", ")}` : "";
      const choice = document.getElementById("seat-choice");
      const others = host ? [] : people.filter((person) => !person.mine);
      const chosen = choice.value;
      choice.replaceChildren(...others.map((person) => {
        const option = document.createElement("option");
        option.value = String(person.number);
        option.textContent = person.free ? person.name : `${person.name} (toisella laitteella)`;
        return option;
      }));
      if (others.some((person) => String(person.number) === chosen)) choice.value = chosen;
      document.getElementById("seats").hidden = others.length === 0;
    },
  };

  let sharedModule = null;
  function openShared(room, setup) {
    sharedModule = sharedModule || import("./shared_game.js");
    sharedModule.then((module) => {
      leaveShared();
      module.open(sharedView, room, setup);
    }).catch((error) => {
      console.error(error);
      say(NOTICES.noShared);
    });
  }

  function leaveShared() {
    if (current && current.shared) current.shared.leave();
    if (location.hash) history.replaceState(null, "", location.pathname + location.search);
    sharedBar.hidden = true;
    shareButton.hidden = false;
    document.getElementById("turn").textContent = "";
  }

  shareButton.addEventListener("click", () => {
    const fresh = current && !current.over && current.record.answers.length === 0;
    openShared(null, fresh ? current.record : {
      seed: Math.floor(Date.now() / 1000) % 0x100000000, computers: Number(computersChoice.value) });
    term.focus();
  });
  document.getElementById("take-seat").addEventListener("click", () => {
    const choice = document.getElementById("seat-choice");
    if (current && current.shared && choice.value) current.shared.take(Number(choice.value));
    term.focus();
  });
  document.getElementById("share-link").addEventListener("focus", (event) => event.target.select());
  // A link to another room opened in this tab.
  window.addEventListener("hashchange", () => location.reload());

  // ---- Opening the page: the saved game goes on, or a new one begins.

  const room = /^#[0-9a-f]{32}$/.test(location.hash) ? location.hash.slice(1) : null;
  const saved = loadRecord();
  if (room) {
    openShared(room, null);
  } else if (saved.record) {
    saved.record.tab = tabId;
    startGame(saved.record, true);
  } else if (saved.damaged) {
    resumeFailed();
  } else {
    startNewGame();
  }
})();
