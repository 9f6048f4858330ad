# Targets found from the folder layout, so adding a file or a folder needs no CMake edit.

set(GM_PLATFORM_LIBS "")
set(GM_GAME_LIBS "")

function(gm_sources out dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# A library of the game compiled once as objects: the static library the binaries link in layer
# order, and, where GM_TESTS_SHARED is on, the same objects in the one shared library the test
# programs link (each test program would otherwise carry a copy of the whole game).
function(gm_library target srcs include deps)
  add_library(${target}_objects OBJECT ${srcs})
  target_include_directories(${target}_objects PUBLIC ${include})
  target_link_libraries(${target}_objects PUBLIC ${deps})
  if(GM_TESTS_SHARED)
    set_target_properties(${target}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  add_library(${target} STATIC $<TARGET_OBJECTS:${target}_objects>)
  target_include_directories(${target} PUBLIC ${include})
  target_link_libraries(${target} PUBLIC ${deps})
  if(GM_DEV_BUILD)
    target_compile_definitions(${target}_objects PUBLIC GM_DEV_BUILD=1)
    target_compile_definitions(${target} PUBLIC GM_DEV_BUILD=1)
  endif()
  set_property(GLOBAL APPEND PROPERTY GM_OBJECT_LIBS ${target}_objects)
endfunction()

# platform/<folder> -> platform_<folder>. The encodings (UTF-8, Base64) are built on the standard
# library alone and the engine only on them; every other folder may use both and each other.
function(gm_add_platform_libraries)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*)
  set(libs "")
  foreach(dir ${dirs})
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    get_filename_component(name ${dir} NAME)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    set(target platform_${name})
    if(srcs)
      gm_library(${target} "${srcs}" ${CMAKE_SOURCE_DIR}/platform "${GM_DEPS_${name}}")
      set_property(GLOBAL APPEND PROPERTY GM_THIRD_PARTY ${GM_DEPS_${name}})
      if(name STREQUAL "engine")
        # The last place the engine looks for the shipped content: the tree it was built from.
        set_source_files_properties(${dir}/system/Resources.cpp PROPERTIES
          COMPILE_DEFINITIONS GM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
      endif()
      if(NOT name STREQUAL "engine" AND NOT name STREQUAL "encoding" AND TARGET platform_engine)
        target_link_libraries(${target} PUBLIC platform_engine)
      endif()
    else()
      add_library(${target} INTERFACE)
      target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/platform)
      target_link_libraries(${target} INTERFACE ${GM_DEPS_${name}})
    endif()
    list(APPEND libs ${target})
  endforeach()
  # Platform layers may use each other (net under nakama, engine under all, encodings under the
  # engine). The script host is linked by the game alone: the server builds the same host on
  # another Lua, and one program holding both Lua libraries would bind every Lua call to one of
  # them.
  foreach(t ${libs})
    get_target_property(type ${t} TYPE)
    if(t STREQUAL "platform_engine")
      target_link_libraries(${t} PUBLIC platform_encoding)
    elseif(type STREQUAL "STATIC_LIBRARY" AND NOT t STREQUAL "platform_encoding")
      foreach(o ${libs})
        if(NOT o STREQUAL t AND NOT o STREQUAL "platform_script")
          target_link_libraries(${t} PUBLIC ${o})
        endif()
      endforeach()
    endif()
  endforeach()
  add_library(gm_platform INTERFACE)
  target_link_libraries(gm_platform INTERFACE ${libs})
  set(GM_PLATFORM_LIBS ${libs} PARENT_SCOPE)
endfunction()

# Every entry of src/LAYERS -> src_<path with _>, its subfolders included, linked in the order
# src/LAYERS declares: an entry's library links the libraries of the layers below it, so a call
# that climbs fails the link. Entries of one layer (one line of LAYERS) may call each other;
# CMake repeats such static libraries on the link line. The development tools (src/tools, the
# top layer) are left out of gm_game: only the binaries, the tests and the benches link gm_tools.
#
# A library's include path is not src/ but a folder of the build, layer-include/<library>/, holding
# links to its own entry and the entries below it only: an include that climbs is not found.
function(gm_add_game_libraries)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/LAYERS)
  file(STRINGS ${CMAKE_SOURCE_DIR}/src/LAYERS layer_lines REGEX "^[^#]")
  set(layer_index 0)
  set(entries "")
  foreach(line ${layer_lines})
    string(REGEX REPLACE "[ \t]+" ";" names "${line}")
    foreach(n ${names})
      if(NOT n STREQUAL "")
        list(APPEND entries ${n})
        set(layer_of_${n} ${layer_index})
        set(srcs_of_${n} "")
      endif()
    endforeach()
    math(EXPR layer_index "${layer_index} + 1")
  endforeach()

  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
  foreach(f ${all})
    get_filename_component(d ${f} DIRECTORY)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${d})
    # The longest LAYERS entry the file lies in names its library.
    set(best "")
    foreach(e ${entries})
      string(LENGTH "${e}" elen)
      string(LENGTH "${best}" blen)
      if((rel STREQUAL e OR rel MATCHES "^${e}/") AND elen GREATER blen)
        set(best ${e})
      endif()
    endforeach()
    if(NOT best)
      message(FATAL_ERROR "src/${rel} is in no layer of src/LAYERS")
    endif()
    list(APPEND srcs_of_${best} ${f})
  endforeach()
  foreach(e ${entries})
    foreach(o ${entries})
      if(o MATCHES "^${e}/")
        message(FATAL_ERROR "src/LAYERS: ${o} lies inside ${e}; an entry may not hold another")
      endif()
    endforeach()
  endforeach()
  # The links of the last configure go first (a folder may have moved to another layer).
  set(include_root ${CMAKE_BINARY_DIR}/layer-include)
  file(GLOB_RECURSE old_links LIST_DIRECTORIES true ${include_root}/*)
  foreach(l ${old_links})
    if(IS_SYMLINK ${l})
      file(REMOVE ${l})
    endif()
  endforeach()
  set(libs "")
  set(tool_libs "")
  foreach(e ${entries})
    if(NOT srcs_of_${e})
      continue()
    endif()
    string(REPLACE "/" "_" name ${e})
    set(target src_${name})
    set(include ${include_root}/${target})
    foreach(o ${entries})
      if(NOT layer_of_${o} GREATER layer_of_${e})
        get_filename_component(parent ${include}/${o} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${o} ${include}/${o} SYMBOLIC)
      endif()
    endforeach()
    gm_library(${target} "${srcs_of_${e}}" ${include}
      "gm_platform;nlohmann_json::nlohmann_json;pugixml::pugixml")
    set(layer_of_target_${target} ${layer_of_${e}})
    list(APPEND libs ${target})
    if(e STREQUAL "tools" OR e MATCHES "^tools/")
      list(APPEND tool_libs ${target})
    endif()
  endforeach()
  foreach(t ${libs})
    foreach(o ${libs})
      if(NOT o STREQUAL t AND NOT layer_of_target_${o} GREATER layer_of_target_${t})
        target_link_libraries(${t} PUBLIC ${o})
      endif()
    endforeach()
  endforeach()
  set(game_libs ${libs})
  if(tool_libs)
    list(REMOVE_ITEM game_libs ${tool_libs})
  endif()
  add_library(gm_game INTERFACE)
  target_include_directories(gm_game INTERFACE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(gm_game INTERFACE ${game_libs} gm_platform nlohmann_json::nlohmann_json pugixml::pugixml)
  if(GM_DEV_BUILD)
    target_compile_definitions(gm_game INTERFACE GM_DEV_BUILD=1)
  endif()
  add_library(gm_tools INTERFACE)
  target_link_libraries(gm_tools INTERFACE gm_game ${tool_libs})
  set(GM_GAME_LIBS ${game_libs} PARENT_SCOPE)

  # The test programs' copy: every object of platform/ and src/ in one shared library, with the
  # outside libraries they use.
  add_library(gm_game_for_tests INTERFACE)
  if(GM_TESTS_SHARED)
    get_property(objects GLOBAL PROPERTY GM_OBJECT_LIBS)
    get_property(third_party GLOBAL PROPERTY GM_THIRD_PARTY)
    list(REMOVE_DUPLICATES third_party)
    set(all_objects "")
    foreach(o ${objects})
      list(APPEND all_objects $<TARGET_OBJECTS:${o}>)
    endforeach()
    add_library(gm_game_shared SHARED ${all_objects})
    target_include_directories(gm_game_shared PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/platform)
    target_link_libraries(gm_game_shared PUBLIC ${third_party} nlohmann_json::nlohmann_json
      pugixml::pugixml)
    if(GM_DEV_BUILD)
      target_compile_definitions(gm_game_shared PUBLIC GM_DEV_BUILD=1)
    endif()
    target_link_libraries(gm_game_for_tests INTERFACE gm_game_shared)
  else()
    target_link_libraries(gm_game_for_tests INTERFACE gm_tools)
  endif()
endfunction()

# server/*.cpp -> gm_server, the local game server's host (used by gildmere-server and its tests).
function(gm_add_server_library)
  gm_sources(srcs ${CMAKE_SOURCE_DIR}/server)
  if(NOT srcs)
    return()
  endif()
  # The script host once more, on Lua 5.1, for the modules.
  file(GLOB script_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/script/*.cpp)
  add_library(gm_script_lua51 STATIC ${script_srcs})
  target_include_directories(gm_script_lua51 PUBLIC ${CMAKE_SOURCE_DIR}/platform)
  target_link_libraries(gm_script_lua51 PUBLIC platform_engine PkgConfig::LUA51)
  # Base64 and UTF-8 come with the engine (platform/encoding), the same as the game's client; the
  # client's HTTP transfer makes the modules' outgoing requests (compiled in: the client's
  # libraries bring the game's front end with them).
  add_library(gm_server STATIC ${srcs}
    ${CMAKE_SOURCE_DIR}/platform/net/CurlTransfer.cpp ${CMAKE_SOURCE_DIR}/platform/net/HeaderRules.cpp)
  target_include_directories(gm_server PUBLIC ${CMAKE_SOURCE_DIR}/server ${CMAKE_SOURCE_DIR}/platform)
  # No Lua 5.4 here: the server's programs link the engine, the 5.1 host and what the server
  # itself needs (the server's tests add the game's client).
  target_link_libraries(gm_server PUBLIC platform_engine gm_script_lua51 ${GM_DEPS_server} OpenSSL::Crypto)
endfunction()

# apps/<name>/*.cpp -> build/bin/<name>
function(gm_add_apps)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/apps/*)
  foreach(dir ${dirs})
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    get_filename_component(name ${dir} NAME)
    gm_sources(srcs ${dir})
    if(srcs)
      add_executable(${name} ${srcs})
      if(TARGET art)
        add_dependencies(${name} art)
      endif()
      # The server and the store stand-in need none of the game's code.
      if((name STREQUAL "gildmere-server" OR name STREQUAL "gildmere-store") AND TARGET gm_server)
        target_link_libraries(${name} PRIVATE gm_server)
      else()
        target_link_libraries(${name} PRIVATE gm_tools)
      endif()
      target_compile_definitions(${name} PRIVATE GM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    endif()
  endforeach()
endfunction()

# tests/<path>/*.cpp -> one GoogleTest program per folder, run from the source root.
function(gm_add_tests)
  include(GoogleTest)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  set(dirs "")
  foreach(f ${all})
    get_filename_component(d ${f} DIRECTORY)
    if(NOT d MATCHES "/tests/fixtures" AND NOT d MATCHES "/tests/support")
      list(APPEND dirs ${d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  if(support)
    add_library(gm_test_support STATIC ${support})
    target_link_libraries(gm_test_support PUBLIC gm_game_for_tests GTest::gtest GTest::gmock)
    target_include_directories(gm_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(gm_test_support PUBLIC GM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_compile_definitions(gm_test_support PRIVATE GM_BINARY_DIR="${CMAKE_BINARY_DIR}")
  endif()
  foreach(d ${dirs})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${d})
    string(REPLACE "/" "_" name ${rel})
    gm_sources(srcs ${d})
    set(target test_${name})
    add_executable(${target} ${srcs})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    if(rel MATCHES "^server" AND TARGET gm_server)
      # The server's tests drive the server binary and its library, never the game.
      target_link_libraries(${target} PRIVATE gm_server platform_nakama GTest::gtest GTest::gmock GTest::gtest_main PkgConfig::HTTPLIB)
      add_dependencies(${target} gildmere-server gildmere-store)
      target_compile_definitions(${target} PRIVATE GM_SERVER_BINARY="$<TARGET_FILE:gildmere-server>"
        GM_STORE_BINARY="$<TARGET_FILE:gildmere-store>")
    else()
      target_link_libraries(${target} PRIVATE gm_game_for_tests GTest::gtest GTest::gmock GTest::gtest_main PkgConfig::HTTPLIB)
      if(TARGET gm_test_support)
        target_link_libraries(${target} PRIVATE gm_test_support)
      endif()
      # The online layer is also tested against the local game server, and so is the game.
      if(rel MATCHES "^(online|store|social|apps/gildmere)" AND TARGET gildmere-server)
        add_dependencies(${target} gildmere-server gildmere-store)
        # The start-up is also run in the game itself against the server.
        if(TARGET gildmere)
          add_dependencies(${target} gildmere)
        endif()
        target_compile_definitions(${target} PRIVATE GM_SERVER_BINARY="$<TARGET_FILE:gildmere-server>"
          GM_STORE_BINARY="$<TARGET_FILE:gildmere-store>")
      endif()
    endif()
    target_compile_definitions(${target} PRIVATE GM_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      GM_BINARY_DIR="${CMAKE_BINARY_DIR}")
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(TARGET art)
      add_dependencies(${target} art)
    endif()
    # No game server address: games started by tests play offline unless a test names a server.
    # The first-hour walks run the game some fifty times each: their own entries below. The
    # programs that start the game binary are labelled: the test command runs them again
    # against the Release build.
    # One variable a property: a list (a;b) would come apart on its way through the discovery.
    set(labels "")
    if(rel MATCHES "^apps/gildmere")
      # Each starts the game binary, and a sanitizer build of it runs many times slower.
      set(labels LABELS game-binary TIMEOUT 1800)
    endif()
    gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 120
      TEST_FILTER "-FirstHour.*"
      PROPERTIES ENVIRONMENT "GM_TEST=1" ENVIRONMENT_MODIFICATION "GILDMERE_NAKAMA_HOST=set:" ${labels})
  endforeach()
  if(TARGET test_apps_gildmere)
    foreach(walk ANewPlayerPlaysFromTheStartMenuToTheRewardOfStageOne
                 StoppedAtRandomPointsAndRestartedItEndsWhereAnUninterruptedWalkEnds)
      add_test(NAME FirstHour.${walk} COMMAND test_apps_gildmere --gtest_filter=FirstHour.${walk}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
      # The walks run on the default settings (but for a port of their own, with nobody on it).
      set_tests_properties(FirstHour.${walk} PROPERTIES ENVIRONMENT "GM_TEST=1"
        TIMEOUT 2400 LABELS "slow;game-binary")
    endforeach()
  endif()
  # The board, rules and level programs once more, whole, from a folder with no resources/ in
  # it: a test that finds the shipped content through the current folder fails here.
  set(elsewhere ${CMAKE_BINARY_DIR}/from-another-folder)
  file(MAKE_DIRECTORY ${elsewhere})
  # The hundred-seed build of every shipped level (EveryLevel/*, ~40 min in one process) runs
  # under its own entries above; here the other tests are enough to catch a path.
  # The board, the rules, the level flow and the board simulator, with their subfolders.
  set(from_elsewhere "")
  foreach(d ${dirs})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${d})
    if(rel MATCHES "^(board|rules|level|tools/boardsim)(/|$)")
      string(REPLACE "/" "_" name ${rel})
      list(APPEND from_elsewhere ${name})
    endif()
  endforeach()
  foreach(name ${from_elsewhere})
    if(TARGET test_${name})
      add_test(NAME test_${name}_from_another_folder COMMAND test_${name} --gtest_filter=-EveryLevel/*
        WORKING_DIRECTORY ${elsewhere})
      set_tests_properties(test_${name}_from_another_folder PROPERTIES ENVIRONMENT "GM_TEST=1"
        TIMEOUT 900)
    endif()
  endforeach()
  # Every shipped level is played by the level check's seeded players, twenty levels to an
  # entry: each must load, be won at least once and log no error.
  if(TARGET levelcheck)
    file(GLOB shipped CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/Levels/Level_*.txt)
    list(LENGTH shipped count)
    foreach(first RANGE 1 ${count} 20)
      math(EXPR last "${first} + 19")
      if(last GREATER count)
        set(last ${count})
      endif()
      add_test(NAME levelcheck_levels_${first}_to_${last}
        COMMAND levelcheck --first ${first} --last ${last} --plays 8 --require-win --quiet
        WORKING_DIRECTORY ${elsewhere})
      set_tests_properties(levelcheck_levels_${first}_to_${last} PROPERTIES TIMEOUT 1800)
    endforeach()
  endif()
  # The official JavaScript client against gildmere-server (installs its npm packages first).
  if(TARGET gildmere-server AND EXISTS ${CMAKE_SOURCE_DIR}/tests/server/nakama-js/run.sh)
    add_test(NAME server_nakama_js
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/server/nakama-js/run.sh $<TARGET_FILE:gildmere-server>
        ${CMAKE_BINARY_DIR}/nakama-js-test $<TARGET_FILE:gildmere-store>)
    set_tests_properties(server_nakama_js PROPERTIES TIMEOUT 300)
  endif()
  # A purchase made on another device reaches the running game, and a stopped one at its next start.
  if(TARGET gildmere AND TARGET gildmere-store)
    add_test(NAME PurchaseDelivery.ARunningGameAndTheNextStartTakeAPurchaseMadeOnAnotherDevice
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/apps/gildmere/online/purchase-delivery.sh $<TARGET_FILE:gildmere>
        $<TARGET_FILE:gildmere-server> $<TARGET_FILE:gildmere-store> ${CMAKE_BINARY_DIR}/purchase-delivery-test)
    set_tests_properties(PurchaseDelivery.ARunningGameAndTheNextStartTakeAPurchaseMadeOnAnotherDevice
      PROPERTIES TIMEOUT 900 LABELS game-binary)
    # The castle's coin button, the shop and a purchase through the store stand-in and the server.
    add_test(NAME ShopPurchase.ACoinPackBoughtInTheShopIsCreditedAndACancelledOneIsNot
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/apps/gildmere/online/shop-purchase.sh $<TARGET_FILE:gildmere>
        $<TARGET_FILE:gildmere-server> $<TARGET_FILE:gildmere-store> ${CMAKE_BINARY_DIR}/shop-purchase-test)
    set_tests_properties(ShopPurchase.ACoinPackBoughtInTheShopIsCreditedAndACancelledOneIsNot
      PROPERTIES TIMEOUT 900 LABELS game-binary)
  endif()
endfunction()

# bench/*.cpp -> build/bin/<stem> (Google Benchmark)
function(gm_add_benchmarks)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  foreach(f ${srcs})
    get_filename_component(name ${f} NAME_WE)
    add_executable(${name} ${f})
    # server_* benchmarks measure gildmere-server alone: they need none of the game's code.
    if(name MATCHES "^server_")
      target_link_libraries(${name} PRIVATE gm_server benchmark::benchmark)
    else()
      target_link_libraries(${name} PRIVATE gm_tools benchmark::benchmark)
    endif()
    target_compile_definitions(${name} PRIVATE GM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()

# fuzz/*.cpp (each defines LLVMFuzzerTestOneInput) -> fuzz_<stem>. With clang they run under
# libFuzzer; otherwise a small driver replays the seeds and bounded mutations of them.
function(gm_add_fuzz_targets mode)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  foreach(f ${srcs})
    get_filename_component(stem ${f} NAME_WE)
    set(target fuzz_${stem})
    set(corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${stem})
    # A server_* target fuzzes the game server and links its library, never the game.
    set(fuzzed gm_game)
    set(fuzzed_for_tests gm_game_for_tests)
    if(stem MATCHES "^server_")
      set(fuzzed gm_server)
      set(fuzzed_for_tests gm_server)
    endif()
    if(mode STREQUAL "LIBFUZZER")
      add_executable(${target} ${f})
      target_link_options(${target} PRIVATE -fsanitize=fuzzer)
      target_link_libraries(${target} PRIVATE ${fuzzed})
      target_compile_definitions(${target} PRIVATE GM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
      # New inputs go to the build folder's corpus, never into the seeds in the source tree.
      set(found ${CMAKE_BINARY_DIR}/fuzz-corpus/${stem})
      file(MAKE_DIRECTORY ${found})
      add_test(NAME ${target} COMMAND ${target} -max_total_time=${GM_FUZZ_SECONDS} -rss_limit_mb=2048
        -timeout=10 -print_final_stats=1 ${found} ${corpus})
    else()
      add_executable(${target} ${f} ${CMAKE_SOURCE_DIR}/fuzz/driver/StandaloneFuzzDriver.cpp)
      target_link_libraries(${target} PRIVATE ${fuzzed_for_tests})
      target_compile_definitions(${target} PRIVATE GM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
      add_test(NAME ${target} COMMAND ${target} --runs 20000 --seconds 20 ${corpus})
    endif()
    set_tests_properties(${target} PROPERTIES TIMEOUT 120)
  endforeach()
endfunction()
