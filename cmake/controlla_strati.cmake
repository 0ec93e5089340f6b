# The layers of the sources, lowest first: diagnostica <- sources <- compiler <-
# tools <- (the language server, the import) <- driver (documents sit beside
# the compiler). A file may include its own layer and the
# ones below, never one above; within the tools, reading compiled files sits
# under the drawings and the page, and those under the compile-from-sources
# glue. Run as: cmake -DRADICE=<tree holding src/> -P controlla_strati.cmake
# It prints every include that runs upward and fails if there is one.
cmake_minimum_required(VERSION 3.25)
if(NOT RADICE)
  message(FATAL_ERROR "RADICE not given")
endif()

# Each folder (longest first, so a subfolder wins over its parent) with the
# folders its files may not include.
set(_cartelle
  "strumenti/letture|strumenti/disegni/;strumenti/compilazione/;lsp/;importa/;driver/"
  "strumenti/disegni|strumenti/compilazione/;lsp/;importa/;driver/"
  "strumenti/compilazione|lsp/;importa/;driver/"
  "strumenti|strumenti/disegni/;strumenti/compilazione/;lsp/;importa/;driver/"
  "lsp|importa/;driver/"
  "importa|lsp/;driver/"
  "documents|strumenti/;lsp/;importa/;driver/"
  "compiler|documents/;strumenti/;lsp/;importa/;driver/"
  "sources|compiler/;documents/;strumenti/;lsp/;importa/;driver/"
  "diagnostica|sources/;compiler/;documents/;strumenti/;lsp/;importa/;driver/")
# Known exceptions, each with the reason it stands for now (none today).
set(_eccezioni "")

file(GLOB_RECURSE _file RELATIVE ${RADICE}/src ${RADICE}/src/*.h ${RADICE}/src/*.cpp)
list(SORT _file)
set(_violazioni 0)
foreach(_f IN LISTS _file)
  set(_vietate "")
  foreach(_c IN LISTS _cartelle)
    string(REPLACE "|" ";" _coppia "${_c}")
    list(GET _coppia 0 _cartella)
    if(_f MATCHES "^${_cartella}/[^/]+$")
      string(REPLACE "|" ";" _resto "${_c}")
      list(REMOVE_AT _resto 0)
      set(_vietate ${_resto})
      break()
    endif()
  endforeach()
  if(NOT _vietate)
    continue()
  endif()
  file(STRINGS ${RADICE}/src/${_f} _righe REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(_r IN LISTS _righe)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" _incluso "${_r}")
    if("${_f}|${_incluso}" IN_LIST _eccezioni)
      continue()
    endif()
    foreach(_v IN LISTS _vietate)
      string(FIND "${_incluso}" "${_v}" _dove)
      if(_dove EQUAL 0)
        message("src/${_f}: includes \"${_incluso}\", a layer above its own")
        math(EXPR _violazioni "${_violazioni} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(_violazioni GREATER 0)
  message(FATAL_ERROR "${_violazioni} include(s) running up the layers")
endif()
