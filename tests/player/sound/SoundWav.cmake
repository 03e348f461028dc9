# The sound that sound_mix's movie writes with --wav, compared with mpg123's and sox's references of
# the same MP3 files (check_sound_wav.py), played both ways: interpreted and compiled. The system's
# Python runs the check, with the numpy the set-up installs.
find_program(LUMIO_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(LUMIO_MPG123 mpg123)
find_program(LUMIO_SOX sox)
if(LUMIO_SYSTEM_PYTHON AND LUMIO_MPG123 AND LUMIO_SOX)
  set(sound_dir "${CMAKE_CURRENT_LIST_DIR}")
  set(movie_dir "${CMAKE_CURRENT_BINARY_DIR}/player/sound")
  add_test(NAME player.interp.sound.sound_mix_wav
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${sound_dir}/check_sound_wav.py" $<TARGET_FILE:lumio> --interpret
                   "${movie_dir}/sound_mix.lmv")
  add_test(NAME player.aot.sound.sound_mix_wav
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${sound_dir}/check_sound_wav.py" $<TARGET_FILE:lumio_player_test_runner>
                   "${movie_dir}/stubs/sound_mix.lmv")
  set_tests_properties(player.interp.sound.sound_mix_wav player.aot.sound.sound_mix_wav PROPERTIES TIMEOUT 120)
  # A tone generated over many "sampleData" events and a movie's sound played by the class bound to it
  # (sound_sources), checked by check_sound_sources.py with numpy and sox, both ways.
  add_test(NAME player.interp.sound.sound_sources_wav
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${sound_dir}/check_sound_sources.py" $<TARGET_FILE:lumio> --interpret
                   "${movie_dir}/sound_sources.lmv")
  add_test(NAME player.aot.sound.sound_sources_wav
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${sound_dir}/check_sound_sources.py"
                   $<TARGET_FILE:lumio_player_test_runner> "${movie_dir}/stubs/sound_sources.lmv")
  set_tests_properties(player.interp.sound.sound_sources_wav player.aot.sound.sound_sources_wav PROPERTIES TIMEOUT 120)
  # Event and stream sounds of timelines, in a movie without scripts the check composes with lmvc.
  add_test(NAME player.sound.timeline_sound_wav
           COMMAND "${LUMIO_SYSTEM_PYTHON}" "${sound_dir}/check_timeline_sound.py" $<TARGET_FILE:lmvc> $<TARGET_FILE:lumio>)
  set_tests_properties(player.sound.timeline_sound_wav PROPERTIES TIMEOUT 120)
endif()
