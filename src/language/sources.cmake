list(APPEND SW58302_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DefaultTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LanguageFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtTranslations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ULanguage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowEntries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LanguageCheck.cpp)
