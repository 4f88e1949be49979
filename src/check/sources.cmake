list(APPEND SW58302_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DeviceCheckPlan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModbusFrames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModbusLink.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CheckReport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceCheckRecord.cpp)
list(APPEND SW58302_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UDeviceCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceCheckEntry.cpp)
