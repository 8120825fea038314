# Subtitle benchmarks (Google Benchmark), run by hand: see the file's header for the command.
add_executable(bench_captions_subtitles captions/bench_subtitles.cpp)
target_link_libraries(bench_captions_subtitles PRIVATE velo_captions benchmark::benchmark)

add_executable(bench_captions_overlay_cpu captions/bench_overlay_cpu.cpp)
target_link_libraries(bench_captions_overlay_cpu PRIVATE velo_views velo_viewsplugin Qt6::Test)

# Reading the user's subtitle files (Google Benchmark), run by hand: see the file's header.
add_executable(bench_captions_subtitle_files captions/bench_subtitle_files.cpp)
target_link_libraries(bench_captions_subtitle_files PRIVATE velo_captions benchmark::benchmark)

# The caption index at 1.5 million lines (timed program), run by hand: see the file's header.
add_executable(bench_caption_index captions/bench_caption_index.cpp)
target_link_libraries(bench_caption_index PRIVATE velo_captions)
