list(APPEND SW58302_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ConfigurationFolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigurationOperations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StagingFolder.cpp)
