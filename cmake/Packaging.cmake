# The packages a user unpacks or installs, made by cpack from the install
# rules: a .tar.gz and a .deb on Linux, a .zip on Windows, each holding the
# licence (Apache-2.0). Their version is the project's.
include(GNUInstallDirs)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Exact geometric predicates and exact number types on binary64")
set(CPACK_PACKAGE_CONTACT "QORCloudExactPredicates maintainers")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR TGZ DEB)
endif()

# The .deb: named as Debian names packages, its dependencies found by
# dpkg-shlibdeps, and Debian's machine-readable licence statement in its
# documentation directory (cmake/CPackGenerators.cmake adds it to that
# package alone; a CPACK_ variable reaches it).
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Orient2D, Orient3D, InCircle and InSphere with exact signs, their batch
forms, exact expansions and their quotients, outward-rounded intervals and
per-thread rounding control: the shared library, its C and C++ headers, a
CMake package and a pkg-config file.")
string(TOLOWER ${PROJECT_NAME} QORCLD_DEBIAN_PACKAGE)
set(CPACK_QORCLD_DEBIAN_EXTRA_FILES ${CMAKE_BINARY_DIR}/debian-extra-files)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian-copyright.in
  ${CPACK_QORCLD_DEBIAN_EXTRA_FILES}/usr/share/doc/${QORCLD_DEBIAN_PACKAGE}/copyright @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackGenerators.cmake)

include(CPack)
