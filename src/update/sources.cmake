list(APPEND SW58302_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EchoTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdaterRun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateParameters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateSequence.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateLock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BatchSelection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BatchUpdate.cpp)
list(APPEND SW58302_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UBoot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UHistory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BatchRowTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UBatchUpdate.cpp)
