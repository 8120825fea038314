# Tests of this subsystem: velo_add_test(name sources...).
velo_add_test(test_caption_api api/test_caption_api.cpp)
velo_add_test(test_strato_api api/test_strato_api.cpp)
velo_add_test(test_upload_api api/test_upload_api.cpp)
velo_add_test(test_service_base api/test_service_base.cpp)
velo_add_test(test_service_security api/test_service_security.cpp)
velo_add_test(test_streaming_post api/test_streaming_post.cpp)

# The account key without a keychain service, and against a real Secret Service: the second run
# gets a session bus of its own, on which the test starts gnome-keyring-daemon.
velo_add_test(test_account_key api/test_account_key.cpp)
target_link_libraries(test_account_key PRIVATE Qt6::DBus)
find_program(DBUS_RUN_SESSION dbus-run-session)
if(DBUS_RUN_SESSION)
    add_test(NAME test_account_keychain COMMAND ${VELO_TEST_LAUNCHER}
        ${DBUS_RUN_SESSION} -- $<TARGET_FILE:test_account_key>)
    set_tests_properties(test_account_keychain PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELO_TEST_KEYCHAIN=1"
        TIMEOUT 120)
    velo_give_test_a_home(test_account_keychain)
endif()
