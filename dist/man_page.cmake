# Makes the man page of one command of quor (or of the window) from its own --help with
# help2man, and names the page after the command rather than after the program that runs it.
#   cmake -DHELP2MAN=... -DPROGRAM=... -DCOMMAND=<compress|...|empty> -DPAGE_NAME=quor-compress
#         -DDESCRIPTION=... -DVERSION=... -DINCLUDE=<file or empty> -DOUTPUT=... -P man_page.cmake
set(help_option "--help")
if(COMMAND)
  set(help_option "${COMMAND} --help")
endif()
set(include_args)
if(INCLUDE)
  set(include_args "--include=${INCLUDE}")
endif()
execute_process(
  COMMAND "${HELP2MAN}" --no-info --section=1 "--name=${DESCRIPTION}" "--version-string=${VERSION}"
          "--help-option=${help_option}" ${include_args} "--output=${OUTPUT}" "${PROGRAM}"
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${PAGE_NAME}: ${errors}")
endif()

get_filename_component(program_name "${PROGRAM}" NAME)
file(READ "${OUTPUT}" page)
string(TOUPPER "${program_name}" program_title)
string(TOUPPER "${PAGE_NAME}" page_title)
string(REPLACE ".TH ${program_title} " ".TH ${page_title} " page "${page}")
string(REPLACE ".SH NAME\n${program_name} \\- " ".SH NAME\n${PAGE_NAME} \\- " page "${page}")
file(WRITE "${OUTPUT}" "${page}")
