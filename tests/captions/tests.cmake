# Tests of this subsystem: velo_add_test(name sources...).
velo_add_test(test_selected_languages captions/test_selected_languages.cpp)
velo_add_test(test_subtitle_dialog captions/test_subtitle_dialog.cpp)
velo_add_test(test_subtitle_text captions/test_subtitle_text.cpp)
velo_add_test(test_subtitle_widget captions/test_subtitle_widget.cpp)
velo_add_test(test_subtitle_appearance captions/test_subtitle_appearance.cpp)
