# Media library: LoadVideos and UpdateVideo round trips on a 10,000-row library, with the UI
# thread's longest stall. Run: build/dev/bench/bench_library > /dev/null
add_executable(bench_library library/bench_library.cpp)
target_link_libraries(bench_library PRIVATE velo_library SQLite::SQLite3)
# Import and download of a 1 GiB file against `cp` and `curl -o` in the same run, with peak memory
# growth and the UI thread's longest stall.
# Run: build/release/bench/bench_import [--size-mib N] [--rounds N] > /dev/null
include(${PROJECT_SOURCE_DIR}/tests/support/fake_service/fake_service.cmake)
qt_add_executable(bench_import library/bench_import.cpp)
target_link_libraries(bench_import PRIVATE velo_media velo_fake_service)

# Fuzzy title search per keystroke over 1k/10k/100k titles, and the UI thread's longest stall on
# the cinema page. Run: build/release/bench/bench_fuzzy_search > /dev/null
add_executable(bench_fuzzy_search library/bench_fuzzy_search.cpp library/SampleLibrary.h)
target_link_libraries(bench_fuzzy_search PRIVATE velo_media SQLite::SQLite3)

# The cinema page with 10,000 entries: first frame after VideoLoaded, every frame of a scroll
# through the whole list, resident memory. Run: xvfb-run -a build/release/bench/bench_cinema_tab
add_executable(bench_cinema_tab library/bench_cinema_tab.cpp library/SampleLibrary.h)
target_link_libraries(bench_cinema_tab PRIVATE velo_views velo_viewsplugin SQLite::SQLite3)
