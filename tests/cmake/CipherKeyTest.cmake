# Configuring finds, makes or refuses the preference cipher key:
#   cmake -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch dir> -P CipherKeyTest.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(configure_key key_file out_rc out_err)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DKEY_FILE=${key_file}"
                          -P "${SOURCE_DIR}/cmake/CipherKey.cmake"
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_err} "${err}" PARENT_SCOPE)
endfunction()

# A fresh checkout: no key file. A new random 32-character key is written, readable by the
# owner only, and a second configuration keeps it.
set(fresh "${WORK_DIR}/fresh/cipher.key")
configure_key("${fresh}" rc err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${fresh}")
  message(FATAL_ERROR "a missing key was not made: ${err}")
endif()
file(READ "${fresh}" made)
if(NOT made MATCHES "^[0-9a-f]+$")
  message(FATAL_ERROR "the made key is not hex text: '${made}'")
endif()
string(LENGTH "${made}" length)
if(NOT length EQUAL 32)
  message(FATAL_ERROR "the made key has ${length} characters")
endif()
execute_process(COMMAND stat -c %a "${fresh}" OUTPUT_VARIABLE mode OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT mode STREQUAL "600")
  message(FATAL_ERROR "the made key has mode ${mode}")
endif()
configure_key("${fresh}" rc err)
file(READ "${fresh}" again)
if(NOT rc EQUAL 0 OR NOT again STREQUAL made)
  message(FATAL_ERROR "a good key was not kept as it was: ${err}")
endif()

# An empty file counts as missing (as for tools/setup.sh).
set(empty "${WORK_DIR}/empty.key")
file(WRITE "${empty}" "")
configure_key("${empty}" rc err)
file(SIZE "${empty}" size)
if(NOT rc EQUAL 0 OR NOT size EQUAL 32)
  message(FATAL_ERROR "an empty key file was not filled: ${err}")
endif()

# Keys no game can use stop the configuration, leave the file alone and say how to mend it.
foreach(bad "short" "  \n" "0123456789abcdef0123456789abcdef0" "0123456789abcdef0123456789abcde\""
            "0123456789abcdef0123456789abcde\\")
  set(file "${WORK_DIR}/bad.key")
  file(WRITE "${file}" "${bad}")
  configure_key("${file}" rc err)
  file(READ "${file}" kept)
  if(rc EQUAL 0)
    message(FATAL_ERROR "the unusable key '${bad}' was accepted")
  endif()
  if(NOT kept STREQUAL bad)
    message(FATAL_ERROR "the unusable key '${bad}' was overwritten")
  endif()
  if(NOT err MATCHES "must be 32 printable characters" OR NOT err MATCHES "openssl rand -hex 16")
    message(FATAL_ERROR "no clear line for '${bad}': ${err}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
