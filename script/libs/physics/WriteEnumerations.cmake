# Writes the physics enumerations from their table (cmake -P): VPP_Flags, with the identifier and the
# shared object of every constant, and one public class per enumeration from its template.
#   -DTABLE=Enumerations.txt -DTEMPLATE=Enumeration.ls.in -DOUT_DIR=dir (the root of the packages)
# A file whose text is unchanged is left alone, so that the block is not rebuilt for nothing.
cmake_policy(VERSION 3.25)
file(STRINGS "${TABLE}" rows REGEX "^[^#]")
set(ids "")
set(objects "")
set(enums)
foreach(row IN LISTS rows)
  string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
  list(GET fields 0 enum)
  list(GET fields 1 constant)
  list(GET fields 2 value)
  list(GET fields 3 package)
  string(APPEND ids "    public static const id_${enum}_${constant}:int = ${value};\n")
  if(NOT package STREQUAL "-")
    string(APPEND objects "    public static var ${enum}_${constant}:${enum} = null;\n")
    if(NOT enum IN_LIST enums)
      list(APPEND enums ${enum})
      set(package_of_${enum} ${package})
      set(imports_${enum} "")
      set(getters_${enum} "")
      set(names_${enum} "")
      string(APPEND flag_imports "  import ${package}.${enum};\n")
    endif()
    set(field "VPP_Flags.${enum}_${constant}")
    string(APPEND getters_${enum}
      "    public static function get ${constant}():${enum} {\n"
      "      if (${field} == null) {\n"
      "        VPP_Flags.vpp_internal = true;\n"
      "        ${field} = new ${enum}();\n"
      "        VPP_Flags.vpp_internal = false;\n"
      "      }\n"
      "      return ${field};\n"
      "    }\n\n")
    string(APPEND names_${enum} "      if (this === ${constant}) return \"${constant}\";\n")
  endif()
endforeach()

file(CONFIGURE OUTPUT "${OUT_DIR}/vpp_vodi/util/VPP_Flags.ls" CONTENT
"// Generated from Enumerations.txt by WriteEnumerations.cmake; do not edit.
// The identifiers of the physics engine's enumeration constants, which its records store and
// compare (constants, so that a read compiles to the value), and the shared object of each constant, null until its public getter first makes it.
// `vpp_internal` is raised while a getter makes one (`internal` is a reserved word of the language).
package vpp_vodi.util {
${flag_imports}
  public class VPP_Flags {
    public static var vpp_internal:Boolean = false;
${ids}${objects}
    public function VPP_Flags() {}
  }
}
")
file(READ "${TEMPLATE}" text)
cmake_path(GET TEMPLATE FILENAME template_name)
set(GENERATED_NOTE "Generated from ${template_name} and Enumerations.txt by WriteEnumerations.cmake; do not edit.")
foreach(ENUM IN LISTS enums)
  set(PACKAGE ${package_of_${ENUM}})
  set(GETTERS "${getters_${ENUM}}")
  set(NAMES "${names_${ENUM}}")
  string(REGEX REPLACE "\n\n$" "\n" GETTERS "${GETTERS}")
  string(CONFIGURE "${text}" class_text @ONLY)
  string(REPLACE "." "/" package_dir "${PACKAGE}")
  file(CONFIGURE OUTPUT "${OUT_DIR}/${package_dir}/${ENUM}.ls" CONTENT "${class_text}" @ONLY)
endforeach()
