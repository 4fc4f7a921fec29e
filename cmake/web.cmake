# The web build (Emscripten): the game for the browser as a static site and
# a zip of it, and the same game as a filter for node, both from the sources
# of rerizev_core.

# The page's terminal component, the server's WebSocket library, stores and
# static file handler, and the bundler come from the npm registry, pinned by web/package-lock.json; a
# fresh clone installs them here, once, and so does a clone whose
# node_modules predates one of them. No package needs an install script
# (the embedded store's native module ships built in its package), so none
# is run.
set(RERIZEV_WEB_DIR ${PROJECT_SOURCE_DIR}/web)
set(RERIZEV_MODULES ${RERIZEV_WEB_DIR}/node_modules)
set(RERIZEV_XTERM ${RERIZEV_MODULES}/@xterm)
set(RERIZEV_ESBUILD ${RERIZEV_MODULES}/esbuild/bin/esbuild)
set(installed TRUE)
foreach(file IN ITEMS @xterm/xterm/lib/xterm.mjs @xterm/addon-fit/lib/addon-fit.mjs
                      classic-level/package.json serve-handler/package.json ioredis/package.json
                      ws/package.json esbuild/bin/esbuild)
  if(NOT EXISTS ${RERIZEV_MODULES}/${file})
    set(installed FALSE)
  endif()
endforeach()
if(NOT installed)
  find_program(RERIZEV_NPM npm REQUIRED)
  message(STATUS "Installing the page's npm packages (npm ci in web/)")
  execute_process(COMMAND ${RERIZEV_NPM} ci --no-audit --no-fund --ignore-scripts
                  WORKING_DIRECTORY ${RERIZEV_WEB_DIR} RESULT_VARIABLE npm_status)
  if(NOT npm_status EQUAL 0)
    message(FATAL_ERROR "npm ci in ${RERIZEV_WEB_DIR} failed")
  endif()
endif()

# The page's game. It waits for the player through promises (Asyncify), so
# C++ exceptions are left uncaught here: the page's input never ends, and
# Asyncify cannot suspend a game inside a catching call. One classic script
# with the WebAssembly inside, so the site also plays from file://. The
# smaller allocator suits a game that allocates little and rarely.
# rerizev.js speaks Finnish only; rerizev-CODE.js (rerizev-en.js, ...) is the
# same game that speaks the catalogue's language CODE too, so that a page
# in Finnish carries no translation and a page in English only English.
function(rerizev_page target translations)
  add_executable(${target} src/web_main.cpp)
  target_link_libraries(${target} PRIVATE rerizev_core ${translations})
  set_target_properties(${target} PROPERTIES SUFFIX .js)
  target_link_options(${target} PRIVATE
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
    -sMODULARIZE=1 -sEXPORT_NAME=createRerizev
    -sENVIRONMENT=web -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc)
endfunction()
rerizev_translations(rerizev_translations_fi)
rerizev_page(rerizev rerizev_translations_fi)
set(language_pages)
foreach(catalogue IN LISTS RERIZEV_CATALOGUES)
  get_filename_component(code ${catalogue} NAME_WE)
  rerizev_translations(rerizev_translations_${code} ${catalogue})
  rerizev_page(rerizev-${code} rerizev_translations_${code})
  list(APPEND language_pages rerizev-${code})
endforeach()

