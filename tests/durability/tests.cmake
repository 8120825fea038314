# Crash durability: a writer process killed at random moments (scripts/kill-test is the long run).
qt_add_executable(kill_writer durability/kill_writer.cpp)
target_link_libraries(kill_writer PRIVATE velo_captions)
velo_add_test(test_kill_durability durability/test_kill_durability.cpp)
add_dependencies(test_kill_durability kill_writer)
