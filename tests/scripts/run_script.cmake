# Runs the game on one script and checks its exit code (0 unless EXPECT_CODE) and,
# when given, a text in its output. Screenshots of the script land in SHOTS.
# With -DSERVER (discfootball-server) the game plays against a fresh local server;
# -DSERVER_STOPPED=ON stops it before the game starts; -DPLAYER="NAME PASSWORD"
# registers that player on it first (several, separated by an escaped ";", each);
# -DNEXT="A;B" plays those scripts on the game's
# next starts (same data folder), -DSTOP_BEFORE_NEXT=ON with the server stopped by then.
# -DGAME -DSCRIPT -DSIZE -DSHOTS [-DARGS] [-DSERVER] [-DWRAPPER=xvfb-run] [-DEXPECT_CODE] [-DEXPECT_TEXT]
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED EXPECT_CODE)
  set(EXPECT_CODE 0)
endif()
file(MAKE_DIRECTORY ${SHOTS})
set(command ${GAME} ${ARGS} --size ${SIZE} --script ${SCRIPT})
if(WRAPPER)
  set(command ${WRAPPER} -a -s "-screen 0 ${SIZE}x24" ${command})
endif()
if(SERVER)
  set(options)
  if(SERVER_STOPPED)
    set(options --stopped)
  endif()
  # One --player NAME PASSWORD for each "# player:" line of the script.
  string(REPLACE "\\;" ";" PLAYER "${PLAYER}")
  foreach(line IN LISTS PLAYER)
    separate_arguments(player UNIX_COMMAND "${line}")
    list(APPEND options --player ${player})
  endforeach()
  # Several next starts come as one word with escaped separators: a list again.
  string(REPLACE "\\;" ";" NEXT "${NEXT}")
  foreach(next IN LISTS NEXT)
    list(APPEND options --next ${next})
  endforeach()
  if(STOP_BEFORE_NEXT)
    list(APPEND options --stop-before-next)
  endif()
  set(command bash ${CMAKE_CURRENT_LIST_DIR}/with_server.sh ${options} ${SERVER} ${command})
endif()
# Each next start of the game gets its own two minutes on a loaded machine.
list(LENGTH NEXT starts)
math(EXPR limit "240 + 120 * ${starts}")
execute_process(COMMAND ${command} WORKING_DIRECTORY ${SHOTS} RESULT_VARIABLE code
  OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${limit})
message("${out}${err}")
if(NOT code STREQUAL "${EXPECT_CODE}")
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}")
endif()
# "# canary: TEXT" lines of the script: texts (card data) that must be in no output of
# the game (with_server.sh looks for them in the data folders and the server's log).
file(STRINGS ${SCRIPT} canaries REGEX "^# canary: ")
foreach(line IN LISTS canaries)
  string(REPLACE "# canary: " "" canary "${line}")
  string(FIND "${out}${err}" "${canary}" at)
  if(NOT at LESS 0)
    message(FATAL_ERROR "the game's output holds \"${canary}\"")
  endif()
endforeach()
# "# output: TEXT" lines: texts the game's output must hold (a link it opened).
file(STRINGS ${SCRIPT} outputs REGEX "^# output: ")
foreach(line IN LISTS outputs)
  string(REPLACE "# output: " "" wanted "${line}")
  string(FIND "${out}${err}" "${wanted}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the game's output does not hold \"${wanted}\"")
  endif()
endforeach()
if(EXPECT_TEXT)
  string(FIND "${out}${err}" "${EXPECT_TEXT}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the output does not say \"${EXPECT_TEXT}\"")
  endif()
endif()
