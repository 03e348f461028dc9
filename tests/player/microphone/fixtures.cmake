# The samples the microphone tests compare their "sampleData" events with: the synthetic microphone's
# 440 Hz tone of amplitude 8192 (whose period divides no block) at 8000 and 16000 Hz, computed by numpy (Debian's python has it).
foreach(dir IN LISTS FIXTURE_DIRS)
  file(MAKE_DIRECTORY "${dir}")
  foreach(rate IN ITEMS 8000 16000)
    execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/microphone_tone.py" ${rate} 440 8192 64000
                            "${dir}/microphone_tone_${rate}.f32" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endforeach()
