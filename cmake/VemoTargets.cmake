# The libraries are layered one way: each names the libraries it builds on, and a library
# may neither link nor include anything of a library that is not below it. Logic libraries
# link Qt Core and Gui only; a library that shows windows says so with WIDGETS.

# Sources of one target compiled a batch at a time: most of a unit's time is spent parsing the
# Qt headers. File-local helpers of one folder share a batch, so each is named after its file.
function(vemo_unity name)
  if(VEMO_UNITY)
    set(batch ${VEMO_UNITY_BATCH})
    if(ARGC GREATER 1)
      set(batch ${ARGV1})
    endif()
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# vemo_library(NAME DIR [WIDGETS] [DEPS lib...] [QT component...] [LINK target...])
# A static library of every source directly in DIR (a sub-folder is a library of its own).
function(vemo_library name dir)
  cmake_parse_arguments(ARG "WIDGETS" "" "DEPS;QT;LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  vemo_unity(${name})

  # The folders this library may include from: its own and those of every library below it.
  set(allowed ${dir})
  foreach(dep IN LISTS ARG_DEPS)
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${name} builds on ${dep}, which must be defined before it")
    endif()
    get_target_property(dep_allowed ${dep} VEMO_ALLOWED_DIRS)
    list(APPEND allowed ${dep_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_target_properties(${name} PROPERTIES VEMO_ALLOWED_DIRS "${allowed}")

  set(qt Core Gui ${ARG_QT})
  if(ARG_WIDGETS)
    list(APPEND qt Widgets)
  endif()
  set(forbidden_qt Widgets PrintSupport Charts)
  list(REMOVE_ITEM forbidden_qt ${qt})
  foreach(src IN LISTS srcs)
    file(STRINGS ${src} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)/[^/\"]+\"")
        list(FIND allowed "src/${CMAKE_MATCH_1}" found)
        if(found EQUAL -1)
          message(FATAL_ERROR "${src}: ${name} may not include \"${CMAKE_MATCH_1}/...\" (not below it)")
        endif()
      endif()
      foreach(mod IN LISTS forbidden_qt)
        if(line MATCHES "#[ \t]*include[ \t]*<Qt${mod}[/>]")
          message(FATAL_ERROR "${src}: ${name} may not include Qt ${mod}")
        endif()
      endforeach()
      if(NOT ARG_WIDGETS AND line MATCHES "#[ \t]*include[ \t]*<(QWidget|QDialog|QMainWindow|QMessageBox|QTableView|QMdiArea|QPushButton|QLineEdit|QLabel|QApplication|QPrinter|QChart)")
        message(FATAL_ERROR "${src}: ${name} is logic and may not include ${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endforeach()

  list(TRANSFORM qt PREPEND Qt6:: OUTPUT_VARIABLE qt_targets)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${qt_targets} ${ARG_LINK})
endfunction()

# vemo_sanitizer_defaults(TARGET): in a VEMO_SANITIZE build, the executable carries the
# sanitizers' defaults (src/SanitizerDefaults.cpp), so that a run needs no environment set.
function(vemo_sanitizer_defaults name)
  if(VEMO_SANITIZE)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src/SanitizerDefaults.cpp)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/src/SanitizerDefaults.cpp
      TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# vemo_test(NAME DIR [WIDGETS] LIBS lib...): one GoogleTest executable of every test source
# in DIR, each case registered with CTest so that the cases run in parallel.
function(vemo_test name dir)
  cmake_parse_arguments(ARG "WIDGETS" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  # FolderListings.cpp counts every listing of a folder the executable makes, by any means, and
  # ReadCuts.cpp cuts the reads of a file part-way; they stand in for C library functions, so
  # they are compiled alone, once for every executable.
  if(NOT TARGET vemo_test_listings)
    add_library(vemo_test_listings OBJECT ${CMAKE_SOURCE_DIR}/tests/support/FolderListings.cpp
      ${CMAKE_SOURCE_DIR}/tests/support/ReadCuts.cpp)
    target_include_directories(vemo_test_listings PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(vemo_test_listings PRIVATE Qt6::Core)
    set_target_properties(vemo_test_listings PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
  endif()
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp
    $<TARGET_OBJECTS:vemo_test_listings>)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock ${CMAKE_DL_LIBS})
  target_compile_definitions(${name} PRIVATE VEMO_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
    target_compile_definitions(${name} PRIVATE VEMO_TEST_WIDGETS=1)
  endif()
  # The cases' own code is not optimised: optimising it took most of a clean build's time, and
  # the work a case measures is in the libraries, which keep the build type's flags.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O0>)
  vemo_unity(${name} ${VEMO_TEST_UNITY_BATCH})
  # No case declares a Qt object type, so there is nothing for moc to do.
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  vemo_sanitizer_defaults(${name})
  # A case under the sanitizers runs several times as long (one took three minutes of a loaded
  # machine's full run).
  set(timeout 120)
  if(VEMO_SANITIZE)
    set(timeout 600)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT ${timeout}
    DISCOVERY_TIMEOUT 60)
endfunction()
