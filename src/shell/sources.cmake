list(APPEND SW58302_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ConfigurationMenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigurationNameDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemEnd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UAbout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UNew_Project.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UOpenConf.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTessalyFirmWare.cpp)
