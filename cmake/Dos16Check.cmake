# Compiles sources the way the DOS build will, to keep them within its rules: the
# objects are thrown away. No position-independent code: a real-mode program has no
# global offset table, and the compiler's default PIE emits 32-bit relocations that a
# 16-bit field cannot hold.
function(pv_dos16_check target)
  set(objects)
  foreach(source IN LISTS ARGN)
    get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${absolute})
    set(object ${CMAKE_CURRENT_BINARY_DIR}/dos16/${relative}.o)
    # Ninja makes an output's folder itself; Make does not.
    get_filename_component(folder ${object} DIRECTORY)
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND g++ -std=c++20 -m16 -march=i386 -ffreestanding -fno-pic -fno-exceptions -fno-rtti -nostdlib
              ${PV_WARNINGS} -Os -I ${PROJECT_SOURCE_DIR} -c ${absolute} -o ${object}
      DEPENDS ${absolute}
      IMPLICIT_DEPENDS CXX ${absolute}
      COMMENT "16-bit freestanding: ${relative}"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${objects})
endfunction()
