list(APPEND SW58302_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ParGenFields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParGenLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParGenModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParGenPlausibility.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParGenRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParGenWords.cpp)
list(APPEND SW58302_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CategoryPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UParGen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UParGenPanels.cpp)
