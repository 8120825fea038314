# Tests of this subsystem: velo_add_test(name sources...).
velo_add_test(test_directory_helper library/test_directory_helper.cpp library/AwaitTask.h)
velo_add_test(test_history_database library/test_history_database.cpp library/AwaitTask.h
    library/ReadOnlyFile.h)
velo_add_test(test_video_bloc library/test_video_bloc.cpp library/AwaitTask.h
    library/ReadOnlyFile.h)
velo_add_test(test_sanitize_file_name library/test_sanitize_file_name.cpp)
