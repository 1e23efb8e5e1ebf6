# Runs while installing: writes the menu entry with the launcher's absolute path in its Exec line
# and installs it. CHIFFROLAN_DESKTOP_TEMPLATE and CHIFFROLAN_DESKTOP_STAGED are set before.

set(launcher "${CMAKE_INSTALL_PREFIX}/bin/chiffrolan")

# The Exec line quotes the path, so spaces are fine. Inside the quotes '"', '`', '$' and '\' are
# escaped with '\'; the desktop file's own string escaping then doubles every '\', and a '%' is a
# field code unless doubled.
string(REPLACE "\\" "\\\\" quoted "${launcher}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(CHIFFROLAN_DESKTOP_EXEC "\"${quoted}\"")

configure_file("${CHIFFROLAN_DESKTOP_TEMPLATE}" "${CHIFFROLAN_DESKTOP_STAGED}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${CHIFFROLAN_DESKTOP_STAGED}")