# The filter: standard input to standard output, bytes passed through
# untouched, the end of input caught as on every other system.
add_library(rerizev_core_node STATIC ${RERIZEV_CORE_SOURCES})
target_include_directories(rerizev_core_node PUBLIC src)
target_compile_options(rerizev_core_node PUBLIC -fexceptions)
target_link_libraries(rerizev_core_node PUBLIC rerizev_translations)
add_executable(rerizev-node src/node_main.cpp)
target_link_libraries(rerizev-node PRIVATE rerizev_core_node)
set_target_properties(rerizev-node PROPERTIES SUFFIX .js)
target_link_options(rerizev-node PRIVATE
  -fexceptions -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

# The site: the page, its glue, the game and the terminal's files, and a zip
# of the same folder for players who open index.html from disk.
set(site ${CMAKE_BINARY_DIR}/site)
set(site_sources
  ${RERIZEV_WEB_DIR}/index.html
  ${RERIZEV_WEB_DIR}/page.css
  ${RERIZEV_WEB_DIR}/favicon.svg
  ${RERIZEV_XTERM}/xterm/css/xterm.css)
set(site_files)
set(page_games $<TARGET_FILE:rerizev>)
foreach(source IN LISTS site_sources)
  get_filename_component(name ${source} NAME)
  list(APPEND site_files ${site}/${name})
endforeach()
foreach(page IN LISTS language_pages)
  list(APPEND site_files ${site}/${page}.js)
  list(APPEND page_games $<TARGET_FILE:${page}>)
endforeach()
add_custom_command(
  OUTPUT ${site_files} ${site}/rerizev.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
  COMMAND ${CMAKE_COMMAND} -E copy ${site_sources} ${page_games} ${site}
  DEPENDS ${site_sources} rerizev ${language_pages}
  COMMENT "Assembling the site in ${site}")
set(site_zip ${CMAKE_BINARY_DIR}/rerizev-web.zip)
# The shared game: its page code with the log's description, one ES module that the page imports only when a game is shared, so that
# the page alone stays as light as before.
find_program(RERIZEV_NODE node REQUIRED)
add_custom_command(
  OUTPUT ${site}/shared_game.js
  COMMAND ${RERIZEV_NODE} ${RERIZEV_ESBUILD} ${RERIZEV_WEB_DIR}/page/shared_game.js --bundle
          --format=esm --minify --target=es2020 --log-level=warning
          --outfile=${site}/shared_game.js
  DEPENDS ${RERIZEV_WEB_DIR}/page/shared_game.js ${RERIZEV_WEB_DIR}/page/shared_log.js
  COMMENT "Bundling the shared game's module")
list(APPEND site_files ${site}/shared_game.js)
# The page's own code: its modules (web/page/) in one classic script, which
# index.html loads as it loads the game, so that the site plays from
# file:// too. A module added to the folder is picked up without a word here.
file(GLOB page_modules CONFIGURE_DEPENDS ${RERIZEV_WEB_DIR}/page/*.js)
add_custom_command(
  OUTPUT ${site}/page.js
  COMMAND ${RERIZEV_NODE} ${RERIZEV_ESBUILD} ${RERIZEV_WEB_DIR}/page/main.js --bundle
          --format=iife --minify --target=es2020 --log-level=warning
          --outfile=${site}/page.js
  DEPENDS ${page_modules}
  COMMENT "Bundling the page's modules")
list(APPEND site_files ${site}/page.js)
# The terminal component with its fitting add-on: one classic script that
# loads beside the page's own.
add_custom_command(
  OUTPUT ${site}/xterm.js
  COMMAND ${RERIZEV_NODE} ${RERIZEV_ESBUILD} ${RERIZEV_WEB_DIR}/component/terminal.js --bundle
          --format=iife --minify --target=es2020 --log-level=warning
          --outfile=${site}/xterm.js
  DEPENDS ${RERIZEV_WEB_DIR}/component/terminal.js ${RERIZEV_XTERM}/xterm/lib/xterm.mjs
          ${RERIZEV_XTERM}/addon-fit/lib/addon-fit.mjs
  COMMENT "Bundling the terminal component")
list(APPEND site_files ${site}/xterm.js)
# The page's texts in the visitor's language before the first paint: a
# classic script of its own that the page's head runs, with every
# catalogue's translations of the page's texts written in, minified.
add_custom_command(
  OUTPUT ${site}/labels.js
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/po/page.py
          ${CMAKE_BINARY_DIR}/labels-with-catalogues.js ${RERIZEV_WEB_DIR}/page/labels.js
          ${RERIZEV_CATALOGUES}
  COMMAND ${RERIZEV_NODE} ${RERIZEV_ESBUILD} ${CMAKE_BINARY_DIR}/labels-with-catalogues.js
          --minify --target=es2020 --charset=utf8 --log-level=warning --outfile=${site}/labels.js
  DEPENDS ${RERIZEV_WEB_DIR}/page/labels.js ${RERIZEV_WEB_DIR}/index.html
          ${RERIZEV_WEB_DIR}/page/texts.js ${RERIZEV_CATALOGUES} ${PROJECT_SOURCE_DIR}/po/page.py
          ${PROJECT_SOURCE_DIR}/po/page_texts.py ${PROJECT_SOURCE_DIR}/po/po_file.py
  COMMENT "Writing the page's texts in every language")
list(APPEND site_files ${site}/labels.js)
add_custom_command(
  OUTPUT ${site_zip}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${site_zip} --format=zip site
  DEPENDS ${site_files} ${site}/rerizev.js
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing the site into ${site_zip}")
add_custom_target(site ALL DEPENDS ${site_zip})
