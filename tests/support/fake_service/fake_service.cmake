# The local stand-in of the media service, for tests and benchmarks. Included by tests/ and
# bench/; nothing in the product links it.
if(NOT TARGET velo_fake_service)
    set(_fake_dir ${CMAKE_CURRENT_LIST_DIR})
    add_library(velo_fake_service STATIC
        ${_fake_dir}/FakeExchange.cpp ${_fake_dir}/FakeExchange.h
        ${_fake_dir}/FakeHttpConnection.cpp ${_fake_dir}/FakeHttpConnection.h
        ${_fake_dir}/FakeMediaService.cpp ${_fake_dir}/FakeMediaService.h
        ${_fake_dir}/MultipartReader.cpp ${_fake_dir}/MultipartReader.h
        ${_fake_dir}/TestCertificate.cpp ${_fake_dir}/TestCertificate.h
    )
    target_include_directories(velo_fake_service PUBLIC ${_fake_dir}/../..)
    target_link_libraries(velo_fake_service PUBLIC Qt6::Core Qt6::Network)
endif()
