# Media service clients: a 1 GiB upload through uploadAudioFile and uploadAndConvertAudio against
# `curl -F` to the same local fake service, with the client's peak memory growth.
# Run: build/dev/bench/bench_api_upload [--size-mib N] [--rounds N] [--real-file] > /dev/null
include(${PROJECT_SOURCE_DIR}/tests/support/fake_service/fake_service.cmake)
qt_add_executable(bench_api_upload api/bench_upload.cpp api/UploadServer.cpp api/UploadServer.h)
target_link_libraries(bench_api_upload PRIVATE velo_api velo_fake_service)
