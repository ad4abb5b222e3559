# The preference cipher's key: a build setting of 32 characters kept out of the tree in an
# untracked file. A checkout without one gets a new random key (as tools/setup.sh makes);
# a file that holds anything but a usable key stops the configuration with one line that
# says how to mend it. A game built with no usable key would store "" for every enciphered
# value, so there is no way past this.
#
# Also runs as a script: cmake -DKEY_FILE=<file> -P cmake/CipherKey.cmake

function(mine_cipher_key key_file out_var)
  if(NOT EXISTS "${key_file}" OR IS_DIRECTORY "${key_file}")
    set(size 0)
  else()
    file(SIZE "${key_file}" size)
  endif()
  if(size EQUAL 0 AND NOT IS_DIRECTORY "${key_file}")
    find_program(MINE_OPENSSL openssl)
    if(NOT MINE_OPENSSL)
      # A leading space keeps CMake from wrapping the line.
      message(FATAL_ERROR " No preference cipher key at ${key_file} and no openssl to make one: "
                          "run tools/setup.sh, or write 32 characters to that file")
    endif()
    execute_process(COMMAND "${MINE_OPENSSL}" rand -hex 16
                    OUTPUT_VARIABLE made OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    string(LENGTH "${made}" made_length)
    if(failed OR NOT made_length EQUAL 32)
      message(FATAL_ERROR " No preference cipher key at ${key_file} and openssl could not make "
                          "one: run tools/setup.sh, or write 32 characters to that file")
    endif()
    get_filename_component(key_dir "${key_file}" DIRECTORY)
    file(MAKE_DIRECTORY "${key_dir}")
    file(WRITE "${key_file}" "${made}")
    file(CHMOD "${key_file}" PERMISSIONS OWNER_READ OWNER_WRITE)
    message(STATUS "Made a new preference cipher key in ${key_file}")
  endif()

  if(IS_DIRECTORY "${key_file}")
    set(key "")
  else()
    file(READ "${key_file}" key)
    string(STRIP "${key}" key)
  endif()
  string(LENGTH "${key}" key_length)
  # The key is compiled into a string literal: printable ASCII, no quote or backslash.
  set(printable TRUE)
  if(NOT key MATCHES "^[ -~]*$" OR key MATCHES "[\"\\]")
    set(printable FALSE)
  endif()
  if(NOT key_length EQUAL 32 OR NOT printable)
    message(FATAL_ERROR " The preference cipher key in ${key_file} must be 32 printable characters "
                        "(no quote or backslash); it holds ${key_length} characters: write a new one with "
                        "'openssl rand -hex 16 > ${key_file}' (values stored with the old key are lost)")
  endif()
  set(${out_var} "${key}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  mine_cipher_key("${KEY_FILE}" key)
  message(STATUS "Preference cipher key ready in ${KEY_FILE}")
endif()
