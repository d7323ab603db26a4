# The report actions of Step 5 (preview, print, e-mail, export) and the mail
# hand-over; they write the report through the report's outputs.
if(TARGET dorlix_report_output)
  target_sources(dorlix_session PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MailClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportActions.cpp)
  target_link_libraries(dorlix_session PUBLIC dorlix_report_output)
endif()
