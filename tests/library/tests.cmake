# Tests of this subsystem: velo_add_test(name sources...).
velo_add_test(test_directory_helper library/test_directory_helper.cpp)
velo_add_test(test_history_database library/test_history_database.cpp
    library/ReadOnlyFile.h)
velo_add_test(test_video_bloc library/test_video_bloc.cpp
    library/ReadOnlyFile.h)
velo_add_test(test_title_search library/test_title_search.cpp)
velo_add_test(test_video_list_model library/test_video_list_model.cpp)
velo_add_test(test_cinema_tab library/test_cinema_tab.cpp)
velo_add_test(test_sanitize_file_name library/test_sanitize_file_name.cpp)
velo_add_test(test_media_import library/test_media_import.cpp
    library/ImportFixture.h)
target_link_libraries(test_media_import PRIVATE velo_player_test_support)
velo_add_test(test_download_names library/test_download_names.cpp)
velo_add_test(test_youtube_downloader library/test_youtube_downloader.cpp
    library/ImportFixture.h)
velo_add_test(test_external_files library/test_external_files.cpp
    library/ImportFixture.h)
target_link_libraries(test_external_files PRIVATE velo_player_test_support)
velo_add_test(test_leftover_temp_files library/test_leftover_temp_files.cpp)
velo_add_test(test_import_subtitles library/test_import_subtitles.cpp
    library/ImportFixture.h)
target_link_libraries(test_import_subtitles PRIVATE velo_player_test_support)
