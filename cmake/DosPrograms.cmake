# The DOS programs: the same sources as the host build, compiled for 16-bit real mode
# with Debian's g++-multilib and linked by GNU ld into .COM files.
#
# Tiny model: code, data and stack share one 64 KiB segment. Freestanding: no library
# but the memory functions of pc/dos/. -march=i386 keeps out instructions a 386 lacks
# (cmov); no position-independent code, as a real-mode program has no global offset
# table; -fpatchable-function-entry leaves three bytes before each function, where
# pc::HandlerAddress writes the call of the common handler entry.
set(PV_DOS_FLAGS
  -std=c++20 -m16 -march=i386 -Os -ffreestanding -nostdlib -fno-pic
  -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-stack-protector
  -fno-asynchronous-unwind-tables -fomit-frame-pointer -mpreferred-stack-boundary=2
  -malign-data=abi -ffunction-sections -fdata-sections -fpatchable-function-entry=3,3
  -fno-tree-loop-distribute-patterns)
set(PV_DOS_DIR ${PROJECT_BINARY_DIR}/dos)

# The seam on a real PC, in every DOS program. The transfer area is apart from it:
# only installing code hands texts to DOS.
set(PV_DOS_SEAM_SOURCES
  pc/dos/start.S pc/dos/handler_entry.S pc/dos/far_call.S
  pc/dos/handlers.cpp pc/dos/seam.cpp pc/dos/memory_functions.cpp pc/dos/language_support.cpp)

# Compiles each source into ${PV_DOS_DIR}/obj/<group>/ and gives the objects in `out`.
function(pv_dos_compile out group)
  set(objects)
  foreach(source IN LISTS ARGN)
    get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${absolute})
    set(object ${PV_DOS_DIR}/obj/${group}/${relative}.o)
    get_filename_component(directory ${object} DIRECTORY)
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
      COMMAND g++ ${PV_DOS_FLAGS} ${PV_WARNINGS} -I ${PROJECT_SOURCE_DIR} -MD -MF ${object}.d
              -c ${absolute} -o ${object}
      # The compiler lists every function's three bytes in one section, which would
      # keep every function alive; nothing here needs the list.
      COMMAND objcopy --remove-section __patchable_function_entries ${object}
      DEPENDS ${absolute}
      DEPFILE ${object}.d
      COMMENT "DOS: ${relative}"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  set(${out} ${objects} PARENT_SCOPE)
endfunction()

# pv_dos_program(NAME name STACK bytes RESIDENT sources... INSTALLING sources...)
# Links ${PV_DOS_DIR}/<name>.COM: the resident sources (with the seam) first, then the
# installing ones, which a resident program leaves behind; the link fails when
# resident code refers to them. A program without a resident part names all its
# sources RESIDENT.
function(pv_dos_program)
  cmake_parse_arguments(PROGRAM "" "NAME;STACK" "RESIDENT;INSTALLING" ${ARGN})
  string(TOLOWER ${PROGRAM_NAME} group)
  pv_dos_compile(resident ${group}/resident ${PV_DOS_SEAM_SOURCES} ${PROGRAM_RESIDENT})
  pv_dos_compile(installing ${group}/installing pc/dos/transfer_area.cpp ${PROGRAM_INSTALLING})
  if(PROGRAM_INSTALLING)
    set(PV_DOS_RESIDENT "*/${group}/resident/*")
  else()
    set(PV_DOS_RESIDENT "*")
  endif()
  set(PV_DOS_STACK_BYTES ${PROGRAM_STACK})
  set(script ${PV_DOS_DIR}/${group}.ld)
  configure_file(${PROJECT_SOURCE_DIR}/pc/dos/com.ld.in ${script} @ONLY)
  set(program ${PV_DOS_DIR}/${PROGRAM_NAME}.COM)
  # Linked as ELF, where the linker can drop what nothing calls, then cut to the bytes
  # of the image.
  add_custom_command(
    OUTPUT ${program}
    COMMAND ld -m elf_i386 -T ${script} --gc-sections --no-warn-rwx-segments -Map ${program}.map
            -o ${program}.elf ${resident} ${installing}
    COMMAND objcopy -O binary ${program}.elf ${program}
    DEPENDS ${resident} ${installing} ${script}
    COMMENT "DOS program ${PROGRAM_NAME}.COM"
    VERBATIM)
  add_custom_target(dos_${group} ALL DEPENDS ${program})
endfunction()

pv_dos_program(NAME PVSETUP STACK 8192
  RESIDENT pc/dos/pvsetup.cpp pc/dos.cpp pc/bios.cpp ${PV_CONSOLE_SOURCES} ${PV_CONFIG_SOURCES} ${PV_EDITOR_SOURCES})

# The help file goes beside the program, where the editor looks for it.
add_custom_command(
  OUTPUT ${PV_DOS_DIR}/PVSETUP.HLP
  COMMAND ${CMAKE_COMMAND} -E copy ${PV_HELP_FILE} ${PV_DOS_DIR}/PVSETUP.HLP
  DEPENDS help_file ${PV_HELP_FILE}
  VERBATIM)
add_custom_target(dos_help ALL DEPENDS ${PV_DOS_DIR}/PVSETUP.HLP)

# The DOS harness's typist, resident while a program under test runs.
pv_dos_program(NAME TYPIST STACK 1024
  RESIDENT tests/dos/typist_resident.cpp
  INSTALLING tests/dos/typist_install.cpp tests/dos/key_script.cpp pc/dos.cpp)

# The seam's own check on a real PC.
pv_dos_program(NAME SEAMCHK STACK 2048 RESIDENT tests/dos/seam_check.cpp pc/dos.cpp)

# A stand-in for the board host: waits for keys through the BIOS and writes them down.
pv_dos_program(NAME BOARD STACK 2048 RESIDENT tests/dos/board.cpp pc/dos.cpp pc/bios.cpp ${PV_CONSOLE_SOURCES})
