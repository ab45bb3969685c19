# QUOR_SANITIZE applies to every target of the build (libraries and tests alike),
# so that instrumented and plain code are never mixed.
if(QUOR_SANITIZE)
  if(MSVC)
    message(FATAL_ERROR "QUOR_SANITIZE is for GCC and Clang")
  endif()
  add_compile_options(-fsanitize=${QUOR_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${QUOR_SANITIZE})
endif()

# The libFuzzer programs need every target built with its coverage hooks; only the programs
# themselves link libFuzzer's main (tests/fuzz).
if(QUOR_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUOR_BUILD_FUZZERS needs Clang (the fuzz preset sets it)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
