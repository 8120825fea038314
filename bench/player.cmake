# Player benchmarks: timed programs, run by hand (see each file's header for the command).
add_executable(bench_player_hash player/bench_hash.cpp)
target_link_libraries(bench_player_hash PRIVATE velo_core)
