# The report actions of Step 5 on the real program model and report, with a
# stand-in mail program on PATH that records what it was given.
if(TARGET dorlix_report_output)
  dorlix_add_gtest(test_session_report_actions
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ReportActions.cpp
    LIBS dorlix_session dorlix_gtest_qt_main)
  target_compile_definitions(test_session_report_actions PRIVATE DORLIX_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
endif()

# The example plant's report written as PDF and read back with poppler.
if(TARGET dorlix_report_output)
  dorlix_add_gtest(test_energy_report_pdf
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_EnergyReportPdf.cpp
    LIBS dorlix_session dorlix_gtest_qt_main)
  target_compile_definitions(test_energy_report_pdf PRIVATE DORLIX_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
endif()
