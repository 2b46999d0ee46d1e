# cmake -DFILE=<path> -P .ci/check_json.cmake: fails unless the file holds one
# JSON object and nothing else (CI has no other JSON reader).
file(READ "${FILE}" text)
string(JSON type ERROR_VARIABLE problem TYPE "${text}")
if(problem OR NOT type STREQUAL "OBJECT")
  message(FATAL_ERROR "${FILE} is not a JSON object: ${problem}\n${text}")
endif()
