list(APPEND SW58302_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DeviceCheckPlan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CheckReport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceCheckRecord.cpp)
list(APPEND SW58302_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UDeviceCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceCheckEntry.cpp)
# Qt's Modbus PDU keeps an exception's function code (0x80 | code) in its FunctionCode enum, out of
# the enum's range; its inline accessors would trip the sanitizer's enum check in our code.
if(SW58302_SANITIZE)
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DeviceCheck.cpp PROPERTIES COMPILE_OPTIONS -fno-sanitize=enum)
endif()
