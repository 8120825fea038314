list(APPEND VELO_QML_FILES
    qml/shell/Main.qml
)
