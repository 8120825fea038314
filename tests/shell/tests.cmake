# Screenshots of a real X display for the start-up smoke test.
qt_add_executable(grab_screen shell/grab_screen.cpp)
target_link_libraries(grab_screen PRIVATE Qt6::Gui)

velo_add_test(test_shell_rules shell/test_shell_rules.cpp)
velo_add_test(test_shell_stores shell/test_shell_stores.cpp)
velo_add_test(test_shell_views shell/test_shell_views.cpp)
velo_add_test(test_shell_controls shell/test_shell_controls.cpp)
velo_add_test(test_shell_access shell/test_shell_access.cpp)

velo_add_test(test_shell_smoke shell/test_shell_smoke.cpp)
add_dependencies(test_shell_smoke velo grab_screen)
target_compile_definitions(test_shell_smoke PRIVATE
    VELO_BINARY="$<TARGET_FILE:velo>"
    GRAB_SCREEN="$<TARGET_FILE:grab_screen>"
    VELO_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
# The hand-over between two real starts of the program.
velo_add_test(test_single_instance shell/test_single_instance.cpp)
target_link_libraries(test_single_instance PRIVATE velo_player_test_support)
add_dependencies(test_single_instance velo)
target_compile_definitions(test_single_instance PRIVATE VELO_BINARY="$<TARGET_FILE:velo>")
# The program's own answers to --help, --version and an unknown option.
velo_add_test(test_command_line shell/test_command_line.cpp)
add_dependencies(test_command_line velo)
target_compile_definitions(test_command_line PRIVATE VELO_BINARY="$<TARGET_FILE:velo>"
    VELO_VERSION="${PROJECT_VERSION}")
# What `cmake --install` puts in place, installed into a scratch prefix.
velo_add_test(test_desktop_install shell/test_desktop_install.cpp)
add_dependencies(test_desktop_install velo)
target_compile_definitions(test_desktop_install PRIVATE CMAKE_COMMAND="${CMAKE_COMMAND}"
    VELO_BINARY_DIR="${PROJECT_BINARY_DIR}" VELO_VERSION="${PROJECT_VERSION}")
