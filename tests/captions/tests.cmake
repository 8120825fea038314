# Tests of this subsystem: velo_add_test(name sources...).
velo_add_test(test_selected_languages captions/test_selected_languages.cpp)
