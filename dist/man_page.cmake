# Makes the man page of one command of quor (or of the window) from its own --help with
# help2man, and names the page after the command rather than after the program that runs it.
# The page is written beside OUTPUT uncompressed (to read it with man -l) and as OUTPUT, gzip -9n.
#   cmake -DHELP2MAN=... -DGZIP=... -DPROGRAM=... -DCOMMAND=<compress|...|empty> -DPAGE_NAME=quor-compress
#         -DDESCRIPTION=... -DVERSION=... -DINCLUDE=<file or empty> -DOUTPUT=<page>.1.gz -P man_page.cmake
set(help_option "--help")
if(COMMAND)
  set(help_option "${COMMAND} --help")
endif()
set(include_args)
if(INCLUDE)
  set(include_args "--include=${INCLUDE}")
endif()
string(REGEX REPLACE "\\.gz$" "" page_file "${OUTPUT}")
execute_process(
  COMMAND "${HELP2MAN}" --no-info --section=1 "--name=${DESCRIPTION}" "--version-string=${VERSION}"
          "--help-option=${help_option}" ${include_args} "--output=${page_file}" "${PROGRAM}"
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${PAGE_NAME}: ${errors}")
endif()

get_filename_component(program_name "${PROGRAM}" NAME)
file(READ "${page_file}" page)
string(TOUPPER "${program_name}" program_title)
string(TOUPPER "${PAGE_NAME}" page_title)
string(REPLACE ".TH ${program_title} " ".TH ${page_title} " page "${page}")
string(REPLACE ".SH NAME\n${program_name} \\- " ".SH NAME\n${PAGE_NAME} \\- " page "${page}")
file(WRITE "${page_file}" "${page}")
execute_process(COMMAND "${GZIP}" -9nc "${page_file}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${PAGE_NAME}")
endif()
