# The run's application state and text table: owned by the program, read by the windows and the
# companion tool. The core never includes them; it gets plain arguments.
list(APPEND SW58302_STATE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ApplicationState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RunTexts.cpp)
