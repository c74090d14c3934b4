# Runs assetgen on one broken source: it must fail and say what is wrong ("expect" in the source).
file(READ ${SOURCE} text)
string(JSON expect GET "${text}" expect)
execute_process(COMMAND ${ASSETGEN} --check-source ${SOURCE} --art ${ART}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "assetgen accepted ${SOURCE}: ${out}")
endif()
string(FIND "${err}" "${expect}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "assetgen refused ${SOURCE} but did not say \"${expect}\": ${err}")
endif()
message(STATUS "refused as expected: ${err}")
