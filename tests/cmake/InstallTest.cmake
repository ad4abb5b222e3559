# `cmake --install` gives a game that runs from anywhere: installed into a fresh prefix, it is
# started from an unrelated working directory and must play on the stage layouts it finds
# under its own prefix. Everything it writes goes to a new directory under $TMPDIR, removed
# afterwards.
#   cmake -DBUILD_DIR=<build tree> -P InstallTest.cmake
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(tmp_root "$ENV{TMPDIR}")
else()
  set(tmp_root "/tmp")
endif()
execute_process(COMMAND mktemp -d "${tmp_root}/mine-install-XXXXXX"
                OUTPUT_VARIABLE work OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT IS_DIRECTORY "${work}")
  message(FATAL_ERROR "cannot make a temporary directory under ${tmp_root}")
endif()

function(check condition_text)
  if(NOT (${ARGN}))
    file(REMOVE_RECURSE "${work}")
    message(FATAL_ERROR "${condition_text}")
  endif()
endfunction()

# Installing writes its list of files into the build tree; a test leaves that as it was.
set(manifest "${BUILD_DIR}/install_manifest.txt")
set(had_manifest FALSE)
if(EXISTS "${manifest}")
  set(had_manifest TRUE)
  file(READ "${manifest}" old_manifest)
endif()
set(prefix "${work}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(had_manifest)
  file(WRITE "${manifest}" "${old_manifest}")
else()
  file(REMOVE "${manifest}")
endif()
check("cmake --install failed: ${err}" rc EQUAL 0)

set(assets "${prefix}/share/mine/assets")
foreach(file bin/mine share/mine/assets/stages/stage_00.json share/mine/assets/gameconfig.json
             share/mine/assets/sdk/local_sdk.json share/applications/mine.desktop
             share/icons/hicolor/256x256/apps/mine.png)
  check("the install has no ${file}" EXISTS "${prefix}/${file}")
endforeach()
check("the installed assets are a link, not files of their own"
      NOT IS_SYMLINK "${assets}" AND NOT IS_SYMLINK "${assets}/stages")
file(READ "${prefix}/share/applications/mine.desktop" entry)
check("the launcher entry does not start the installed program by name and icon"
      entry MATCHES "\nExec=mine\n" AND entry MATCHES "\nIcon=mine\n")
file(READ "${prefix}/share/icons/hicolor/256x256/apps/mine.png" head LIMIT 24 HEX)
check("the icon is not a 256×256 PNG: ${head}"
      head MATCHES "^89504e470d0a1a0a0000000d4948445200000100")

# The player's directories point into the scratch directory: nothing is written elsewhere.
file(MAKE_DIRECTORY "${work}/elsewhere" "${work}/home")
set(env env -u MINE_ASSETS_DIR -u MINE_SAVE_DIR "HOME=${work}/home"
        "XDG_DATA_HOME=${work}/home/data" "XDG_CACHE_HOME=${work}/home/cache"
        "XDG_CONFIG_HOME=${work}/home/config")
execute_process(COMMAND ${env} "${prefix}/bin/mine" --headless --frames 30
                        --dump "${work}/dump.json"
                WORKING_DIRECTORY "${work}/elsewhere"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
check("the installed game did not run from another directory (${rc}): ${out}" rc EQUAL 0)
check("the installed game kept no save in the player's data directory"
      EXISTS "${work}/home/data/mine/prefs.sqlite3")
file(READ "${work}/dump.json" dump)
string(JSON total ERROR_VARIABLE json_error GET "${dump}" stage TotalMineSetCount)
file(READ "${assets}/stages/stage_00.json" layout)
string(JSON veins LENGTH "${layout}" veins)
check("the installed game played no stage layout (${json_error}): ${out}"
      total MATCHES "^[0-9]+$" AND total EQUAL veins)

# Its layouts are the installed ones: with one of them gone it refuses to start, naming it.
file(REMOVE "${assets}/stages/stage_07.json")
execute_process(COMMAND ${env} "${prefix}/bin/mine" --headless --frames 30
                WORKING_DIRECTORY "${work}/elsewhere"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
check("the installed game did not read its installed layouts (${rc}): ${out}"
      rc EQUAL 1 AND out MATCHES "cannot open ${assets}/stages/stage_07.json")

# A copy of the program alone, with no packaged files near it, says where it looked.
file(MAKE_DIRECTORY "${work}/lone")
file(COPY "${prefix}/bin/mine" DESTINATION "${work}/lone")
execute_process(COMMAND ${env} "${work}/lone/mine" --headless --frames 30
                WORKING_DIRECTORY "${work}/elsewhere"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
check("a program without its files did not say so (${rc}): ${out}"
      rc EQUAL 1 AND out MATCHES "packaged files are not found \\(looked in ${work}/lone/assets, ${work}/share/mine/assets\\)")

file(REMOVE_RECURSE "${work}")
