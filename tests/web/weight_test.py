#!/usr/bin/env python3
"""The page's weight on a phone's network: every file the page loads when
it opens, gzipped (level 6, the usual default of servers), adds up to at
most 200 KB, and the WebAssembly game inside rerizev.js is at most 150 KB.
The shared game's module, loaded only when a game is shared, is weighed
apart: at most 40 KB more.

Usage: weight_test.py build-web/site
"""
import base64
import gzip
import pathlib
import re
import sys

SITE_LIMIT = 200 * 1000
WASM_LIMIT = 150 * 1000
SHARED_LIMIT = 40 * 1000
# Loaded by the page only when a game is shared.
SHARED_MODULE = "shared_game.js"


def main() -> int:
    site = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build-web/site")
    files = sorted(path for path in site.iterdir() if path.is_file())
    total = 0
    shared = None
    for path in files:
        size = len(gzip.compress(path.read_bytes(), compresslevel=6))
        if path.name == SHARED_MODULE:
            shared = size
        else:
            total += size
        print(f"{path.name:16} {path.stat().st_size:9,} bytes, {size:9,} gzipped")
    if shared is None:
        print(f"the site has no {SHARED_MODULE}")
        return 1
    game = (site / "rerizev.js").read_text(encoding="ascii", errors="replace")
    embedded = re.search(r"data:application/octet-stream;base64,([A-Za-z0-9+/=]+)", game)
    if not embedded:
        print("rerizev.js holds no embedded WebAssembly")
        return 1
    wasm = len(base64.b64decode(embedded.group(1)))
    print(f"whole page {total:,} bytes gzipped (at most {SITE_LIMIT:,}); "
          f"WebAssembly {wasm:,} bytes (at most {WASM_LIMIT:,}); "
          f"shared game's module {shared:,} bytes gzipped (at most {SHARED_LIMIT:,})")
    return 0 if total <= SITE_LIMIT and wasm <= WASM_LIMIT and shared <= SHARED_LIMIT else 1


if __name__ == "__main__":
    sys.exit(main())
