# The physics library's generated classes, written at build time from templates and tables: the typed
# containers, families of classes that differ only in their element type, names and pool, from one
# template per class kind and one table of element classes per family (WriteTypedContainers.cmake);
# the public lists (WritePublicLists.cmake) and the enumerations (WriteEnumerations.cmake).
#
# physics_typed_containers(OUT TABLE elements.txt TEMPLATES t.ls.in... PREFIXES prefix...)
#   One class per template and element of the table (a qualified class name a line, "#" lines
#   are comments), named <prefix><simple name of the element class>, into
#   ${CMAKE_CURRENT_BINARY_DIR}/physics/vpp_vodi/util/; their paths are appended to OUT. An element
#   class the library does not define yet is held as Object until its source exists.

set(PHYSICS_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(physics_typed_containers out)
  cmake_parse_arguments(ARG "" "TABLE" "TEMPLATES;PREFIXES" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ARG_TABLE}")
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/physics/vpp_vodi/util")
  file(STRINGS "${ARG_TABLE}" qualified_names REGEX "^[^#]")
  set(elements)
  set(outputs)
  foreach(qualified IN LISTS qualified_names)
    string(STRIP "${qualified}" qualified)
    string(REGEX MATCH "[^.]+$" simple "${qualified}")
    string(REPLACE "." "/" path "${qualified}")
    if(EXISTS "${PHYSICS_SOURCE_DIR}/${path}.ls")
      list(APPEND elements "${simple}:${simple}:${qualified}")
    else()
      list(APPEND elements "${simple}:Object:-")
    endif()
    foreach(prefix IN LISTS ARG_PREFIXES)
      list(APPEND outputs "${out_dir}/${prefix}${simple}.ls")
    endforeach()
  endforeach()
  list(JOIN ARG_TEMPLATES "," templates)
  list(JOIN ARG_PREFIXES "," prefixes)
  list(JOIN elements "," element_list)
  set(writer "${PHYSICS_SOURCE_DIR}/WriteTypedContainers.cmake")
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND "${CMAKE_COMMAND}" "-DTEMPLATES=${templates}" "-DPREFIXES=${prefixes}" "-DELEMENTS=${element_list}"
            "-DOUT_DIR=${out_dir}" -P "${writer}"
    DEPENDS ${ARG_TEMPLATES} "${ARG_TABLE}" "${writer}"
    COMMENT "Writing the physics containers of ${ARG_TABLE}"
    VERBATIM)
  set(${out} ${${out}} ${outputs} PARENT_SCOPE)
endfunction()

# physics_public_lists(OUT TABLE elements.txt RECORD r.ls.in LIST l.ls.in ITERATOR i.ls.in)
#   The public typed lists of the table (WritePublicLists.cmake): per element the record
#   VPP_<element>List and the list and iterator classes in the element's package, into
#   ${CMAKE_CURRENT_BINARY_DIR}/physics/; their paths are appended to OUT.
function(physics_public_lists out)
  cmake_parse_arguments(ARG "" "TABLE;RECORD;LIST;ITERATOR" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ARG_TABLE}")
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/physics")
  file(STRINGS "${ARG_TABLE}" rows REGEX "^[^#]")
  set(existing)
  set(outputs)
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
    list(GET fields 0 element)
    list(GET fields 1 record)
    foreach(qualified IN ITEMS ${element} ${record})
      string(REPLACE "." "/" path "${qualified}")
      if(EXISTS "${PHYSICS_SOURCE_DIR}/${path}.ls")
        list(APPEND existing "${qualified}")
      endif()
    endforeach()
    string(REGEX MATCH "[^.]+$" simple "${element}")
    string(REGEX REPLACE "\\.[^.]+$" "" package "${element}")
    string(REPLACE "." "/" package_dir "${package}")
    list(APPEND outputs "${out_dir}/vpp_vodi/util/VPP_${simple}List.ls" "${out_dir}/${package_dir}/${simple}List.ls"
         "${out_dir}/${package_dir}/${simple}Iterator.ls")
  endforeach()
  list(JOIN existing "," existing_list)
  set(writer "${PHYSICS_SOURCE_DIR}/WritePublicLists.cmake")
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND "${CMAKE_COMMAND}" "-DTABLE=${ARG_TABLE}" "-DRECORD=${ARG_RECORD}" "-DLIST=${ARG_LIST}"
            "-DITERATOR=${ARG_ITERATOR}" "-DEXISTING=${existing_list}" "-DOUT_DIR=${out_dir}" -P "${writer}"
    DEPENDS "${ARG_TABLE}" "${ARG_RECORD}" "${ARG_LIST}" "${ARG_ITERATOR}" "${writer}"
    COMMENT "Writing the physics public lists of ${ARG_TABLE}"
    VERBATIM)
  set(${out} ${${out}} ${outputs} PARENT_SCOPE)
endfunction()

# physics_enumerations(OUT TABLE constants.txt TEMPLATE e.ls.in)
#   VPP_Flags and the public enumeration classes of the table (WriteEnumerations.cmake), into
#   ${CMAKE_CURRENT_BINARY_DIR}/physics/; their paths are appended to OUT.
function(physics_enumerations out)
  cmake_parse_arguments(ARG "" "TABLE;TEMPLATE" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ARG_TABLE}")
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/physics")
  file(STRINGS "${ARG_TABLE}" rows REGEX "^[^#]")
  set(outputs "${out_dir}/vpp_vodi/util/VPP_Flags.ls")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
    list(GET fields 0 enum)
    list(GET fields 3 package)
    if(NOT package STREQUAL "-")
      string(REPLACE "." "/" package_dir "${package}")
      list(APPEND outputs "${out_dir}/${package_dir}/${enum}.ls")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES outputs)
  set(writer "${PHYSICS_SOURCE_DIR}/WriteEnumerations.cmake")
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND "${CMAKE_COMMAND}" "-DTABLE=${ARG_TABLE}" "-DTEMPLATE=${ARG_TEMPLATE}" "-DOUT_DIR=${out_dir}" -P "${writer}"
    DEPENDS "${ARG_TABLE}" "${ARG_TEMPLATE}" "${writer}"
    COMMENT "Writing the physics enumerations of ${ARG_TABLE}"
    VERBATIM)
  set(${out} ${${out}} ${outputs} PARENT_SCOPE)
endfunction()
