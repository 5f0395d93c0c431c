# Build helpers shared by every subsystem.
#
# Each subsystem folder holds its core (standard C++ only) and, below ui/,
# its Qt windows. Sources are collected by glob so that adding a class is
# adding its two files; CONFIGURE_DEPENDS makes the build notice new files.

# srw_core_library(<target> DIR <folder> [DEPENDS <targets>...])
# A library of standard C++ that links no Qt.
function(srw_core_library target)
  cmake_parse_arguments(ARG "" "DIR" "DEPENDS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(_src)
    add_library(${target} STATIC ${_src})
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# srw_ui_library(<target> DIR <folder> [DEPENDS <targets>...])
# The Qt Widgets windows of one subsystem.
function(srw_ui_library target)
  cmake_parse_arguments(ARG "" "DIR" "DEPENDS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h ${ARG_DIR}/*.qrc)
  list(FILTER _src EXCLUDE REGEX "/\\.#")
  set(_cpp ${_src})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(_cpp)
    add_library(${target} STATIC ${_src})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} Qt6::Widgets Qt6::PrintSupport)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS} Qt6::Widgets Qt6::PrintSupport)
  endif()
endfunction()

# srw_gtest_suite(<target> DIR <folder> DEPENDS <libs>...)
# All *.cpp files of one test folder become one GoogleTest program.
function(srw_gtest_suite target)
  cmake_parse_arguments(ARG "" "DIR" "DEPENDS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${target} ${_src})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTORCC OFF)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${target} PRIVATE
    SRW_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    SRW_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SRW_TEST_DATA_DIR=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# srw_qt_tests(DIR <folder> DEPENDS <libs>...)
# Every *.cpp of the folder is one Qt Test program, run offscreen.
function(srw_qt_tests)
  cmake_parse_arguments(ARG "" "DIR" "DEPENDS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  foreach(_file ${_src})
    get_filename_component(_name ${_file} NAME_WE)
    add_executable(${_name} ${_file})
    target_include_directories(${_name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${_name} PRIVATE ${ARG_DEPENDS} Qt6::Test Qt6::Widgets)
    target_compile_definitions(${_name} PRIVATE SRW_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    add_test(NAME ${_name} COMMAND ${_name})
    set_tests_properties(${_name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
