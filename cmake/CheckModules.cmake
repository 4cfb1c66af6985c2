cmake_minimum_required(VERSION 3.25)
# Checks the game's module boundaries (run by the module_deps test):
#   cmake -DROOT=<source dir> -DTABLE=<build dir>/game_modules.txt -P cmake/CheckModules.cmake
# TABLE has one line per game module, "name:dep;dep;...", written by tilecove_game_module().
# Fails on an include of a game folder that the including module does not declare (a module is
# its folder with every subfolder), on a game folder that declares no module, on a cycle among
# the declared dependencies, on an include across the layers (engine/ knows nothing of host/ and
# game/; host/ nothing of game/; nothing shipped includes the test code or the SDL backend
# except the backend itself), and on a quoted include in the shipped code that is not written
# from the project root ("game/frame/Screen.h", never "Screen.h" or "../frame/Screen.h"), since
# the module rule reads the folder from that path.

if(NOT ROOT OR NOT TABLE)
  message(FATAL_ERROR "usage: cmake -DROOT=<src> -DTABLE=<table> -P CheckModules.cmake")
endif()

set(errors "")
macro(fail text)
  string(APPEND errors "  ${text}\n")
endmacro()

# --- the declared modules --------------------------------------------------------------------
file(STRINGS ${TABLE} lines)
set(modules "")
foreach(line ${lines})
  string(REPLACE ":" ";" parts "${line}")
  list(GET parts 0 name)
  list(LENGTH parts n)
  set(deps "")
  if(n GREATER 1)
    list(SUBLIST parts 1 -1 deps)
  endif()
  list(APPEND modules ${name})
  set(DEPS_${name} ${deps})
endforeach()

file(GLOB game_dirs LIST_DIRECTORIES true ${ROOT}/game/*)
foreach(dir ${game_dirs})
  if(IS_DIRECTORY ${dir})
    get_filename_component(name ${dir} NAME)
    if(NOT name IN_LIST modules)
      fail("game/${name}/ is no declared module (add tilecove_game_module(${name} DEPS ...))")
    endif()
  endif()
endforeach()

# Every include line of a file: the quoted or bracketed name.
function(includes_of file out)
  file(STRINGS ${file} found REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(names "")
  foreach(line ${found})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" inc "${line}")
    list(APPEND names "${inc}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# --- includes written from the project root ---------------------------------------------------
# Every quoted include of the shipped code names a file by its path from the project root.
set(roots engine host game app tools bench)
string(REPLACE ";" "|" root_pattern "${roots}")
foreach(folder ${roots})
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(f ${files})
    file(RELATIVE_PATH rel ${ROOT} ${f})
    file(STRINGS ${f} found REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${found})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
      if(NOT inc MATCHES "^(${root_pattern}|tests)/" OR inc MATCHES "(^|/)\\.\\.?/"
         OR NOT EXISTS ${ROOT}/${inc})
        fail("${rel} includes \"${inc}\": write includes from the project root")
      endif()
    endforeach()
  endforeach()
endforeach()

# --- includes between game modules -----------------------------------------------------------
foreach(m ${modules})
  file(GLOB_RECURSE files ${ROOT}/game/${m}/*.h ${ROOT}/game/${m}/*.cpp)
  foreach(f ${files})
    file(RELATIVE_PATH rel ${ROOT} ${f})
    includes_of(${f} incs)
    foreach(inc ${incs})
      if(inc MATCHES "^game/([A-Za-z0-9_]+)/")
        set(target ${CMAKE_MATCH_1})
        if(NOT target STREQUAL m AND NOT target IN_LIST DEPS_${m})
          fail("${rel} includes ${inc}: module ${m} does not depend on ${target}")
        endif()
      elseif(inc MATCHES "^game/")
        fail("${rel} includes ${inc}: the whole-game files are for the programs, not the modules")
      endif()
    endforeach()
  endforeach()
endforeach()

# --- cycles among the declared dependencies --------------------------------------------------
function(visit m path)
  if(m IN_LIST path)
    list(APPEND path ${m})
    string(REPLACE ";" " -> " shown "${path}")
    set(CYCLE "${shown}" PARENT_SCOPE)
    return()
  endif()
  list(APPEND path ${m})
  foreach(d ${DEPS_${m}})
    if(NOT d IN_LIST modules)
      set(CYCLE "" PARENT_SCOPE)
      continue()
    endif()
    visit(${d} "${path}")
    if(CYCLE)
      set(CYCLE "${CYCLE}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()
foreach(m ${modules})
  foreach(d ${DEPS_${m}})
    if(NOT d IN_LIST modules)
      fail("module ${m} depends on ${d}, which is no module")
    endif()
  endforeach()
  set(CYCLE "")
  visit(${m} "")
  if(CYCLE)
    fail("dependency cycle: ${CYCLE}")
    break()
  endif()
endforeach()

# --- the layers ------------------------------------------------------------------------------
# folder @ include pattern it must not use @ why
set(rules
  "engine@^(game|host|tests|tools|app)/@the engine knows nothing of the game"
  "host@^(game|tests|tools|app)/@the host channel knows nothing of the game"
  "host@^engine/(sdl|testing)/@the host channel uses the engine's services only"
  "game@^(tests|tools|app)/@the game does not include test or tool code"
  "game@^engine/(sdl|testing)/@the game does not include the backend or the test driver"
  "game@^SDL@the game does not include SDL")
foreach(rule ${rules})
  string(REPLACE "@" ";" r "${rule}")
  list(GET r 0 folder)
  list(GET r 1 pattern)
  list(GET r 2 why)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(f ${files})
    file(RELATIVE_PATH rel ${ROOT} ${f})
    includes_of(${f} incs)
    foreach(inc ${incs})
      if(inc MATCHES "${pattern}")
        fail("${rel} includes ${inc}: ${why}")
      endif()
    endforeach()
  endforeach()
endforeach()
# The engine's core never reaches into its backend or its test driver.
file(GLOB_RECURSE core_files ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp)
foreach(f ${core_files})
  file(RELATIVE_PATH rel ${ROOT} ${f})
  if(rel MATCHES "^engine/(sdl|testing)/")
    continue()
  endif()
  includes_of(${f} incs)
  foreach(inc ${incs})
    if(inc MATCHES "^engine/(sdl|testing)/" OR inc MATCHES "^SDL")
      fail("${rel} includes ${inc}: the engine's core does not depend on its backend or driver")
    endif()
  endforeach()
endforeach()

if(errors)
  message(FATAL_ERROR "module boundaries broken:\n${errors}")
endif()
list(LENGTH modules count)
message(STATUS "module boundaries hold: ${count} game modules")
