# Read by cpack once per generator: what differs between the packages.
if(CPACK_GENERATOR STREQUAL "DEB")
  list(APPEND CPACK_INSTALLED_DIRECTORIES "${CPACK_QORCLD_DEBIAN_EXTRA_FILES};.")
endif()
