# The WebAssembly build (emscripten, WebGL 2). Its libraries come from the prefix that
# tools/setup_web.sh builds (MINE_WEB_DEPS); Recast/Detour from third_party/; OpenAL from
# emscripten itself. Sets MINE_ENGINE_DEPS for the engine library and MINE_WEB_LINK_OPTIONS
# for the programs.

set(MINE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH
    "Prefix of the libraries built for the web (tools/setup_web.sh)")
if(NOT EXISTS "${MINE_WEB_DEPS}/.complete")
  message(FATAL_ERROR "No web libraries in ${MINE_WEB_DEPS}: run tools/setup_web.sh")
endif()

# Coroutines' symmetric transfer needs tail calls, or a long chain of routines overflows the
# stack; JSON errors are exceptions, and the desktop build handles them, so the web one does
# too (the default of emscripten aborts on a throw). Only the tail calls the language
# requires are made: LLVM 14 also turns ordinary calls in tail position into wasm tail calls
# even when an argument lives in the caller's stack frame (a struct passed by value, as
# Transform::SetPosition passes a Vec3 on), which the tail call frees before the callee
# reads it.
add_compile_options(-mtail-call -fno-optimize-sibling-calls -fwasm-exceptions)
# The toolchain's library has the coroutines only as <experimental/coroutine>, which its
# compiler uses with a notice on every routine (see engine/platform/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call -fwasm-exceptions)

add_library(web_deps INTERFACE)
target_include_directories(web_deps SYSTEM INTERFACE "${MINE_WEB_DEPS}/include"
                           "${MINE_WEB_DEPS}/include/freetype2"
                           "${MINE_WEB_DEPS}/include/bullet")
foreach(lib freetype BulletCollision LinearMath sqlite3 pugixml crypto)
  target_link_libraries(web_deps INTERFACE "${MINE_WEB_DEPS}/lib/lib${lib}.a")
endforeach()
target_link_libraries(web_deps INTERFACE "${MINE_WEB_DEPS}/lib/libSDL2.a" -lopenal -lidbfs.js)
target_compile_definitions(web_deps INTERFACE MINE_WEB=1)

# Recast/Detour, vendored; its headers under <recastnavigation/…> as the Debian package has them.
set(RECAST_DIR "${CMAKE_SOURCE_DIR}/third_party/recastnavigation")
file(GLOB RECAST_SOURCES "${RECAST_DIR}/Recast/Source/*.cpp" "${RECAST_DIR}/Detour/Source/*.cpp")
file(GLOB RECAST_HEADERS "${RECAST_DIR}/Recast/Include/*.h" "${RECAST_DIR}/Detour/Include/*.h")
file(COPY ${RECAST_HEADERS} DESTINATION "${CMAKE_BINARY_DIR}/recast-include/recastnavigation")
add_library(recast STATIC ${RECAST_SOURCES})
target_include_directories(recast PRIVATE "${RECAST_DIR}/Recast/Include" "${RECAST_DIR}/Detour/Include")
target_include_directories(recast SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/recast-include")
target_compile_options(recast PRIVATE -w)

set(MINE_ENGINE_DEPS web_deps recast)

# The packaged files, preloaded into the page's file system under /assets (where
# engine/platform/web/AssetsSearch.cpp looks), and the font the page ships (cut to the
# characters the game shows, see tools/web_font.py).
set(MINE_WEB_FONT "${CMAKE_BINARY_DIR}/font/game-font.ttf")
add_custom_command(
  OUTPUT "${MINE_WEB_FONT}"
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/web_font.py" --root "${CMAKE_SOURCE_DIR}"
          --out "${MINE_WEB_FONT}"
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/web_font.py" ${GAME_TEXT_FILES}
  COMMENT "Cutting the game's font to the characters it shows")
add_custom_target(web_font DEPENDS "${MINE_WEB_FONT}")

set(MINE_WEB_LINK_OPTIONS
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFETCH=1 -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--preload-file=${MINE_WEB_FONT}@/fonts/game-font.ttf")

# Test programs run under node: no page, files in memory.
set(MINE_WEB_TEST_LINK_OPTIONS -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sNODERAWFS=0)
