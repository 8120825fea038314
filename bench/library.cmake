# Media library: LoadVideos and UpdateVideo round trips on a 10,000-row library, with the UI
# thread's longest stall. Run: build/dev/bench/bench_library > /dev/null
add_executable(bench_library library/bench_library.cpp)
target_link_libraries(bench_library PRIVATE velo_core SQLite::SQLite3)
