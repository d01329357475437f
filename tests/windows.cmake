# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build's tests, cross-built and run under Wine (run-under-wine.sh, the toolchain's
# emulator) by `ctest --preset windows`: the suites that need no Linux desktop, offscreen, and
# the game through Wine's X driver on a private X server.
add_library(garbivolta_testing STATIC support/accessibility.cpp support/accessibility.h
    support/child.cpp support/child.h support/child_windows.cpp
    support/game.cpp support/game.h support/pasting.cpp support/pasting.h support/testing.cpp support/testing.h
    support/windows.h support/xdotool.cpp support/xdotool.h)
target_include_directories(garbivolta_testing PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src
                                                  ${PROJECT_SOURCE_DIR}/src/windows ${PROJECT_SOURCE_DIR}/src/desktop/include)
target_link_libraries(garbivolta_testing PUBLIC garbivolta_windows Qt6::Test)

# Where Wine finds the DLLs: Qt's and the compiler's, as Windows paths on Wine's Z: drive.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name OUTPUT_VARIABLE libgcc
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(compiler_libraries ${libgcc} DIRECTORY)
set(wine_path)
foreach(directory ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} ${compiler_libraries} /usr/x86_64-w64-mingw32/lib)
    string(REPLACE "/" "\\" directory "Z:${directory}")
    list(APPEND wine_path "${directory}")
endforeach()
string(REPLACE ";" "\\;" wine_path "${wine_path}")
# Offscreen, with the fonts the design names (Qt's offscreen platform on Windows reads them
# from a directory). Qt 6.4's Test and messages go to the debugger of a program without a
# console window, which a Wine program started from Unix is: to the standard streams instead.
set(test_environment "WINEPATH=${wine_path}" WINEQT_QPA_PLATFORM=offscreen WINEQT_FORCE_STDERR_LOGGING=1
    "WINEQT_QPA_FONTDIR=Z:\\usr\\share\\fonts\\truetype\\liberation")

function(garbivolta_windows_suite suite label)
    add_executable(${suite} ${suite}.cpp)
    target_link_libraries(${suite} PRIVATE garbivolta_testing)
    add_test(NAME ${suite} COMMAND ${suite})
    set_tests_properties(${suite} PROPERTIES ENVIRONMENT "${test_environment}" LABELS ${label})
endfunction()
foreach(suite test_integer test_draws test_form test_timer test_controls test_colours test_board
              test_turn_engine test_game_window test_victory test_cover test_question_bank test_quiz
              test_accessibility test_pasting test_pictures test_program)
    garbivolta_windows_suite(${suite} quick)
endforeach()
# Thousands of simulated games, and whole games by the clock.
foreach(suite test_simulation test_end_to_end test_storm)
    garbivolta_windows_suite(${suite} long)
endforeach()
include(incomplete-pictures.cmake)
# The program's own start, in a child: the game's own program beside the suite's.
target_compile_definitions(test_program PRIVATE GARBIVOLTA_PROGRAM="$<TARGET_FILE:garbivolta>")
add_dependencies(test_program garbivolta)
# The game window on dense screens, at twice and one and a half times the design's size.
add_executable(test_dense_screen test_dense_screen.cpp)
target_link_libraries(test_dense_screen PRIVATE garbivolta_testing)
foreach(scale 2 1.5)
    add_test(NAME test_dense_screen_${scale} COMMAND test_dense_screen)
    set_tests_properties(test_dense_screen_${scale} PROPERTIES LABELS quick
                         ENVIRONMENT "${test_environment};WINEQT_SCALE_FACTOR=${scale}")
endforeach()

# The game as a player meets it under Wine's X driver, on a private X server with a window
# manager: a whole game by real X input, the cover and the quiz minimised by the desktop and
# back, and every beep heard as an X bell.
add_executable(scripted_game atspi/scripted_game.cpp)
target_link_libraries(scripted_game PRIVATE garbivolta_testing)
add_executable(minimise support/minimise_windows.cpp)
target_link_options(minimise PRIVATE -municode)
add_test(NAME test_windows_desktop
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run-under-xvfb.sh /usr/bin/python3
                 ${CMAKE_CURRENT_SOURCE_DIR}/windows_desktop.py $<TARGET_FILE:scripted_game> $<TARGET_FILE:minimise>)
set_tests_properties(test_windows_desktop PROPERTIES LABELS long
    ENVIRONMENT "WINEPATH=${wine_path};LC_ALL=C.UTF-8;GARBIVOLTA_TEST_LOG_DIR=${CMAKE_BINARY_DIR}/Testing/Temporary")

# The program's own check before Qt on Windows: a window system asked for by a name Qt has no
# plugin for is refused in one line, rather than with Qt's list of plugins and an abort.
add_test(NAME test_startup_windows COMMAND garbivolta)
set_tests_properties(test_startup_windows PROPERTIES LABELS quick
    ENVIRONMENT "${test_environment};WINEQT_QPA_PLATFORM=nowhere"
    PASS_REGULAR_EXPRESSION "^garbivolta: QT_QPA_PLATFORM=\"nowhere\" names no window system Qt knows \\(windows\\)\n$")

# What a school is handed (scripts/build-windows.sh, `make windows`): the exe as Windows reads
# it without running it, and the installer per user and per machine, uninstalled again.
add_test(NAME test_windows_resources
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check-windows-resources.sh $<TARGET_FILE:garbivolta> ${PROJECT_VERSION})
set_tests_properties(test_windows_resources PROPERTIES LABELS quick)
foreach(mode CurrentUser AllUsers)
    add_test(NAME test_windows_installer_${mode}
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/test-windows-installer.sh
                     ${PROJECT_BINARY_DIR}/garbivolta-${PROJECT_VERSION}-windows-x86_64-setup.exe
                     ${PROJECT_BINARY_DIR}/deploy ${PROJECT_VERSION} ${mode})
    set_tests_properties(test_windows_installer_${mode} PROPERTIES LABELS package)
endforeach()
