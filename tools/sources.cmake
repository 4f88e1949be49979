# sw58302-tool: the command-line companion, built from the same core library as the configurator.
# Each subcommand lives in its own file and is listed in ToolMain.cpp.
add_executable(sw58302-tool
    ${CMAKE_CURRENT_LIST_DIR}/ToolMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ToolCommand.h
    ${CMAKE_CURRENT_LIST_DIR}/CommandLine.h
    ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TerminalDevice.h
    ${CMAKE_CURRENT_LIST_DIR}/TerminalDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BuildImagesCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CheckCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DumpCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LangCheckCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigurationCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HistoryCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateCommand.cpp)
# Qt Gui (not Widgets) for the report's PDF.
target_link_libraries(sw58302-tool PRIVATE sw58302_core sw58302_state sw58302_report sw58302_warnings)
