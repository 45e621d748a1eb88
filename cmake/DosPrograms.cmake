# The DOS programs: the same sources as the host build, compiled for 16-bit real mode
# with Debian's g++-multilib and linked by GNU ld into .COM files.
#
# Tiny model: code, data and stack share one 64 KiB segment. Freestanding: no library
# but the memory functions of pc/dos/. -march=i386 keeps out instructions a 386 lacks
# (cmov); no position-independent code, as a real-mode program has no global offset
# table; -fpatchable-function-entry leaves three bytes before each function, where
# pc::HandlerAddress writes the call of the common handler entry. PV_DOS_BUILD gives the
# seam its inline forms (pc/dos/seam_inline.h); in real mode address 0 and the low
# addresses are memory like any other (the interrupt vectors, a program's prefix).
# Records of 4 or 8 bytes (a far address, a handler's end) come back in registers
# (-freg-struct-return): everything in a program is compiled alike, so the convention
# is the program's own.
set(PV_DOS_FLAGS
  -std=c++20 -m16 -march=i386 -Oz -ffreestanding -nostdlib -fno-pic
  -DPV_DOS_BUILD -fno-delete-null-pointer-checks --param=min-pagesize=0
  -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-stack-protector
  -fno-asynchronous-unwind-tables -fomit-frame-pointer -mpreferred-stack-boundary=2 -mregparm=3
  -freg-struct-return -malign-data=abi -ffunction-sections -fdata-sections -fpatchable-function-entry=3,3
  -fno-tree-loop-distribute-patterns)
set(PV_DOS_DIR ${PROJECT_BINARY_DIR}/dos)
# The DOS programs do not depend on the host's configuration: the sanitizer and fuzzing
# builds leave them to the plain one.
if(PV_SANITIZE OR PV_FUZZ)
  return()
endif()

# The seam on a real PC, in every DOS program: the start, the way into handlers (which
# stays resident in a resident program), and what the code above the seam calls. The
# transfer area is apart: only installing code hands texts to DOS.
set(PV_DOS_START pc/dos/start.S)
set(PV_DOS_HANDLER_ENTRY pc/dos/handler_entry.S pc/dos/primitives.S)
set(PV_DOS_SEAM_SOURCES
  pc/dos/far_call.S pc/dos/handlers.cpp pc/dos/seam.cpp pc/dos/memory_functions.cpp pc/dos/language_support.cpp)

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
      COMMAND g++ ${PV_DOS_FLAGS} ${PV_DOS_DEFINES} ${PV_WARNINGS} -I ${PROJECT_SOURCE_DIR} -MD -MF ${object}.d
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

