add_library(velo_player_test_support STATIC
    player/MediaClips.cpp player/MediaClips.h
    player/PlayerScreenHost.cpp player/PlayerScreenHost.h
    player/PlayerTestSupport.cpp player/PlayerTestSupport.h)
target_link_libraries(velo_player_test_support PUBLIC velo_test_support velo_player Qt6::QuickTest)

velo_add_test(test_playback_component player/test_playback_component.cpp)
target_link_libraries(test_playback_component PRIVATE velo_player_test_support)

velo_add_test(test_video_on_screen player/test_video_on_screen.cpp)
target_link_libraries(test_video_on_screen PRIVATE velo_player_test_support)
# The same frames drawn with OpenGL (Mesa's software rasteriser under Xvfb), as on a machine with
# a graphics processor.
add_test(NAME test_video_on_screen_opengl COMMAND test_video_on_screen)
get_test_property(test_video_on_screen ENVIRONMENT on_screen_environment)
# Under LeakSanitizer: the OpenGL driver unloads libraries at exit whose caches it still holds,
# and a leak from an unloaded library cannot be matched by a suppression.
set_tests_properties(test_video_on_screen_opengl PROPERTIES
    ENVIRONMENT "${on_screen_environment};QSG_RHI_BACKEND=opengl"
    TIMEOUT 300
    ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=string_append::leak_check_at_exit=0")

velo_add_test(test_player_rules player/test_player_rules.cpp)
target_link_libraries(test_player_rules PRIVATE velo_player_test_support)

velo_add_test(test_video_player_screen player/test_video_player_screen.cpp)
target_link_libraries(test_video_player_screen PRIVATE velo_player_test_support)

velo_add_test(test_caption_storage player/test_caption_storage.cpp)

velo_add_test(test_caption_job player/test_caption_job.cpp)
target_link_libraries(test_caption_job PRIVATE velo_player_test_support)

velo_add_test(test_caption_screen player/test_caption_screen.cpp)
target_link_libraries(test_caption_screen PRIVATE velo_player_test_support)

velo_add_test(test_player_desktop player/test_player_desktop.cpp)
target_link_libraries(test_player_desktop PRIVATE velo_player_test_support)

# Without a session bus, and on a private one where the test serves the screen saver interface.
velo_add_test(test_screen_saver player/test_screen_saver.cpp)
target_link_libraries(test_screen_saver PRIVATE velo_player_test_support Qt6::DBus)
find_program(DBUS_RUN_SESSION dbus-run-session)
if(DBUS_RUN_SESSION)
    add_test(NAME test_screen_saver_bus
        COMMAND ${DBUS_RUN_SESSION} -- $<TARGET_FILE:test_screen_saver>)
    set_tests_properties(test_screen_saver_bus PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_CONTROLS_STYLE=Basic;VELO_TEST_SESSION_BUS=1"
        TIMEOUT 120)
endif()
