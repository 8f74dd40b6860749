# The CP932 mapping is taken from the C library's iconv at build time and
# compiled in as tables: console texts are encoded from UTF-8 at compile time,
# and worksheet labels decoded back for readers.
add_executable(cp932_table_gen ${CMAKE_SOURCE_DIR}/src/platform/gen/cp932_table_gen.cpp)
set(CP932_TABLE_DIR ${CMAKE_BINARY_DIR}/generated)
set(CP932_TABLES
  ${CP932_TABLE_DIR}/cp932_encode_table.inc
  ${CP932_TABLE_DIR}/cp932_decode_table.inc)
add_custom_command(
  OUTPUT ${CP932_TABLES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CP932_TABLE_DIR}
  COMMAND cp932_table_gen ${CP932_TABLE_DIR}
  DEPENDS cp932_table_gen
  COMMENT "Generating CP932 tables from iconv")
