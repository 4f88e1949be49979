list(APPEND SW58302_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/IcmpEchoClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessFileLock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SerialPorts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Terminal.cpp)
if(WIN32)
    # The ICMP service and the socket library; the core target exists once src/ is read.
    cmake_language(DEFER CALL target_link_libraries sw58302_core PRIVATE iphlpapi ws2_32)
endif()
