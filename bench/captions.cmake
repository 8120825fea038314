# Subtitle benchmarks (Google Benchmark), run by hand: see the file's header for the command.
add_executable(bench_captions_subtitles captions/bench_subtitles.cpp)
target_link_libraries(bench_captions_subtitles PRIVATE velo_captions benchmark::benchmark)

add_executable(bench_captions_overlay_cpu captions/bench_overlay_cpu.cpp)
target_link_libraries(bench_captions_overlay_cpu PRIVATE velo_views velo_viewsplugin Qt6::Test)