# pv_dos_program(NAME name STACK bytes [HANDLER_STACKS first nested levels] SOURCES sources...)
# pv_dos_program(NAME name STACK bytes [STACK_LEFT_BEHIND] [HANDLER_STACKS first nested levels]
#                [PRIMITIVE_PLACES places] [RESIDENT_PARAGRAPHS most]
#                RESIDENT sources... SHARED sources... INSTALLING sources...)
# Links ${PV_DOS_DIR}/<name>.COM, with `bytes` of stack for the program's run, and the
# stacks its handlers move to from foreign stacks: a first slice of `first` bytes and
# `levels` - 1 slices of `nested` bytes for those entries that nest (768 bytes, three
# levels, unless the program names its own). Its primitives' records have `places`
# places (pc::kPrimitivePlaces; 16 unless the program names its own).
#
# A resident program names the sources whose code runs in its interrupt handlers
# (RESIDENT), those whose code it shares with its installing run (SHARED), and those
# of its installing run alone (INSTALLING). Its image keeps first what the handlers can
# reach, from RESIDENT and SHARED alike, then its stack, then the rest, which it leaves
# behind when it stays resident; the link fails when resident code refers to
# INSTALLING code, and when what it keeps (31h) passes `most` paragraphs. Its stack
# stays resident with it, for its handlers' use, unless STACK_LEFT_BEHIND makes it the
# installing run's alone, at the end of the image.
function(pv_dos_program)
  cmake_parse_arguments(PROGRAM "STACK_LEFT_BEHIND" "NAME;STACK;RESIDENT_PARAGRAPHS;PRIMITIVE_PLACES"
    "SOURCES;RESIDENT;SHARED;INSTALLING;HANDLER_STACKS" ${ARGN})
  if(NOT PROGRAM_RESIDENT_PARAGRAPHS)
    set(PROGRAM_RESIDENT_PARAGRAPHS 4096)
  endif()
  set(PV_DOS_RESIDENT_PARAGRAPHS ${PROGRAM_RESIDENT_PARAGRAPHS})
  if(NOT PROGRAM_PRIMITIVE_PLACES)
    set(PROGRAM_PRIMITIVE_PLACES 16)
  endif()
  if(NOT PROGRAM_HANDLER_STACKS)
    set(PROGRAM_HANDLER_STACKS 768 768 3)
  endif()
  list(GET PROGRAM_HANDLER_STACKS 0 first)
  list(GET PROGRAM_HANDLER_STACKS 1 nested)
  list(GET PROGRAM_HANDLER_STACKS 2 levels)
  set(PV_DOS_DEFINES -DHANDLER_STACK_FIRST=${first} -DHANDLER_STACK_NESTED=${nested} -DHANDLER_STACK_LEVELS=${levels}
    -DPRIMITIVE_PLACES=${PROGRAM_PRIMITIVE_PLACES})
  string(TOLOWER ${PROGRAM_NAME} group)
  set(base ${PV_DOS_DIR}/${group})
  set(program ${PV_DOS_DIR}/${PROGRAM_NAME}.COM)
  pv_dos_compile(start ${group}/start ${PV_DOS_START})
  pv_dos_compile(roots ${group}/roots ${PV_DOS_HANDLER_ENTRY} ${PROGRAM_RESIDENT})
  pv_dos_compile(shared ${group}/shared ${PV_DOS_SEAM_SOURCES} ${PROGRAM_SHARED} ${PROGRAM_SOURCES})
  pv_dos_compile(installing ${group}/installing pc/dos/transfer_area.cpp ${PROGRAM_INSTALLING})
  if(PROGRAM_STACK_LEFT_BEHIND)
    set(PV_DOS_RESIDENT_STACK_BYTES 0)
    set(PV_DOS_INSTALLING_STACK_BYTES ${PROGRAM_STACK})
  else()
    set(PV_DOS_RESIDENT_STACK_BYTES ${PROGRAM_STACK})
    set(PV_DOS_INSTALLING_STACK_BYTES 0)
  endif()
  set(closure)
  if(PROGRAM_RESIDENT)
    # What the handlers reach: a link of the resident and shared code alone that keeps
    # the resident code and drops whatever it does not call; its map names the sections
    # that go into the resident part.
    set(PV_DOS_RESIDENT_PROGBITS "INCLUDE ${base}.resident.ld")
    set(PV_DOS_RESIDENT_NOBITS "INCLUDE ${base}.resident_bss.ld")
    configure_file(${PROJECT_SOURCE_DIR}/pc/dos/closure.ld.in ${base}.closure.ld @ONLY)
    set(closure ${base}.resident.ld)
    add_custom_command(
      OUTPUT ${closure} ${base}.resident_bss.ld
      COMMAND ld -m elf_i386 -T ${base}.closure.ld --gc-sections --unresolved-symbols=ignore-all
              --no-warn-rwx-segments -Map ${base}.closure.map -o ${base}.closure.elf ${roots} ${shared}
      COMMAND ${CMAKE_COMMAND} -DMAP=${base}.closure.map -DPROGBITS=${base}.resident.ld
              -DNOBITS=${base}.resident_bss.ld -P ${PROJECT_SOURCE_DIR}/cmake/DosResidentSections.cmake
      DEPENDS ${roots} ${shared} ${base}.closure.ld ${PROJECT_SOURCE_DIR}/cmake/DosResidentSections.cmake
      COMMENT "DOS program ${PROGRAM_NAME}.COM: what stays resident"
      VERBATIM)
  else()
    # All of it in the first part, which ends the file: the program's mark last
    # (pc/program_mark.h).
    set(PV_DOS_RESIDENT_PROGBITS "*(.text .text.* .rodata .rodata.* .data .data.*) KEEP(*(.program_mark))")
    set(PV_DOS_RESIDENT_NOBITS "*(.bss .bss.* COMMON)")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/pc/dos/com.ld.in ${base}.ld @ONLY)
  # Linked as ELF, where the linker can drop what nothing calls, then cut to the bytes
  # of the image.
  add_custom_command(
    OUTPUT ${program}
    COMMAND ld -m elf_i386 -T ${base}.ld --gc-sections --no-warn-rwx-segments -Map ${program}.map
            -o ${program}.elf ${start} ${roots} ${shared} ${installing}
    COMMAND objcopy -O binary ${program}.elf ${program}
    DEPENDS ${start} ${roots} ${shared} ${installing} ${base}.ld ${closure}
    COMMENT "DOS program ${PROGRAM_NAME}.COM"
    VERBATIM)
  add_custom_target(dos_${group} ALL DEPENDS ${program})
