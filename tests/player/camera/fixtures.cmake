# The frames the camera tests compare their pixels with: the synthetic cameras' pattern at 194 x 144
# (the smallest capture preset), frames 0 to 23 one after another as RGB, drawn by Pillow (Debian's
# python has it).
foreach(dir IN LISTS FIXTURE_DIRS)
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/camera_pattern.py" 194 144 24
                          "${dir}/camera_pattern.rgb" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
