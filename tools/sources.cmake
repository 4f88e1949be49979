# sw58302-tool: the command-line companion, built from the same core library as the configurator.
# The commands are a library of their own, so tests run them in the same process; each command
# lives in its own file with its declaration, and ToolCommands.cpp lists the declarations.
add_library(sw58302_tool_commands STATIC
    ${CMAKE_CURRENT_LIST_DIR}/RunTool.h
    ${CMAKE_CURRENT_LIST_DIR}/RunTool.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ToolCommands.h
    ${CMAKE_CURRENT_LIST_DIR}/ToolCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ToolCommand.h
    ${CMAKE_CURRENT_LIST_DIR}/CommandDeclaration.h
    ${CMAKE_CURRENT_LIST_DIR}/CommandRunner.h
    ${CMAKE_CURRENT_LIST_DIR}/CommandRunner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandLine.h
    ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandParts.h
    ${CMAKE_CURRENT_LIST_DIR}/CommandParts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TerminalDevice.h
    ${CMAKE_CURRENT_LIST_DIR}/TerminalDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ToolTexts.h
    ${CMAKE_CURRENT_LIST_DIR}/ToolTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BuildImagesCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CheckCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DumpCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LangCheckCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigurationCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HistoryCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdaterOutputFile.h
    ${CMAKE_CURRENT_LIST_DIR}/UpdaterOutputFile.cpp)
target_include_directories(sw58302_tool_commands PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# Qt Gui (not Widgets) for the report's PDF; never the run's state of the configurator.
target_link_libraries(sw58302_tool_commands PUBLIC sw58302_core sw58302_report PRIVATE sw58302_warnings)

add_executable(sw58302-tool ${CMAKE_CURRENT_LIST_DIR}/ToolMain.cpp)
target_link_libraries(sw58302-tool PRIVATE sw58302_tool_commands sw58302_warnings)