endfunction()

set(PV_DOS_SERVICES pc/dos.cpp pc/dos_memory.cpp pc/bios.cpp)

pv_dos_program(NAME PVSETUP STACK 8192
  SOURCES dos/pvsetup.cpp ${PV_DOS_SERVICES} ${PV_CONSOLE_SOURCES} ${PV_CONFIG_SOURCES} ${PV_EDITOR_SOURCES})

# TALKKEY keeps what its handlers and its bar need; its command-line run, the banner's
# check, the search for a resident copy and its removal stay behind, and so does the
# stack they run on. Its handlers' first slice holds the pop-up: the deepest use seen
# (bench/dos-figures, in DOSBox and on FreeDOS: 382 bytes, at the prompt, during a file
# copy, with a key held down or Ctrl+Break at the bar), and 256 bytes for the BIOS's and
# other resident programs' handlers that run below it, rounded up to 640; the second a
# key's handler that comes while the pop-up waits in DOS on a foreign stack (78 bytes
# seen), which runs with interrupts disabled and calls nothing. What it keeps is memory
# the board host goes without: 344 paragraphs (5,504 bytes), and the link fails past 352
# (5,632 bytes, 5.5 KB), close enough above it that a change which makes it grow is seen
# as it comes. Its primitives are its eleven hooks and its three answers to Ctrl+Break,
# Ctrl-C and critical errors.
pv_dos_program(NAME TALKKEY STACK 2048 STACK_LEFT_BEHIND RESIDENT_PARAGRAPHS 352 HANDLER_STACKS 640 192 2
  PRIMITIVE_PLACES 14
  RESIDENT chooser/handlers.cpp chooser/pop_up.cpp chooser/key_buffer.cpp
  SHARED ${PV_DOS_SERVICES} ${PV_CONSOLE_SOURCES} chooser/kernel.cpp chooser/hooks.cpp chooser/environment.cpp
    chooser/chooser_settings.cpp
  INSTALLING dos/talkkey.cpp chooser/run_talkkey.cpp chooser/banner.cpp chooser/command_line.cpp
    chooser/resident_copy.cpp)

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
  SHARED ${PV_DOS_SERVICES}
  INSTALLING tests/dos/typist_install.cpp tests/dos/key_script.cpp)

# The seam's own check on a real PC.
pv_dos_program(NAME SEAMCHK STACK 2048 SOURCES tests/dos/seam_check.cpp ${PV_DOS_SERVICES})

# A stand-in for the board host: waits for keys through the BIOS and writes them down.
pv_dos_program(NAME WAITKEY STACK 2048
  SOURCES tests/dos/wait_key_program.cpp tests/dos/wait_key.cpp ${PV_DOS_SERVICES} ${PV_CONSOLE_SOURCES})

