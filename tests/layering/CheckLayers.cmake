# Fails when an engine file includes a header of an engine folder above its own.
# Run as: cmake -DSRC=<src folder> -P CheckLayers.cmake
# With -DSERVER=<server folder> instead, checks the server's units (see below).
#
# The engine folders from the bottom up; a file may include its own folder and any
# folder below it. The views and the programs' main files (cmake/SourceKinds.cmake)
# are not checked: they may include any engine header. There are no named
# exceptions: what a lower folder needs from a higher one it declares itself, as an
# interface the higher one implements (strategy/StrategyPlugIns.h).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/SourceKinds.cmake)
set(layers table net shoes roads stats contracts bets strategy verdict script plugins app rooms online)

# The server: its features (accounts, chat, sharing, scoring) stand beside each other on
# the core (connections and sessions, the command table, the store's interface, the
# rooms): a feature includes no other feature and reaches the store only through its
# interface (Store.h, never Database.h); the core includes no feature. Only the server
# itself (Server.cpp) and the program (main.cpp) wire features together.
set(server_features Accounts Chat Scoring Sharing)

# The headers and sources under the folder named by the variable `var`, relative to
# it; the variable is made absolute (a relative folder would glob nothing and pass).
function(sources_in var glob out)
  get_filename_component(folder "${${var}}" ABSOLUTE)
  file(${glob} found RELATIVE ${folder} ${folder}/*.h ${folder}/*.cpp)
  if(NOT found)
    message(FATAL_ERROR "CheckLayers.cmake: no sources in ${folder}")
  endif()
  set(${var} ${folder} PARENT_SCOPE)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(report heading passed)
  if(ARGN)
    list(JOIN ARGN "\n  " text)
    message(FATAL_ERROR "${heading}:\n  ${text}")
  endif()
  message(STATUS "${passed}")
endfunction()

set(failures "")
if(SERVER)
  sources_in(SERVER GLOB files)
  foreach(file ${files})
    get_filename_component(unit ${file} NAME_WE)
    list(FIND server_features ${unit} feature)
    if(unit MATCHES "^(Server|main)$")
      continue()   # the wiring
    endif()
    file(STRINGS ${SERVER}/${file} includes REGEX "^#include \"[A-Za-z]+\\.h\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([A-Za-z]+)\\.h\".*" "\\1" header "${line}")
      if(header STREQUAL unit)
        continue()
      endif()
      list(FIND server_features ${header} included)
      if(header STREQUAL "Server")
        list(APPEND failures "${file} includes Server.h: only main wires the server")
      elseif(NOT included EQUAL -1 AND NOT feature EQUAL -1)
        list(APPEND failures "${file} includes ${header}.h: a feature includes no other feature")
      elseif(NOT included EQUAL -1)
        list(APPEND failures "${file} includes ${header}.h: the core includes no feature")
      elseif(header STREQUAL "Database" AND NOT feature EQUAL -1)
        list(APPEND failures "${file} includes Database.h: a feature reaches the store through Store.h")
      endif()
    endforeach()
  endforeach()
  report("Server units cross" "Server features stand apart" ${failures})
  return()
endif()

if(NOT SRC)
  message(FATAL_ERROR "CheckLayers.cmake: give -DSRC=<src folder>")
endif()
sources_in(SRC GLOB_RECURSE files)
foreach(file ${files})
  zavuv_source_kind(${file} kind)
  if(NOT kind STREQUAL "engine")
    continue()
  endif()
  string(REGEX MATCH "^[^/]+" folder ${file})
  list(FIND layers ${folder} own)
  if(own EQUAL -1)
    list(APPEND failures "${file}: the folder ${folder} has no place in the engine's layers")
    continue()
  endif()
  file(STRINGS ${SRC}/${file} includes REGEX "^#include \"[a-z]+/[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([a-z]+)/([^\"]+)\".*" "\\1/\\2" header "${line}")
    string(REGEX MATCH "^[^/]+" target ${header})
    list(FIND layers ${target} level)
    if(level GREATER own)
      list(APPEND failures "${file} includes ${header}: ${target} is above ${folder}")
    endif()
  endforeach()
endforeach()
report("Engine folders include upwards" "Engine folders depend one way" ${failures})
