add_library(velo_player_test_support STATIC
    player/MediaClips.cpp player/MediaClips.h
    player/PlayerTestSupport.cpp player/PlayerTestSupport.h)
target_link_libraries(velo_player_test_support PUBLIC velo_test_support)

velo_add_test(test_playback_component player/test_playback_component.cpp)
target_link_libraries(test_playback_component PRIVATE velo_player_test_support)

velo_add_test(test_video_on_screen player/test_video_on_screen.cpp)
target_link_libraries(test_video_on_screen PRIVATE velo_player_test_support)
