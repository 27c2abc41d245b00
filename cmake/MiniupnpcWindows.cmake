# libminiupnpc for the Windows build, compiled from Debian's source package of the version the Linux
# build links (scripts/lib/fetch-debian-source unpacks it; scripts/package-windows passes its folder).
# Defines the static library `miniupnpc_windows`, whose users include <miniupnpc/...> as on Linux.
set(TAVOLEN_MINIUPNPC_SOURCE "" CACHE PATH "Unpacked source of miniupnpc (scripts/lib/fetch-debian-source)")
if(NOT EXISTS "${TAVOLEN_MINIUPNPC_SOURCE}/include/miniupnpc.h")
  message(FATAL_ERROR "The Windows build needs miniupnpc's source: configure with "
                      "-DTAVOLEN_MINIUPNPC_SOURCE=$(scripts/lib/fetch-debian-source miniupnpc libminiupnpc-dev "
                      "<folder>), as scripts/package-windows does")
endif()

file(READ ${TAVOLEN_MINIUPNPC_SOURCE}/VERSION MINIUPNPC_VERSION)
string(STRIP "${MINIUPNPC_VERSION}" MINIUPNPC_VERSION)
set(MINIUPNPC_GENERATED ${CMAKE_BINARY_DIR}/miniupnpc-generated)
# The library's version texts (it sends them in its requests' headers).
file(WRITE ${MINIUPNPC_GENERATED}/miniupnpcstrings.h
     "#pragma once\n#define OS_STRING \"Windows\"\n#define MINIUPNPC_VERSION_STRING \"${MINIUPNPC_VERSION}\"\n"
     "#define UPNP_VERSION_STRING \"UPnP/1.1\"\n")
# <miniupnpc/miniupnpc.h>, as Debian installs the headers.
file(MAKE_DIRECTORY ${MINIUPNPC_GENERATED}/include)
file(CREATE_LINK ${TAVOLEN_MINIUPNPC_SOURCE}/include ${MINIUPNPC_GENERATED}/include/miniupnpc SYMBOLIC)

set(MINIUPNPC_FILES igd_desc_parse miniupnpc minixml minisoap minissdpc miniwget upnpcommands upnpdev
                    upnpreplyparse upnperrors connecthostport portlistingparse receivedata addr_is_reserved)
list(TRANSFORM MINIUPNPC_FILES PREPEND ${TAVOLEN_MINIUPNPC_SOURCE}/src/)
list(TRANSFORM MINIUPNPC_FILES APPEND .c)
enable_language(C)
add_library(miniupnpc_windows STATIC ${MINIUPNPC_FILES})
target_compile_definitions(miniupnpc_windows PUBLIC MINIUPNP_STATICLIB)
# Its own code, built as its makers build it: neither our warnings nor our errors apply.
target_compile_options(miniupnpc_windows PRIVATE -w)
target_include_directories(miniupnpc_windows PRIVATE ${MINIUPNPC_GENERATED} ${TAVOLEN_MINIUPNPC_SOURCE}/include)
target_include_directories(miniupnpc_windows SYSTEM INTERFACE ${MINIUPNPC_GENERATED}/include)
target_link_libraries(miniupnpc_windows PUBLIC ws2_32 iphlpapi)
