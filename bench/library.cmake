# Media library: LoadVideos and UpdateVideo round trips on a 10,000-row library, with the UI
# thread's longest stall. Run: build/dev/bench/bench_library > /dev/null
add_executable(bench_library library/bench_library.cpp)
target_link_libraries(bench_library PRIVATE velo_core SQLite::SQLite3)
# Import and download of a 1 GiB file against `cp` and `curl -o` in the same run, with peak memory
# growth and the UI thread's longest stall.
# Run: build/release/bench/bench_import [--size-mib N] [--rounds N] > /dev/null
include(${PROJECT_SOURCE_DIR}/tests/support/fake_service/fake_service.cmake)
qt_add_executable(bench_import library/bench_import.cpp)
target_link_libraries(bench_import PRIVATE velo_core velo_fake_service)
