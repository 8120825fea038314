# Start-up of velo against the smallest Qt Quick window program (timed program, not a ctest test).
qt_add_executable(shell_floor_window shell/floor_window.cpp)
target_link_libraries(shell_floor_window PRIVATE Qt6::Gui Qt6::Qml Qt6::Quick)
# Header-only helpers of core only: the floor links none of Velo.
target_include_directories(shell_floor_window PRIVATE ${PROJECT_SOURCE_DIR}/src/core)

add_executable(shell_startup_bench shell/startup_bench.cpp)
add_dependencies(shell_startup_bench velo shell_floor_window)
target_compile_definitions(shell_startup_bench PRIVATE
    FLOOR_BINARY="$<TARGET_FILE:shell_floor_window>"
    VELO_BINARY="$<TARGET_FILE:velo>")
