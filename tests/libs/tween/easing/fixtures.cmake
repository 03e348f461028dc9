# The eases' closed forms at random points, computed by Python (make_ease_points.py), beside both
# folders of movies for the oracle test to load.
foreach(dir IN LISTS FIXTURE_DIRS)
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/make_ease_points.py" "${dir}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
