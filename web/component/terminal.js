// The terminal component and its fitting add-on as one classic script,
// bundled from the packages' ES module builds (a quarter lighter gzipped
// than their browser builds). The page finds both as globals, as it did
// when each came as a script of its own.
import { Terminal } from "@xterm/xterm";
import { FitAddon } from "@xterm/addon-fit";

globalThis.Terminal = Terminal;
globalThis.FitAddon = { FitAddon };
