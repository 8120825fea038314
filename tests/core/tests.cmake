velo_add_test(test_core core/test_core.cpp)
velo_add_test(test_preferences_store core/test_preferences_store.cpp)
