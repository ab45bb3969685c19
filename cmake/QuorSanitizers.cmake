# QUOR_SANITIZE applies to every target of the build (libraries and tests alike),
# so that instrumented and plain code are never mixed.
if(QUOR_SANITIZE)
  if(MSVC)
    message(FATAL_ERROR "QUOR_SANITIZE is for GCC and Clang")
  endif()
  add_compile_options(-fsanitize=${QUOR_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${QUOR_SANITIZE})
endif()
