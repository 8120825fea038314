# What `cmake --install` puts in place: the program and, on Linux, the desktop entry and its icon
# in the usual sizes, so the application menu and "Open with" offer Velo. Translations, pictures
# and views are compiled into the program.
include(GNUInstallDirs)
install(TARGETS velo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/linux/com.korvane.Velo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES ${CMAKE_CURRENT_LIST_DIR}/linux/icons/velo-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME com.korvane.Velo.png)
    endforeach()
endif()
