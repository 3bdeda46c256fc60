# nlohmann-json is header-only: a cross build takes the build machine's headers, but only
# them, never the rest of its include directory.
set(ZEMB_NLOHMANN_HEADERS /usr/include/nlohmann CACHE PATH "nlohmann-json headers")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-headers)
file(CREATE_LINK ${ZEMB_NLOHMANN_HEADERS} ${CMAKE_BINARY_DIR}/host-headers/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
  ${CMAKE_BINARY_DIR}/host-headers)
