# The plain byte-pair encoder as a library, shared by the identity tests and the benchmark so
# that both measure against the same rendering. Included from tests/byte_pair and bench/;
# whichever is configured first defines the target.
include_guard(GLOBAL)

add_library(quor_byte_pair_reference STATIC ${CMAKE_CURRENT_LIST_DIR}/reference_byte_pair_encoder.cpp)
target_include_directories(quor_byte_pair_reference PUBLIC ${PROJECT_SOURCE_DIR})
quor_set_warnings(quor_byte_pair_reference)
# Most of its time goes to the scan of the 8192 counts, a loop of seven instructions whose
# speed depends on where it lands in the binary: the same source ran at 4.9 or 8.4 MB/s on
# index records depending on the build. Starting every loop on a 64-byte line keeps it at its
# fast pace in every build, so the benchmark's yardstick (and the ratios it prints) stays put
# and errs on the side of a fast plain rendering.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(quor_byte_pair_reference PRIVATE -falign-loops=64)
endif()
