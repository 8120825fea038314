# The views of the top module "Velo": those that must see every subsystem. A view that needs only
# one subsystem and those below it belongs in that subsystem's qml/ folder instead.
set(VELO_QML_FILES
    qml/Home.qml
    qml/HomeTab.qml
    qml/Main.qml
)
