# Tests of this subsystem: velo_add_test(name sources...).
