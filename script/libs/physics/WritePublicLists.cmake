# Writes the physics library's public typed lists from their element table (cmake -P):
#   -DTABLE=PublicListElements.txt   the table (see its comment)
#   -DRECORD=r.ls.in -DLIST=l.ls.in -DITERATOR=i.ls.in   the templates of the record, list and iterator
#   -DEXISTING=a.B,c.D               the table's classes whose sources exist; the others are held as
#                                    Object until their source lands
#   -DOUT_DIR=dir                    the root of the packages the classes go into
# A file whose text is unchanged is left alone, so that the block is not rebuilt for nothing.
cmake_policy(VERSION 3.25)
string(REPLACE "," ";" existing "${EXISTING}")
file(STRINGS "${TABLE}" rows REGEX "^[^#]")

# The simple name and the package of a qualified class name, and the type and import it is used by.
macro(physics_class qualified simple package type import)
  string(REGEX MATCH "[^.]+$" ${simple} "${qualified}")
  string(REGEX REPLACE "\\.[^.]+$" "" ${package} "${qualified}")
  if("${qualified}" IN_LIST existing)
    set(${type} "${${simple}}")
    set(${import} "  import ${qualified};")
  else()
    set(${type} Object)
    set(${import} "")
  endif()
endmacro()

foreach(row IN LISTS rows)
  string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
  list(POP_FRONT fields element_name record_name give_back)
  set(traits ${fields})
  physics_class("${element_name}" ELEMENT PACKAGE ELEMENT_TYPE ELEMENT_IMPORT)
  if(record_name STREQUAL "-")
    set(NODE "${ELEMENT}")
    set(ITEM_TYPE "${ELEMENT_TYPE}")
    set(ITEM_IMPORT "")
    set(ITEM_OF_OBJ "obj")
    set(ITEM_TEXT "the ${ELEMENT} objects themselves")
  else()
    physics_class("${record_name}" NODE record_package ITEM_TYPE ITEM_IMPORT)
    set(inner_field vpp_inner)
    foreach(trait IN LISTS traits)
      if(trait MATCHES "^inner:(.+)$")
        set(inner_field "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    set(ITEM_OF_OBJ "obj.${inner_field}")
    set(ITEM_TEXT "the elements' ${NODE} records")
  endif()
  if(give_back MATCHES "^outer")
    set(ELEMENT_OF_R "r.${give_back}")
  elseif(give_back STREQUAL "wrapper")
    set(ELEMENT_OF_R "r.wrapper()")
  else()
    set(ELEMENT_OF_R "r")
  endif()
  if("edge-turn" IN_LIST traits)
    set(TURN "index == n - 1 ? index : n - 2 - index")
  else()
    set(TURN "n - 1 - index")
  endif()
  if("counted-empty" IN_LIST traits OR "counted" IN_LIST traits)
    set(EMPTY_TEST "vpp_gl() == 0")
  else()
    set(EMPTY_TEST "vpp_inner.inner.head == null")
  endif()
  if("copies" IN_LIST traits)
    set(DEEP_COPY "x.copy()")
  else()
    set(DEEP_COPY "x")
  endif()
  # "chain": the record is its own node, chained through its `next` from a sentinel record that
  # carries the chain's length and flags; a record in a chain cannot join another one.
  if("chain" IN_LIST traits)
    set(LIST_TYPE "${NODE}")
    set(NODE_TYPE "${NODE}")
    set(LIST_IMPORTS "")
    set(RECORD_IMPORTS "${ITEM_IMPORT}")
    set(ADMIT "      if (item._inuse) throw new Error(\"Error: this ${ELEMENT} is already in a ${ELEMENT}List\");")
  else()
    set(LIST_TYPE "VNPList_${NODE}")
    set(NODE_TYPE "VNPNode_${NODE}")
    set(LIST_IMPORTS "  import vpp_vodi.util.VNPList_${NODE};\n  import vpp_vodi.util.VNPNode_${NODE};")
    set(RECORD_IMPORTS "")
    set(ADMIT "")
  endif()
  # "counted": the list shows only the entries whose record answers `shown()`; positions, the length
  # and the ends count those alone, while `has` and `remove` see every entry.
  if("counted" IN_LIST traits)
    set(COUNT_LENGTH [=[
        vpp_inner.user_length = 0;
        for (var node:NODE_T = vpp_inner.inner.head; node != null; node = node.next) {
          if (node.elt.shown()) vpp_inner.user_length++;
        }]=])
    set(AT_SEEK [=[
      if (record.at_ite == null || index < record.at_index) {
        record.at_index = 0;
        record.at_ite = record.inner.head;
        while (!record.at_ite.elt.shown()) record.at_ite = record.at_ite.next;
      }
      while (record.at_index != index) {
        record.at_index++;
        record.at_ite = record.at_ite.next;
        while (!record.at_ite.elt.shown()) record.at_ite = record.at_ite.next;
      }]=])
    set(TAIL_NODE "record.inner.head == null ? null : record.inner.iterator_at(record.inner.length - 1)")
    set(END_TAKE [=[
      // The first or the last shown entry, and the node before it.
      var prior:NODE_T = null;
      for (var node:NODE_T = record.inner.head; node != null; node = node.next) {
        if (node.elt.shown()) {
          pre = prior;
          r = node.elt;
          if (!atTail) break;
        }
        prior = node;
      }]=])
  else()
    set(COUNT_LENGTH "        vpp_inner.user_length = vpp_inner.inner.length;")
    set(AT_SEEK [=[
      if (record.at_ite != null && index >= record.at_index) {
        while (record.at_index != index) {
          record.at_index++;
          record.at_ite = record.at_ite.next;
        }
      } else {
        record.at_index = index;
        record.at_ite = record.inner.iterator_at(index);
      }]=])
    set(TAIL_NODE "empty() ? null : record.inner.iterator_at(vpp_gl() - 1)")
    set(END_TAKE [=[
      if (!atTail) {
        r = record.inner.head.elt;
      } else {
        if (record.at_ite != null && record.at_ite.next == null) record.at_ite = null;
        pre = n == 1 ? null : record.inner.iterator_at(n - 2);
        r = pre == null ? record.inner.head.elt : pre.next.elt;
      }]=])
  endif()
  string(REPLACE "NODE_T" "${NODE_TYPE}" COUNT_LENGTH "${COUNT_LENGTH}")
  string(REPLACE "NODE_T" "${NODE_TYPE}" END_TAKE "${END_TAKE}")
  set(PUBLIC_IMPORT "  import ${PACKAGE}.${ELEMENT}List;")
  string(REPLACE "." "/" package_dir "${PACKAGE}")
  foreach(kind IN ITEMS RECORD LIST ITERATOR)
    cmake_path(GET ${kind} FILENAME template_name)
    set(GENERATED_NOTE "Generated from ${template_name} by WritePublicLists.cmake; do not edit.")
    file(READ "${${kind}}" text)
    string(CONFIGURE "${text}" class_text @ONLY)
    if(kind STREQUAL "RECORD")
      set(out "${OUT_DIR}/vpp_vodi/util/VPP_${ELEMENT}List.ls")
    elseif(kind STREQUAL "LIST")
      set(out "${OUT_DIR}/${package_dir}/${ELEMENT}List.ls")
    else()
      set(out "${OUT_DIR}/${package_dir}/${ELEMENT}Iterator.ls")
    endif()
    file(CONFIGURE OUTPUT "${out}" CONTENT "${class_text}")
  endforeach()
endforeach()
