# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The board's pictures with one left out, as a resource file that a child of
# test_pictures loads in place of the built-in set: the game must stop and name it.
set(missing_picture pictures/market-street.jpg)
set(incomplete_qrc "<RCC><qresource prefix=\"/\">\n")
foreach(picture IN LISTS GARBIVOLTA_PICTURES)
    file(RELATIVE_PATH alias ${PROJECT_SOURCE_DIR}/assets ${picture})
    if(NOT alias STREQUAL missing_picture)
        string(APPEND incomplete_qrc "<file alias=\"${alias}\">${picture}</file>\n")
    endif()
endforeach()
string(APPEND incomplete_qrc "</qresource></RCC>\n")
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/incomplete-pictures.qrc CONTENT "${incomplete_qrc}")
qt_add_binary_resources(incomplete_pictures ${CMAKE_CURRENT_BINARY_DIR}/incomplete-pictures.qrc
                        DESTINATION ${CMAKE_CURRENT_BINARY_DIR}/incomplete-pictures.rcc)
add_dependencies(test_pictures incomplete_pictures)
target_compile_definitions(test_pictures PRIVATE
    INCOMPLETE_PICTURES="${CMAKE_CURRENT_BINARY_DIR}/incomplete-pictures.rcc"
    MISSING_PICTURE=":/${missing_picture}")
