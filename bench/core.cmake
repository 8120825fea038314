# Core: preferences writes with 200 stored caption sets, against a synchronised INI file.
# Run: build/release/bench/bench_preferences
add_executable(bench_preferences core/bench_preferences.cpp)
target_link_libraries(bench_preferences PRIVATE velo_core)
