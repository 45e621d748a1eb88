# The host programs installed as Linux programs are: the executable in bin/, its
# manual page in the manual's section 1 (compressed, as Debian wants it), and its data
# files in the project's data folder, where host/installed_program.cpp looks for them
# from wherever the program lies, so that any install prefix works.
include(GNUInstallDirs)

set(PV_DATA_FOLDER ${CMAKE_INSTALL_DATADIR}/palaver-setup)
file(RELATIVE_PATH PV_DATA_FROM_PROGRAMS ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/palaver-setup)

# pv_install_host_program(TARGET MANUAL page.1 [DATA files...])
function(pv_install_host_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "MANUAL" "DATA")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(arg_MANUAL)
    get_filename_component(page ${arg_MANUAL} NAME)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
    add_custom_command(
      OUTPUT ${compressed}
      COMMAND gzip -9 -n -c ${arg_MANUAL} > ${compressed}
      DEPENDS ${arg_MANUAL}
      COMMENT "Manual page ${page}")
    add_custom_target(${target}_manual ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  if(arg_DATA)
    install(FILES ${arg_DATA} DESTINATION ${PV_DATA_FOLDER})
  endif()
endfunction()
