# Player benchmarks: timed programs, run by hand (see each file's header for the command).
add_executable(bench_player_hash player/bench_hash.cpp)
target_link_libraries(bench_player_hash PRIVATE velo_player)

add_executable(bench_player_playback player/bench_playback.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/ProcessMappings.cpp)
target_include_directories(bench_player_playback PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(bench_player_playback PRIVATE velo_views velo_viewsplugin Qt6::Test Qt6::Network)

add_executable(bench_player_caption_extraction player/bench_caption_extraction.cpp
    api/UploadServer.cpp api/UploadServer.h)
target_link_libraries(bench_player_caption_extraction PRIVATE velo_player velo_fake_service)
