# Tests of this subsystem: velo_add_test(name sources...).
velo_add_test(test_caption_api api/test_caption_api.cpp)
velo_add_test(test_strato_api api/test_strato_api.cpp)
velo_add_test(test_upload_api api/test_upload_api.cpp)
velo_add_test(test_service_base api/test_service_base.cpp)
