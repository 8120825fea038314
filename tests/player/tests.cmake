add_library(velo_player_test_support STATIC
    player/MediaClips.cpp player/MediaClips.h
    player/PlayerScreenHost.cpp player/PlayerScreenHost.h
    player/PlayerTestSupport.cpp player/PlayerTestSupport.h)
target_link_libraries(velo_player_test_support PUBLIC velo_test_support velo_player Qt6::QuickTest)

velo_add_test(test_player_rules player/test_player_rules.cpp)
target_link_libraries(test_player_rules PRIVATE velo_player_test_support)

velo_add_test(test_video_player_screen player/test_video_player_screen.cpp)
target_link_libraries(test_video_player_screen PRIVATE velo_player_test_support)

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
        COMMAND ${VELO_TEST_LAUNCHER} ${DBUS_RUN_SESSION} -- $<TARGET_FILE:test_screen_saver>)
    set_tests_properties(test_screen_saver_bus PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_CONTROLS_STYLE=Basic;VELO_TEST_SESSION_BUS=1"
        TIMEOUT 120)
    velo_give_test_a_home(test_screen_saver_bus)
endif()

# Without a session bus, and on a private one where the test plays the desktop's media controls.
velo_add_test(test_mpris player/test_mpris.cpp)
target_link_libraries(test_mpris PRIVATE velo_player_test_support Qt6::DBus)
if(DBUS_RUN_SESSION)
    add_test(NAME test_mpris_bus
        COMMAND ${VELO_TEST_LAUNCHER} ${DBUS_RUN_SESSION} -- $<TARGET_FILE:test_mpris>)
    set_tests_properties(test_mpris_bus PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_CONTROLS_STYLE=Basic;VELO_TEST_SESSION_BUS=1"
        TIMEOUT 120)
    velo_give_test_a_home(test_mpris_bus)
endif()

velo_add_test(test_player_tracks player/test_player_tracks.cpp)
target_link_libraries(test_player_tracks PRIVATE velo_player_test_support)
