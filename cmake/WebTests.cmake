# The engine and economy tests as WebAssembly programs run under node, one CTest test per
# program. Left out: what needs a GL context, a window, an OpenAL device, sockets or child
# processes (the page test in a browser covers drawing, input, sound, requests and saves
# there): the renderer and canvas drawing, the window's input, the OpenAL device, web
# requests, the store's kill tests (they fork) and the check with the openssl program.

add_library(web_gtest INTERFACE)
target_include_directories(web_gtest SYSTEM INTERFACE "${MINE_WEB_DEPS}/include")
target_link_libraries(web_gtest INTERFACE "${MINE_WEB_DEPS}/lib/libgmock.a"
                      "${MINE_WEB_DEPS}/lib/libgtest.a")

file(GLOB_RECURSE WEB_ENGINE_TEST_SOURCES CONFIGURE_DEPENDS tests/engine/*.cpp)
list(FILTER WEB_ENGINE_TEST_SOURCES EXCLUDE REGEX
     "tests/engine/(render|ui/Canvas|platform/(App|Assets|SdlInputSource)Test|audio/OpenAL|net/WebRequest|store/PlayerPrefsTest)")
add_executable(engine_tests ${WEB_ENGINE_TEST_SOURCES} tests/support/TestMain.cpp)
target_link_libraries(engine_tests PRIVATE engine web_gtest)
target_include_directories(engine_tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_link_options(engine_tests PRIVATE ${MINE_WEB_TEST_LINK_OPTIONS})

file(GLOB WEB_ECONOMY_TEST_SOURCES CONFIGURE_DEPENDS tests/game/economy/*.cpp)
add_executable(economy_tests ${WEB_ECONOMY_TEST_SOURCES} tests/support/TestMain.cpp)
target_link_libraries(economy_tests PRIVATE game web_gtest)
target_include_directories(economy_tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests "${CMAKE_BINARY_DIR}/generated")
target_link_options(economy_tests PRIVATE ${MINE_WEB_TEST_LINK_OPTIONS}
                    "--embed-file=${CMAKE_SOURCE_DIR}/assets@/assets")

# node 20's fetch stands in the way of the emitted loader reading its .wasm from disk.
# The browser build has no threads: the store keeps SQLite's own checkpoints there.
add_test(NAME web_engine_tests COMMAND node --no-experimental-fetch $<TARGET_FILE:engine_tests>
         --gtest_filter=-WalCheckpointerThread.*)
add_test(NAME web_economy_tests COMMAND node --no-experimental-fetch $<TARGET_FILE:economy_tests>
         --gtest_filter=-DataPrefabsTest.TheOpensslCommandLineDeciphersWhatTheGameStored)
