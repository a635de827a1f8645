# Writes a header that holds a text file as a string constant:
#   cmake -DINPUT=<file> -DOUTPUT=<header> -DNAME=<constant> -P embed_text.cmake
file(READ ${INPUT} text)
if(text MATCHES "\\)rptlink_embed\"")
  message(FATAL_ERROR "${INPUT} holds the embedding delimiter")
endif()
file(WRITE ${OUTPUT}.new "// Made from ${INPUT} by the build.\n#pragma once\n#include <string_view>\n"
  "inline constexpr std::string_view ${NAME} = R\"rptlink_embed(${text})rptlink_embed\";\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
