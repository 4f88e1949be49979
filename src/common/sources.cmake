list(APPEND SW58302_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AtomicFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BoundedFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommonTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigurationWork.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CsvField.h
    ${CMAKE_CURRENT_LIST_DIR}/DecimalNumber.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EndSignals.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileStamp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FolderLock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HiddenCharacters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImageFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Ipv4Address.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LinkSafety.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PathNames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlainText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Result.h
    ${CMAKE_CURRENT_LIST_DIR}/TextAssignment.h
    ${CMAKE_CURRENT_LIST_DIR}/WindowsRetry.h
    ${CMAKE_CURRENT_LIST_DIR}/WorkLock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlDocument.cpp)
list(APPEND SW58302_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BusyWork.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ErrorReport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Look.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellOpen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextApplier.cpp)