# A program that leaves its wait for a key by a jump out of interrupt 28h.
pv_dos_program(NAME JUMPOUT STACK 1024 SOURCES tests/dos/jump_out.cpp ${PV_DOS_SERVICES})

# The benchmark's look into a resident program's memory, and its slow DOS date.
pv_dos_program(NAME MEMDUMP STACK 2048 SOURCES bench/dos/mem_dump.cpp ${PV_DOS_SERVICES})
pv_dos_program(NAME SLOWDATE STACK 1024 SOURCES bench/dos/slow_date.cpp ${PV_DOS_SERVICES})

# The largest free block, as every DOS tells it.
pv_dos_program(NAME FREEMEM STACK 1024 SOURCES tests/dos/free_memory.cpp ${PV_DOS_SERVICES})
# A program run with only so much memory free.
pv_dos_program(NAME LEAVEMEM STACK 1024 SOURCES tests/dos/leave_memory.cpp ${PV_DOS_SERVICES})

# What a sysop gets, in dist/ of the DOS build: the programs, the help file and the
# README, and the same with a FILE_ID.DIZ beside the README in one ZIP archive, as a
# board's file areas carry software. The texts are DOS text files.
set(PV_DOS_DIST ${PV_DOS_DIR}/dist)
set(PV_DOS_ARCHIVE PVSET${PROJECT_VERSION_MAJOR}${PROJECT_VERSION_MINOR}.ZIP)
configure_file(dos/FILE_ID.DIZ.in ${PV_DOS_DIR}/FILE_ID.DIZ @ONLY)
set(pv_dos_dist_files PVSETUP.COM PVSETUP.HLP TALKKEY.COM README.TXT FILE_ID.DIZ)
add_custom_command(
  OUTPUT ${PV_DOS_DIST}/${PV_DOS_ARCHIVE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PV_DOS_DIST}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PV_DOS_DIST}
  COMMAND ${CMAKE_COMMAND} -E copy ${PV_DOS_DIR}/PVSETUP.COM ${PV_DOS_DIR}/PVSETUP.HLP ${PV_DOS_DIR}/TALKKEY.COM
          ${PV_DOS_DIST}
  COMMAND ${CMAKE_COMMAND} -DFROM=${PROJECT_SOURCE_DIR}/dos/README.TXT -DTO=${PV_DOS_DIST}/README.TXT
          -P ${PROJECT_SOURCE_DIR}/cmake/DosText.cmake
  COMMAND ${CMAKE_COMMAND} -DFROM=${PV_DOS_DIR}/FILE_ID.DIZ -DTO=${PV_DOS_DIST}/FILE_ID.DIZ
          -P ${PROJECT_SOURCE_DIR}/cmake/DosText.cmake
  COMMAND ${CMAKE_COMMAND} -E chdir ${PV_DOS_DIST}
          ${CMAKE_COMMAND} -E tar cf ${PV_DOS_ARCHIVE} --format=zip ${pv_dos_dist_files}
  COMMAND ${CMAKE_COMMAND} -E rm ${PV_DOS_DIST}/FILE_ID.DIZ
  DEPENDS dos_pvsetup dos_talkkey dos_help ${PV_DOS_DIR}/PVSETUP.COM ${PV_DOS_DIR}/TALKKEY.COM
          ${PV_DOS_DIR}/PVSETUP.HLP ${PROJECT_SOURCE_DIR}/dos/README.TXT ${PV_DOS_DIR}/FILE_ID.DIZ
          ${PROJECT_SOURCE_DIR}/cmake/DosText.cmake
  COMMENT "DOS programs as a sysop gets them: ${PV_DOS_ARCHIVE}"
  VERBATIM)
add_custom_target(dos_package ALL DEPENDS ${PV_DOS_DIST}/${PV_DOS_ARCHIVE})
