# The browser build, configured by web/build.sh with emcmake. The native build
# never reads this file.
set(BOMBCUBE_WEB_DEPS "" CACHE PATH "Prefix of the libraries web/build.sh built with emscripten")
if(NOT BOMBCUBE_WEB_DEPS OR NOT EXISTS "${BOMBCUBE_WEB_DEPS}/KEY")
  message(FATAL_ERROR "The browser build is made by web/build.sh (BOMBCUBE_WEB_DEPS is not its library cache)")
endif()
find_program(BOMBCUBE_NODE node REQUIRED)
set(BOMBCUBE_PYTHON /usr/bin/python3)

# Without exceptions at compile and link emscripten ignores throw and catch: a
# refused store or a bad script would abort instead of being reported. The
# engine's own (every browser the game runs in has them) cost less than
# emulating them.
add_compile_options(-fwasm-exceptions "SHELL:-include ${CMAKE_SOURCE_DIR}/web/include/compat.h")
# Source paths (assertions, __FILE__) are written relative to the checkout, so
# the download is the same wherever the checkout lies.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")
add_link_options(-fwasm-exceptions)
# clang 14 warns on every coroutine through the shim, and counts a lambda
# capture that only a discarded `if constexpr` branch uses as unused.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unused-lambda-capture)
# Before libc++'s own: <coroutine> and the float <charconv> it lacks.
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/web/include)

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
# The window's libraries under the name the native build finds them by.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_ttf::SDL2_ttf-static SDL2::SDL2-static)

