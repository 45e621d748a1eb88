# The Debian package of the host programs, with what cmake --install puts in place:
#   cmake --build build --target programs && (cd build && cpack -G DEB)
# Neither the install nor the package builds the rest (the tests) first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME palaver-setup)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Palaver chat set-up programs for the sysop, on a simulated PC")
# Lines of at most 80 characters, as Debian's package tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "pvsetup edits the configuration file of the Palaver chat add-on of a\n"
  "bulletin board (palaver.cnf) full screen: the chat parameters, the weekly\n"
  "paging hours, help on every field, and samples of the paging sounds and\n"
  "the chat colours.\n"
  "\n"
  "pcdos is a DOS session in the terminal in which to try the resident\n"
  "chat-key chooser TALKKEY over a stand-in board host.\n"
  "\n"
  "Both are DOS programs for 80 x 25 text mode, run here on a faithful\n"
  "simulated IBM PC shown in the terminal; the same sources build as real DOS\n"
  "programs.")
# Who answers for the package: whoever builds it names themselves, as Debian's tools
# take it from DEBFULLNAME and DEBEMAIL. The default is plainly no one's address.
set(PV_DEFAULT_MAINTAINER "Palaver set-up packager <packager@palaver-setup.invalid>")
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(PV_DEFAULT_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(PV_PACKAGE_MAINTAINER "${PV_DEFAULT_MAINTAINER}" CACHE STRING
    "The Debian package's maintainer, as \"Name <address>\"; also signs its changelog")
set(CPACK_PACKAGE_CONTACT "${PV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link to, found by dpkg-shlibdeps; the sound library is
# loaded only when there is sound to play.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libasound2)
include(CPack)
