# chmlib (Debian libchm-dev), which reads compiled help files, as one imported target for every
# user: the help file layer, the check program, the tests and the fuzz targets.
#   find_package(Chmlib REQUIRED) -> Chmlib::Chmlib
find_path(CHMLIB_INCLUDE_DIR chm_lib.h)
find_library(CHMLIB_LIBRARY chm)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Chmlib REQUIRED_VARS CHMLIB_LIBRARY CHMLIB_INCLUDE_DIR)
if(Chmlib_FOUND AND NOT TARGET Chmlib::Chmlib)
    add_library(Chmlib::Chmlib UNKNOWN IMPORTED GLOBAL)
    set_target_properties(Chmlib::Chmlib PROPERTIES
        IMPORTED_LOCATION ${CHMLIB_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${CHMLIB_INCLUDE_DIR})
endif()
mark_as_advanced(CHMLIB_INCLUDE_DIR CHMLIB_LIBRARY)
