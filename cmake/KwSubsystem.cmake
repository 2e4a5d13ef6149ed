# kw_subsystem(NAME LIBS ...): a static library of every *.cpp in the calling folder,
# publishing that folder as its include directory. Both deliverables link the
# subsystems they are built with; tests link them directly.
function(kw_subsystem name)
  cmake_parse_arguments(S "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(x ${S_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${S_LIBS} kw_resource_ids)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${S_LIBS} kw_resource_ids)
  endif()
endfunction()
