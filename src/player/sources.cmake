# Files of this subsystem are appended to VELO_SOURCES and VELO_QML_FILES here.
