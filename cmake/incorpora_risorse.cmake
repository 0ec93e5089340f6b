# Writes a C++ header that holds asset files (the page's style sheet and
# script, the drawings' style sheets) byte for byte, so the program carries
# them and its page stays one self-contained file. Run at build time:
#   cmake -DUSCITA=<header> -DRISORSE=name=file|name=file... -P incorpora_risorse.cmake
# Each asset becomes `scenario::risorse::<name>`, a std::string_view. The
# header is rewritten only when its text changes, so an untouched asset
# rebuilds nothing.
cmake_minimum_required(VERSION 3.25)
if(NOT USCITA OR NOT RISORSE)
  message(FATAL_ERROR "USCITA and RISORSE must be given")
endif()

string(REPLACE "|" ";" _risorse "${RISORSE}")
set(_testo "// Generated at build time by cmake/incorpora_risorse.cmake: edit the asset files.\n")
string(APPEND _testo "#pragma once\n\n#include <string_view>\n\nnamespace scenario::risorse {\n")
foreach(_r IN LISTS _risorse)
  string(FIND "${_r}" "=" _uguale)
  string(SUBSTRING "${_r}" 0 ${_uguale} _nome)
  math(EXPR _da "${_uguale} + 1")
  string(SUBSTRING "${_r}" ${_da} -1 _file)
  file(READ "${_file}" _esadecimale HEX)
  # Character literals: valid for any byte, whatever the compiler's limits
  # on the length of a string literal.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," _byte "${_esadecimale}")
  string(APPEND _testo "\n// ${_file}\ninline constexpr char ${_nome}_byte[] = {\n    ${_byte}'\\0'};\n")
  string(APPEND _testo "inline constexpr std::string_view ${_nome}{${_nome}_byte, sizeof ${_nome}_byte - 1};\n")
endforeach()
string(APPEND _testo "\n}  // namespace scenario::risorse\n")

set(_nuovo "${USCITA}.nuovo")
file(WRITE "${_nuovo}" "${_testo}")
file(COPY_FILE "${_nuovo}" "${USCITA}" ONLY_IF_DIFFERENT)
file(REMOVE "${_nuovo}")
