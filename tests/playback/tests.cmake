# Tests of this subsystem: velo_add_test(name sources...). The clips and hosts come from the
# player's test support.
velo_add_test(test_playback_component playback/test_playback_component.cpp)
target_link_libraries(test_playback_component PRIVATE velo_player_test_support)

velo_add_test(test_video_on_screen playback/test_video_on_screen.cpp)
target_link_libraries(test_video_on_screen PRIVATE velo_player_test_support)
# The same frames drawn with OpenGL (Mesa's software rasteriser under Xvfb), as on a machine with
# a graphics processor.
add_test(NAME test_video_on_screen_opengl
    COMMAND ${VELO_TEST_LAUNCHER} $<TARGET_FILE:test_video_on_screen>)
get_test_property(test_video_on_screen ENVIRONMENT on_screen_environment)
set_tests_properties(test_video_on_screen_opengl PROPERTIES
    ENVIRONMENT "${on_screen_environment};QSG_RHI_BACKEND=opengl"
    TIMEOUT 300)
velo_give_test_a_home(test_video_on_screen_opengl)