function(bombcube_web_targets)
  set(site ${CMAKE_BINARY_DIR}/site)
  set(common_link -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576)

  # The headless driver under node, on the machine's files: every driver script
  # is a test of its own, as in the native build.
  set_target_properties(bombcube PROPERTIES SUFFIX .js)
  target_link_options(bombcube PRIVATE ${common_link} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  file(GLOB_RECURSE scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripts/*.play)
  foreach(script ${scripts})
    file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR}/tests/scripts ${script})
    # Screenshots are drawn by the native window's painter only: such a script
    # is listed, and shown as skipped, rather than left out unseen.
    file(STRINGS ${script} shots REGEX "^[ \t]*(screenshot|expect[ \t]+pixel)([ \t]|$)")
    if(shots)
      add_test(NAME script/${name} COMMAND ${BOMBCUBE_NODE} -e
               "console.log('${name}: takes screenshots, which only the native build draws'); process.exit(77)")
    else()
      add_test(NAME script/${name}
               COMMAND ${BOMBCUBE_NODE} --no-experimental-fetch $<TARGET_FILE:bombcube> --headless ${script})
    endif()
    set_tests_properties(script/${name} PROPERTIES SKIP_RETURN_CODE 77)
  endforeach()

  # The font, cut down to the characters the game shows.
  set(font ${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf)
  add_custom_command(OUTPUT ${font}
    COMMAND ${BOMBCUBE_PYTHON} ${CMAKE_SOURCE_DIR}/web/subset_font.py --root ${CMAKE_SOURCE_DIR} --out ${font}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/subset_font.py ${GAME_SOURCES}
    COMMENT "Subsetting the font")
  add_custom_target(bombcube_font DEPENDS ${font})
  add_test(NAME web/font_covers_texts
           COMMAND ${BOMBCUBE_PYTHON} ${CMAKE_SOURCE_DIR}/web/check_font.py --font ${font} --
                   ${BOMBCUBE_NODE} --no-experimental-fetch $<TARGET_FILE:bombcube>)

  # The page: the game in a canvas, its profile on IndexedDB. Linked into
  # page/, from which site.py names its files by their hashes in site/. The
  # whole script runs in one closure (page_open.js, page_close.js), and makes
  # no code at run time (the page's security policy allows none).
  set(page_js ${CMAKE_SOURCE_DIR}/host/webloop/page.js ${CMAKE_SOURCE_DIR}/host/webloop/page_open.js
      ${CMAKE_SOURCE_DIR}/host/webloop/page_close.js)
  add_executable(bombcube_page ${CMAKE_SOURCE_DIR}/app/page.cpp ${CMAKE_SOURCE_DIR}/host/webloop/page_loop.cpp)
  add_dependencies(bombcube_page bombcube_font)
  target_link_libraries(bombcube_page PRIVATE bombcube_window)
  set_target_properties(bombcube_page PROPERTIES OUTPUT_NAME bombcube SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
  # -Oz: wasm-opt's smallest. Of what a page could hand the runtime on Module
  # the game hands only the canvas (the data file's loader its preRun), and it
  # asks for no fullscreen or pointer lock from outside an input's handler.
  # SDL's renderer draws with WebGL 1 alone: the context is not made to enable
  # every extension the browser has (each one a wait on the GPU at start).
  target_link_options(bombcube_page PRIVATE ${common_link} -sENVIRONMENT=web -Oz
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString -sDYNAMIC_EXECUTION=0 -sMALLOC=emmalloc
    "-sINCOMING_MODULE_JS_API=[canvas,preRun]" -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    "SHELL:--preload-file ${font}@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    --js-library ${CMAKE_SOURCE_DIR}/host/webloop/page.js
    "SHELL:--extern-pre-js ${CMAKE_SOURCE_DIR}/host/webloop/page_open.js"
    "SHELL:--extern-post-js ${CMAKE_SOURCE_DIR}/host/webloop/page_close.js")
  set_property(TARGET bombcube_page APPEND PROPERTY LINK_DEPENDS ${font} ${page_js})

  # The icon, drawn by the game's painter.
  add_executable(bombcube_icon ${CMAKE_SOURCE_DIR}/app/icon.cpp)
  target_link_libraries(bombcube_icon PRIVATE bombcube_window)
  set_target_properties(bombcube_icon PROPERTIES OUTPUT_NAME bombcube-icon SUFFIX .js)
  target_link_options(bombcube_icon PRIVATE ${common_link} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

  # The rest of the site: the page, the manifest, the icon and the service
  # worker, whose cache name carries a hash of the build.
  add_custom_command(OUTPUT ${site}/sw.js ${site}/index.html ${site}/manifest.webmanifest
    COMMAND ${BOMBCUBE_PYTHON} ${CMAKE_SOURCE_DIR}/web/site.py --source ${CMAKE_SOURCE_DIR}/web
            --game ${CMAKE_BINARY_DIR}/page --site ${site}
            --icon-tool ${BOMBCUBE_NODE} --no-experimental-fetch $<TARGET_FILE:bombcube_icon>
    DEPENDS ${CMAKE_SOURCE_DIR}/web/site.py ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/sw.js
            ${CMAKE_SOURCE_DIR}/web/page.css
            bombcube_page bombcube_icon
    COMMENT "Writing the site's page, manifest and service worker")
  add_custom_target(bombcube_site ALL DEPENDS ${site}/sw.js)

  # What a phone downloads on its first visit, with brotli and with gzip
  # (403.8 KB and 488.2 KB at this build), held to the targets.
  add_test(NAME web/download_size
           COMMAND ${BOMBCUBE_PYTHON} ${CMAKE_SOURCE_DIR}/web/check_size.py ${site} 450000 560000)

  # The browser test: taps, drags and a reload in headless Chromium.
  add_test(NAME web/browser COMMAND ${BOMBCUBE_NODE} --no-experimental-fetch
           ${CMAKE_SOURCE_DIR}/web/test/browser.test.mjs ${site})
  set_tests_properties(web/browser PROPERTIES TIMEOUT 900
    ENVIRONMENT "NODE_PATH=${CMAKE_SOURCE_DIR}/web/test/node_modules:/usr/share/nodejs")

  # The page at rest on a still screen: its pace, its wake-ups, its answer to input.
  add_test(NAME web/rest COMMAND ${BOMBCUBE_NODE} --no-experimental-fetch
           ${CMAKE_SOURCE_DIR}/web/test/rest.test.mjs ${site})
  set_tests_properties(web/rest PROPERTIES TIMEOUT 300
    ENVIRONMENT "NODE_PATH=${CMAKE_SOURCE_DIR}/web/test/node_modules:/usr/share/nodejs")

  # The page as a host serves it: compressed, cached by its names, under its
  # security policy; each file downloaded once; nothing global but the hook.
  add_test(NAME web/page COMMAND ${BOMBCUBE_NODE} --no-experimental-fetch
           ${CMAKE_SOURCE_DIR}/web/test/page.test.mjs ${site} 450000)
  set_tests_properties(web/page PROPERTIES TIMEOUT 120
    ENVIRONMENT "NODE_PATH=${CMAKE_SOURCE_DIR}/web/test/node_modules:/usr/share/nodejs")

  # The same play in each engine phones use, and in Chromium without WebGL;
  # the picture checked from screenshots.
  add_test(NAME web/engines COMMAND ${BOMBCUBE_NODE} --no-experimental-fetch
           ${CMAKE_SOURCE_DIR}/web/test/engines.test.mjs ${site})
  set_tests_properties(web/engines PROPERTIES TIMEOUT 600
    ENVIRONMENT "NODE_PATH=${CMAKE_SOURCE_DIR}/web/test/node_modules:/usr/share/nodejs")

  # The profile in IndexedDB: tabs, a lost database, quota, kills, bad records, notices.
  add_test(NAME web/profile COMMAND ${BOMBCUBE_NODE} --no-experimental-fetch
           ${CMAKE_SOURCE_DIR}/web/test/profile.test.mjs ${site})
  set_tests_properties(web/profile PROPERTIES TIMEOUT 1800
    ENVIRONMENT "NODE_PATH=${CMAKE_SOURCE_DIR}/web/test/node_modules:/usr/share/nodejs")
  # The same in Firefox ESR, the tests that need no DevTools protocol.
  add_test(NAME web/profile_firefox COMMAND ${BOMBCUBE_NODE} --no-experimental-fetch
           ${CMAKE_SOURCE_DIR}/web/test/profile.test.mjs ${site})
  set_tests_properties(web/profile_firefox PROPERTIES TIMEOUT 1200 SKIP_RETURN_CODE 77
    ENVIRONMENT "NODE_PATH=${CMAKE_SOURCE_DIR}/web/test/node_modules:/usr/share/nodejs;BOMBCUBE_PROFILE_ENGINES=firefox")
  # And in WebKitGTK (MiniBrowser over its WebDriver), each tab a window of one session.
  add_test(NAME web/profile_webkit COMMAND ${BOMBCUBE_NODE} --no-experimental-fetch
           ${CMAKE_SOURCE_DIR}/web/test/profile.test.mjs ${site})
  set_tests_properties(web/profile_webkit PROPERTIES TIMEOUT 1200 SKIP_RETURN_CODE 77
    ENVIRONMENT "NODE_PATH=${CMAKE_SOURCE_DIR}/web/test/node_modules:/usr/share/nodejs;BOMBCUBE_PROFILE_ENGINES=webkit")
endfunction()
