# The microphone played back on a timeline, as microphone_loopback's movie writes it with --wav, checked
# against the tone by numpy (check_loopback_wav.py), interpreted and compiled.
find_program(LUMIO_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(LUMIO_SYSTEM_PYTHON)
  set(microphone_dir "${CMAKE_CURRENT_LIST_DIR}")
  set(microphone_movies "${CMAKE_CURRENT_BINARY_DIR}/player/microphone")
  add_test(NAME player.interp.microphone.microphone_loopback_wav
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${microphone_dir}/check_loopback_wav.py" $<TARGET_FILE:lumio> --interpret
                   "${microphone_movies}/microphone_loopback.lmv")
  add_test(NAME player.aot.microphone.microphone_loopback_wav
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${microphone_dir}/check_loopback_wav.py"
                   $<TARGET_FILE:lumio_player_test_runner> "${microphone_movies}/stubs/microphone_loopback.lmv")
endif()
