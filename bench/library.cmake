# Media library: LoadVideos and UpdateVideo round trips on a 10,000-row library, with the UI
# thread's longest stall. Run: build/dev/bench/bench_library > /dev/null
add_executable(bench_library library/bench_library.cpp)
target_link_libraries(bench_library PRIVATE velo_core SQLite::SQLite3)

# Fuzzy title search per keystroke over 1k/10k/100k titles, and the UI thread's longest stall on
# the cinema page. Run: build/release/bench/bench_fuzzy_search > /dev/null
add_executable(bench_fuzzy_search library/bench_fuzzy_search.cpp library/SampleLibrary.h)
target_link_libraries(bench_fuzzy_search PRIVATE velo_core SQLite::SQLite3)

# The cinema page with 10,000 entries: first frame after VideoLoaded, every frame of a scroll
# through the whole list, resident memory. Run: xvfb-run -a build/release/bench/bench_cinema_tab
add_executable(bench_cinema_tab library/bench_cinema_tab.cpp library/SampleLibrary.h)
target_link_libraries(bench_cinema_tab PRIVATE velo_core velo_coreplugin SQLite::SQLite3)
