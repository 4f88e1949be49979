# Configuration archives: export and import, and the check of an archive's files against the
# program's own readers (settings, history, device check), which is why they sit above those folders.
list(APPEND SW58302_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ArchiveEntryNames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigurationArchive.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigurationContent.cpp)
