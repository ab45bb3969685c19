# The plain byte-pair encoder as a library, shared by the identity tests and the benchmark so
# that both measure against the same rendering. Included from tests/byte_pair and bench/;
# whichever is configured first defines the target.
include_guard(GLOBAL)

add_library(quor_byte_pair_reference STATIC ${CMAKE_CURRENT_LIST_DIR}/reference_byte_pair_encoder.cpp)
target_include_directories(quor_byte_pair_reference PUBLIC ${PROJECT_SOURCE_DIR})
quor_set_warnings(quor_byte_pair_reference)
