# The run's application state and text table: owned by the program and read by the main window,
# which hands what a window needs to it. The core never includes them; it gets plain arguments.
list(APPEND SW58302_STATE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ApplicationState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RunTexts.cpp)
