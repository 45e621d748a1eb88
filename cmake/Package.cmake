# The Debian package of the host programs, with what cmake --install puts in place:
#   cpack -G DEB   (in the build directory)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME palaver-setup)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Palaver chat set-up programs for the sysop, on a simulated PC in the terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "pvsetup edits the configuration file of the Palaver chat add-on (palaver.cnf) full screen; pcdos is a DOS session in which to try the resident chat-key chooser TALKKEY over a stand-in board host. They are DOS programs for 80 x 25 text mode, run here on a faithful simulated IBM PC shown in the terminal.")
set(CPACK_PACKAGE_CONTACT "Palaver set-up maintainers <palaver-setup@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link to, found by dpkg-shlibdeps; the sound library is
# loaded only when there is sound to play.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libasound2)
include(CPack)
