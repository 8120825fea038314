list(APPEND VELO_SOURCES
    shell/AccountCardState.cpp shell/AccountCardState.h
    shell/AppLocalizations.cpp shell/AppLocalizations.h
    shell/AssetImageProvider.cpp shell/AssetImageProvider.h
    shell/CommandLine.cpp shell/CommandLine.h
    shell/ColorConfigWithDarkMode.cpp shell/ColorConfigWithDarkMode.h
    shell/FirstFrame.cpp shell/FirstFrame.h
    shell/HomeFrameProbe.cpp shell/HomeFrameProbe.h
    shell/LanguageList.cpp shell/LanguageList.h
    shell/LanguageSheetState.cpp shell/LanguageSheetState.h
    shell/LinkOpener.cpp shell/LinkOpener.h
    shell/LocalizationBloc.cpp shell/LocalizationBloc.h
    shell/LocalizationExtension.cpp shell/LocalizationExtension.h
    shell/NavigationManager.cpp shell/NavigationManager.h
    shell/PageController.cpp shell/PageController.h
    shell/PreferencesReady.cpp shell/PreferencesReady.h
    shell/QmlModule.cpp shell/QmlModule.h
    shell/ResponsiveUtil.cpp shell/ResponsiveUtil.h
    shell/ScreenScale.cpp shell/ScreenScale.h
    shell/SettingsTabState.cpp shell/SettingsTabState.h
    shell/SingleInstance.cpp shell/SingleInstance.h
    shell/SnackBarHelper.cpp shell/SnackBarHelper.h
    shell/StartupView.cpp shell/StartupView.h
    shell/SupportedLocales.cpp shell/SupportedLocales.h
    shell/TabsCubit.cpp shell/TabsCubit.h
    shell/TextureAtlasSize.cpp shell/TextureAtlasSize.h
    shell/Theme.cpp shell/Theme.h
    shell/ThemeCubit.cpp shell/ThemeCubit.h
    shell/Tr.cpp shell/Tr.h
    shell/Translations.cpp shell/Translations.h
    shell/ViewsAhead.cpp shell/ViewsAhead.h
    shell/WindowIcon.cpp shell/WindowIcon.h
    shell/YtbLinkCubit.cpp shell/YtbLinkCubit.h
)

list(APPEND VELO_QML_FILES
    qml/shell/AboutCard.qml
    qml/shell/AccountCard.qml
    qml/shell/AppearanceSheet.qml
    qml/shell/BottomNavBar.qml
    qml/shell/BottomSheet.qml
    qml/shell/CustomCupertinoButton.qml
    qml/shell/CustomFormField.qml
    qml/shell/FocusRing.qml
    qml/shell/Home.qml
    qml/shell/HomeTab.qml
    qml/shell/LanguageSheet.qml
    qml/shell/Main.qml
    qml/shell/OptionTile.qml
    qml/shell/OrDivider.qml
    qml/shell/PreferencesFolderError.qml
    qml/shell/SettingsRow.qml
    qml/shell/SettingsTab.qml
    qml/shell/SheetHandle.qml
    qml/shell/SnackBarHost.qml
    qml/shell/SplashScreen.qml
    qml/shell/ThemedSearchBar.qml
    qml/shell/ThinScrollBar.qml
    qml/shell/TintedIcon.qml
)
