list(APPEND SW58302_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CommissioningReport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportDetails.cpp)
# The document, its PDF and its printout need Qt Gui (and Print Support for the printer); they
# live apart from the core so that the companion tool can make a PDF without widgets.
list(APPEND SW58302_REPORT_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ReportDocument.cpp)
list(APPEND SW58302_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ReportActions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UReportDetails.cpp)
