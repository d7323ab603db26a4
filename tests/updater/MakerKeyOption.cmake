# The build option REFITTER_MAKER_PUBLIC_KEY: hex and base64 forms of a key
# give the same bytes, an empty value gives no key, and every malformed value
# stops the build with a message naming the option. Run with
# cmake -DMAKER_KEY_MODULE=<updater/MakerKey.cmake> -P MakerKeyOption.cmake.
if(DEFINED VALUE)
  # One value on its own, run as a child so that a stop can be seen.
  include(${MAKER_KEY_MODULE})
  refitter_maker_key("${VALUE}" bytes have)
  message("${have}: ${bytes}")
  return()
endif()

set(key_bytes "0x23, 0x8f, 0xde, 0x61, 0xfc, 0xc7, 0x11, 0xd3, 0xce, 0xd2, 0xbe, 0x7b, 0x15, 0xf4, 0x2f, 0x7b, 0xc5, 0xcc, 0x3b, 0xf2, 0xae, 0x46, 0x80, 0x48, 0x42, 0x4c, 0x89, 0xb0, 0xe2, 0xa1, 0x31, 0xad")
set(good_values
  "238fde61fcc711d3ced2be7b15f42f7bc5cc3bf2ae468048424c89b0e2a131ad"
  "238FDE61FCC711D3CED2BE7B15F42F7BC5CC3BF2AE468048424C89B0E2A131AD"
  "I4/eYfzHEdPO0r57FfQve8XMO/KuRoBIQkyJsOKhMa0=")
set(bad_values
  "238fde61fcc711d3ced2be7b15f42f7bc5cc3bf2ae468048424c89b0e2a131a"
  "238fde61fcc711d3ced2be7b15f42f7bc5cc3bf2ae468048424c89b0e2a131ad00"
  "I4/eYfzHEdPO0r57FfQve8XMO/KuRoBIQkyJsOKhMa1="
  "I4/eYfzHEdPO0r57FfQve8XMO/KuRoBIQkyJsOKhMa0"
  "I4/eYfzHEdPO0r57FfQve8XMO/KuRoBIQkyJsOKhMQ=="
  "not a key"
  "0x238fde61fcc711d3ced2be7b15f42f7bc5cc3bf2ae468048424c89b0e2a131ad")

function(run_value value out_result out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} "-DVALUE=${value}" "-DMAKER_KEY_MODULE=${MAKER_KEY_MODULE}"
                          -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

foreach(value IN LISTS good_values)
  run_value("${value}" result text)
  if(NOT result EQUAL 0 OR NOT text MATCHES "^true: ${key_bytes}")
    message(SEND_ERROR "\"${value}\" should give the key: ${result} ${text}")
  endif()
endforeach()
run_value("" result text)
if(NOT result EQUAL 0 OR NOT text MATCHES "^false: 0x00, 0x00")
  message(SEND_ERROR "an empty value should give no key: ${result} ${text}")
endif()
foreach(value IN LISTS bad_values)
  run_value("${value}" result text)
  if(result EQUAL 0 OR NOT text MATCHES "REFITTER_MAKER_PUBLIC_KEY")
    message(SEND_ERROR "\"${value}\" should stop the build with a message: ${result} ${text}")
  endif()
endforeach()
