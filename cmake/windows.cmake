# Windows tree: vistrel.exe and the tests that run under Wine.
enable_language(RC)

set(WIN_DEFS WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0600)
set(WIN_LIBS windowscodecs ole32 oleaut32 shell32 shlwapi comctl32 comdlg32 user32 gdi32 advapi32 uuid)
# Nothing but Windows' own DLLs on the user's machine.
set(STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

target_compile_definitions(vistrel_core PUBLIC ${WIN_DEFS})
target_link_options(vistrel_core PUBLIC ${STATIC_RUNTIME})

add_library(vistrel_win32 STATIC ${WIN32_SOURCES})
target_link_libraries(vistrel_win32 PUBLIC vistrel_core ${WIN_LIBS})
target_compile_options(vistrel_win32 PRIVATE -Wall -Wextra)

add_executable(vistrel WIN32 app/main_win32.cpp)
if(EXISTS ${CMAKE_SOURCE_DIR}/assets/vistrel.rc)
  target_sources(vistrel PRIVATE assets/vistrel.rc)
endif()
target_link_libraries(vistrel PRIVATE vistrel_win32)
target_compile_options(vistrel PRIVATE -Wall -Wextra)
set_source_files_properties(assets/vistrel.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/assets/version.h")
target_include_directories(vistrel PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/assets)

# GoogleTest built from Debian's sources with the cross compiler.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Every Windows program runs through Wine in the build tree's own prefix; the
# tree tells the runner whether its programs are 32- or 64-bit.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  file(WRITE ${CMAKE_BINARY_DIR}/wine-arch win64)
else()
  file(WRITE ${CMAKE_BINARY_DIR}/wine-arch win32)
endif()

# The tests run on the product, the 32-bit tree; the 64-bit tree of the same
# sources only serves the end-to-end benchmark where 32-bit code runs emulated.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(WINE_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/winerun ${CMAKE_BINARY_DIR})

  file(GLOB WIN32_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/*.cpp)
  if(WIN32_TESTS)
    add_executable(win32_tests ${WIN32_TESTS})
    target_link_libraries(win32_tests PRIVATE vistrel_win32 vistrel_test_support gtest gtest_main)
    set_target_properties(win32_tests PROPERTIES CROSSCOMPILING_EMULATOR "${WINE_EMULATOR}")
    add_test(NAME win32_tests_en COMMAND win32_tests)
    set_tests_properties(win32_tests_en PROPERTIES ENVIRONMENT "LANG=en_US.UTF-8;LC_ALL=en_US.UTF-8")
    # The locale-sensitive cases once more under a Portuguese Windows.
    add_test(NAME win32_tests_pt COMMAND win32_tests --gtest_filter=*Locale*)
    set_tests_properties(win32_tests_pt PROPERTIES ENVIRONMENT "LANG=pt_BR.UTF-8;LC_ALL=pt_BR.UTF-8")
  endif()

  file(GLOB E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
  if(E2E_TESTS)
    add_executable(e2e_tests ${E2E_TESTS})
    target_link_libraries(e2e_tests PRIVATE vistrel_win32 vistrel_test_support gdiplus gtest gtest_main)
    target_compile_definitions(e2e_tests PRIVATE
      VISTREL_EXE="$<TARGET_FILE:vistrel>" VISTREL_SHOTS_DIR="${CMAKE_BINARY_DIR}/screenshots")
    add_dependencies(e2e_tests vistrel)
    set_target_properties(e2e_tests PROPERTIES CROSSCOMPILING_EMULATOR "${WINE_EMULATOR}")
    add_test(NAME e2e_tests_en COMMAND e2e_tests)
    set_tests_properties(e2e_tests_en PROPERTIES ENVIRONMENT "LANG=en_US.UTF-8;LC_ALL=en_US.UTF-8")
    add_test(NAME e2e_tests_pt COMMAND e2e_tests --gtest_filter=*Locale*)
    set_tests_properties(e2e_tests_pt PROPERTIES ENVIRONMENT "LANG=pt_BR.UTF-8;LC_ALL=pt_BR.UTF-8")
    # And under a German Windows, whose word for true the settings cannot read back.
    add_test(NAME e2e_tests_de COMMAND e2e_tests --gtest_filter=ChangeRun.Locale*)
    set_tests_properties(e2e_tests_de PROPERTIES ENVIRONMENT "LANG=de_DE.UTF-8;LC_ALL=de_DE.UTF-8")
    # The window and the change run once more at 125, 150 and 200 % (the
    # suite at 96 DPI above writes the bitmaps they are compared with).
    foreach(dpi 120 144 192)
      add_test(NAME e2e_tests_${dpi}dpi
               COMMAND ${CMAKE_SOURCE_DIR}/scripts/windpi ${CMAKE_BINARY_DIR} ${dpi}
                       $<TARGET_FILE:e2e_tests> --gtest_filter=Dpi.*)
      set_tests_properties(e2e_tests_${dpi}dpi PROPERTIES
        ENVIRONMENT "LANG=en_US.UTF-8;LC_ALL=en_US.UTF-8" DEPENDS e2e_tests_en RUN_SERIAL ON)
    endforeach()
  endif()

  # Waits for the settings window to finish painting and saves a picture of
  # it (scripts/run, without a display).
  add_executable(window_shot tests/tools/window_shot_win32.cpp)
  target_link_libraries(window_shot PRIVATE vistrel_win32 gdiplus)
endif()

# The end-to-end benchmark's yardsticks and empty program (bench/e2e_bench.sh runs them).
if(EXISTS ${CMAKE_SOURCE_DIR}/bench/baseline_win32.cpp)
  add_executable(decode_baseline WIN32 bench/baseline_win32.cpp)
  target_link_libraries(decode_baseline PRIVATE gdiplus shell32)
  # A screen-sized bitmap made the wallpaper: what every change run costs.
  add_executable(wallpaper_baseline WIN32 bench/wallpaper_baseline_win32.cpp bench/wallpaper_baseline.rc)
  target_link_libraries(wallpaper_baseline PRIVATE shell32 user32)
  set_source_files_properties(bench/wallpaper_baseline.rc PROPERTIES
    OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/bench/dpi_aware.manifest")
  add_executable(empty_program WIN32 bench/empty_win32.cpp)
  # The slowest pictures the rules let through (bench/worst_bench.sh).
  add_executable(worst_pictures bench/worst_pictures.cpp)
  foreach(program decode_baseline wallpaper_baseline empty_program worst_pictures)
    target_include_directories(${program} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/bench)
    target_compile_definitions(${program} PRIVATE ${WIN_DEFS})
    target_link_options(${program} PRIVATE ${STATIC_RUNTIME})
  endforeach()
endif()
