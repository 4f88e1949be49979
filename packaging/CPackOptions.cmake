# Read by cpack before it builds the package.
# The shipped language files have non-ASCII names (Español.lng, Français.lng); the archive writer
# can store them only under a UTF-8 locale, and fails with "Can't lstat" under the C locale.
set(_sw58302_ctype "$ENV{LC_ALL}")
if(_sw58302_ctype STREQUAL "")
    set(_sw58302_ctype "$ENV{LC_CTYPE}")
endif()
if(_sw58302_ctype STREQUAL "")
    set(_sw58302_ctype "$ENV{LANG}")
endif()
if(NOT _sw58302_ctype MATCHES "[Uu][Tt][Ff]-?8")
    message(FATAL_ERROR "cpack needs a UTF-8 locale for the language file names; run: LC_ALL=C.UTF-8 cpack -G DEB")
endif()
