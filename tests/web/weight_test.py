#!/usr/bin/env python3
"""The page's weight on a phone's network: every file the page loads when
it opens in Finnish, gzipped (level 6, the usual default of servers), adds
up to at most 200 KB, and the WebAssembly game inside rerizev.js is at most
150 KB. A page in another language loads that language's game,
rerizev-CODE.js (the same game with the language's texts), in place of
rerizev.js: at most 210 KB in all, its WebAssembly at most 150 KB too.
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
TRANSLATED_SITE_LIMIT = 210 * 1000
WASM_LIMIT = 150 * 1000
SHARED_LIMIT = 40 * 1000
# Loaded by the page only when a game is shared.
SHARED_MODULE = "shared_game.js"
# The game of a page in another language, loaded in place of rerizev.js.
LANGUAGE_GAME = re.compile(r"rerizev-[a-z]+\.js")


def main() -> int:
    site = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build-web/site")
    files = sorted(path for path in site.iterdir() if path.is_file())
    total = 0
    shared = None
    translated = {}
    for path in files:
        size = len(gzip.compress(path.read_bytes(), compresslevel=6))
        if path.name == SHARED_MODULE:
            shared = size
        elif LANGUAGE_GAME.fullmatch(path.name):
            translated[path.name] = size
        else:
            total += size
        print(f"{path.name:16} {path.stat().st_size:9,} bytes, {size:9,} gzipped")
    if shared is None:
        print(f"the site has no {SHARED_MODULE}")
        return 1
    wasm = embedded_wasm(site / "rerizev.js")
    if wasm is None:
        return 1
    print(f"whole page {total:,} bytes gzipped (at most {SITE_LIMIT:,}); "
          f"WebAssembly {wasm:,} bytes (at most {WASM_LIMIT:,}); "
          f"shared game's module {shared:,} bytes gzipped (at most {SHARED_LIMIT:,})")
    fits = total <= SITE_LIMIT and wasm <= WASM_LIMIT and shared <= SHARED_LIMIT
    finnish_game = len(gzip.compress((site / "rerizev.js").read_bytes(), compresslevel=6))
    for name, size in sorted(translated.items()):
        page = total - finnish_game + size
        language_wasm = embedded_wasm(site / name)
        if language_wasm is None:
            return 1
        print(f"page with {name}: {page:,} bytes gzipped (at most "
              f"{TRANSLATED_SITE_LIMIT:,}); WebAssembly {language_wasm:,} bytes")
        fits = fits and page <= TRANSLATED_SITE_LIMIT and language_wasm <= WASM_LIMIT
    return 0 if fits else 1


def embedded_wasm(path: pathlib.Path) -> int | None:
    game = path.read_text(encoding="ascii", errors="replace")
    embedded = re.search(r"data:application/octet-stream;base64,([A-Za-z0-9+/=]+)", game)
    if not embedded:
        print(f"{path.name} holds no embedded WebAssembly")
        return None
    return len(base64.b64decode(embedded.group(1)))


if __name__ == "__main__":
    sys.exit(main())
