# The guard of the library order fed each way round it; every one must be refused,
# and the same small tree without it must pass.
# usage: cmake -DROOT=<source dir> -DWORK=<scratch dir> -P layer_guard_test.cmake

cmake_minimum_required(VERSION 3.25)
set(PROJECT_SOURCE_DIR ${ROOT})
include(${ROOT}/cmake/LibraryOrder.cmake)
set(failures 0)
macro(fail text)
  message("FAIL: ${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# ---- the include check, on a small tree of its own ----
# A tree: client/lo (df_lo), client/hi (df_hi, uses df_lo), client/lo/deeper (df_deeper,
# uses df_lo), tests/t (a test of df_lo with a shared header), servers/s (df_s).
set(units [[
df_lo;library;client/lo;
df_hi;library;client/hi;df_lo
df_deeper;library;client/lo/deeper;df_lo
df_lo_test;librarytest;client/lo;df_lo,df_hi
t_test;test;tests/t;df_lo
]])
set(cleanFiles
  "client/lo/lo.h|#pragma once"
  "client/lo/lo.cpp|#include \"client/lo/lo.h\"\n#include <vector>\n#include \"lo.h\""
  "client/lo/lo_test.cpp|#include \"client/lo/lo.h\"\n#include \"client/hi/hi.h\"\n#include \"tests/t/helper.h\""
  "client/hi/hi.h|#pragma once\n#include \"client/lo/lo.h\"\n#include <client/lo/lo.h>"
  "client/hi/hi.cpp|#include \"client/hi/hi.h\""
  "client/lo/deeper/deeper.h|#pragma once\n#include \"client/lo/lo.h\""
  "tests/t/helper.h|#pragma once\n#include \"client/lo/lo.h\""
  "tests/t/t_test.cpp|#include \"tests/t/helper.h\"\n#include \"helper.h\"")

function(make_tree name)
  set(tree ${WORK}/${name})
  file(REMOVE_RECURSE ${tree})
  foreach(entry IN LISTS cleanFiles ARGN)
    string(FIND "${entry}" "|" bar)
    string(SUBSTRING "${entry}" 0 ${bar} path)
    math(EXPR from "${bar} + 1")
    string(SUBSTRING "${entry}" ${from} -1 text)
    string(REPLACE "\\n" "\n" text "${text}")
    file(WRITE ${tree}/${path} "${text}\n")
  endforeach()
  file(WRITE ${tree}/units.txt "${units}")
endfunction()

function(run_check name out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/${name} -DUNITS=${WORK}/${name}/units.txt
                  -P ${ROOT}/cmake/check_includes.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${out} "${rc}|${text}" PARENT_SCOPE)
endfunction()

make_tree(clean)
run_check(clean result)
if(NOT result MATCHES "^0\\|")
  fail("the clean tree is refused: ${result}")
endif()

# name | the file added | what the refusal must say
set(includeCases
  "angle brackets into a library above|client/lo/up.h|#include <client/hi/hi.h>|of df_hi, which it does not depend on"
  "a relative include up and across|client/lo/across.cpp|#include \"../hi/hi.h\"|relative to its folder"
  "a relative include into a subfolder|client/lo/down.cpp|#include \"deeper/deeper.h\"|relative to its folder"
  "a product file named like a fake|client/lo/fake_clock.h|#include \"client/hi/hi.h\"|of df_hi, which it does not depend on"
  "a product file named like a fixture|client/lo/stores_fixture.h|#include \"client/hi/hi.h\"|of df_hi, which it does not depend on"
  "a product file named like test support|client/lo/test_support.cpp|#include \"client/hi/hi.h\"|of df_hi, which it does not depend on"
  "a product file using a test folder's header|client/lo/uses_tests.cpp|#include \"tests/t/helper.h\"|which is test code"
  "a source in a folder that is no unit|client/lo/hidden/hidden.cpp|#include \"client/hi/hi.h\"|is in no unit's folder")
foreach(case IN LISTS includeCases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 what)
  list(GET parts 1 path)
  list(GET parts 2 text)
  list(GET parts 3 expected)
  string(MAKE_C_IDENTIFIER "${what}" name)
  make_tree(${name} "${path}|${text}")
  run_check(${name} result)
  if(result MATCHES "^0\\|")
    fail("${what}: not refused")
  elseif(NOT result MATCHES "${expected}")
    fail("${what}: refused for another reason: ${result}")
  endif()
endforeach()

# ---- the order check, on units recorded by hand ----
function(record name kind dir deps)
  set_property(GLOBAL APPEND PROPERTY DF_UNITS ${name})
  set_property(GLOBAL PROPERTY DF_UNIT_DIR_${name} ${dir})
  set_property(GLOBAL PROPERTY DF_UNIT_KIND_${name} ${kind})
  set_property(GLOBAL PROPERTY DF_UNIT_DEPS_${name} "${deps}")
endfunction()

function(order_case what expected)
  set_property(GLOBAL PROPERTY DF_UNITS "")
  set(DF_ORDER_platform df_p1 df_p2)
  set(DF_ORDER_client df_c1)
  set(DF_ORDER_app df_a1)
  set(DF_ORDER_servers df_s1)
  record(df_p1 library platform/p1 "")
  record(df_c1 library client/c1 "df_p1")
  record(df_a1 library app/a1 "df_c1")
  foreach(extra IN LISTS ARGN)
    string(REPLACE "|" ";" parts "${extra}")
    list(GET parts 0 name)
    list(GET parts 1 kind)
    list(GET parts 2 dir)
    list(LENGTH parts n)
    set(deps "")
    if(n GREATER 3)
      list(GET parts 3 deps)
      string(REPLACE "," ";" deps "${deps}")
    endif()
    record(${name} ${kind} ${dir} "${deps}")
  endforeach()
  df_order_errors(errors)
  if(expected STREQUAL "")
    if(errors)
      fail("${what}: refused: ${errors}")
    endif()
  elseif(NOT errors)
    fail("${what}: not refused")
  elseif(NOT errors MATCHES "${expected}")
    fail("${what}: refused for another reason: ${errors}")
  endif()
endfunction()

order_case("the clean order" "" "df_p2|library|platform/p2|df_p1" "df_s1|library|servers/s1|df_p2")
order_case("a cycle between platform libraries" "df_p1 depends on df_p2, which comes after it in DF_ORDER_platform"
  "df_p2|library|platform/p2|df_p1" "df_p1|library|platform/p1|df_p2")
order_case("a platform library missing from the order" "df_p3 \\(platform/p3\\) is not in DF_ORDER_platform"
  "df_p3|library|platform/p3|df_p1")
order_case("a server library using a client library" "df_s1 \\(servers\\) depends on df_c1 of client"
  "df_s1|library|servers/s1|df_c1")
order_case("a server library using an app library" "df_s1 \\(servers\\) depends on df_a1 of app"
  "df_s1|library|servers/s1|df_a1")
order_case("the server program using a client library" "discfootball-server \\(servers\\) depends on df_c1"
  "discfootball-server|executable|servers/main|df_c1")
order_case("a library folder nested under a library that uses it" "platform/p1/inner \\(df_p2\\) is nested under platform/p1"
  "df_p2|library|platform/p1/inner|" "df_p1|library|platform/p1|df_p2")
order_case("a library using the client from the platform" "df_p2 \\(platform\\) depends on df_c1 of the later layer client"
  "df_p2|library|platform/p2|df_c1")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} way(s) round the library order got through")
endif()
message("every way round the library order is refused")
