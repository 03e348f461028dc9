# Writes one family of the physics library's typed container classes from its templates (cmake -P):
#   -DTEMPLATES=a.ls.in,b.ls.in   templates with @SUFFIX@, @TYPE@ and @IMPORT@
#   -DPREFIXES=VNPList_,...       the class prefix of each template, in the same order: the class
#                                 <prefix><suffix> goes into <prefix><suffix>.ls
#   -DELEMENTS=suffix:type:import,...   one class per element and template: its suffix, the element
#                                 type and the class to import for it ("-" for none)
#   -DOUT_DIR=dir                 where the classes go
# A file whose text is unchanged is left alone, so that the block is not rebuilt for nothing.
string(REPLACE "," ";" templates "${TEMPLATES}")
string(REPLACE "," ";" prefixes "${PREFIXES}")
string(REPLACE "," ";" elements "${ELEMENTS}")
foreach(template prefix IN ZIP_LISTS templates prefixes)
  cmake_path(GET template FILENAME template_name)
  file(READ "${template}" text)
  set(GENERATED_NOTE "Generated from ${template_name} by WriteTypedContainers.cmake; do not edit.")
  foreach(element IN LISTS elements)
    string(REPLACE ":" ";" fields "${element}")
    list(GET fields 0 SUFFIX)
    list(GET fields 1 TYPE)
    list(GET fields 2 import_name)
    set(IMPORT "")
    if(NOT import_name STREQUAL "-")
      set(IMPORT "  import ${import_name};\n")
    endif()
    string(CONFIGURE "${text}" class_text @ONLY)
    file(CONFIGURE OUTPUT "${OUT_DIR}/${prefix}${SUFFIX}.ls" CONTENT "${class_text}")
  endforeach()
endforeach()
