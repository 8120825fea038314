list(APPEND VELO_SOURCES
    shell/AccountCardState.cpp shell/AccountCardState.h
    shell/AppLocalizations.cpp shell/AppLocalizations.h
    shell/AssetImageProvider.cpp shell/AssetImageProvider.h
    shell/CommandLine.cpp shell/CommandLine.h
    shell/ColorConfigWithDarkMode.cpp shell/ColorConfigWithDarkMode.h
    shell/FirstFrame.cpp shell/FirstFrame.h
    shell/FirstFrameWarmUp.cpp shell/FirstFrameWarmUp.h
    shell/HandOverMessage.cpp shell/HandOverMessage.h
    shell/HomeFrameProbe.cpp shell/HomeFrameProbe.h
    shell/LanguageList.cpp shell/LanguageList.h
    shell/LanguageSheetState.cpp shell/LanguageSheetState.h
    shell/LinkOpener.cpp shell/LinkOpener.h
    shell/LocalizationBloc.cpp shell/LocalizationBloc.h
    shell/LocalizationExtension.cpp shell/LocalizationExtension.h
    shell/NavigationManager.cpp shell/NavigationManager.h
    shell/PageController.cpp shell/PageController.h
    shell/Palette.cpp shell/Palette.h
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
    shell/qml/AboutCard.qml
    shell/qml/AccountCard.qml
    shell/qml/AppearanceSheet.qml
    shell/qml/BottomNavBar.qml
    shell/qml/BottomSheet.qml
    shell/qml/Clickable.qml
    shell/qml/CustomCupertinoButton.qml
    shell/qml/CustomFormField.qml
    shell/qml/FocusRing.qml
    shell/qml/IconButton.qml
    shell/qml/LanguageSheet.qml
    shell/qml/OptionTile.qml
    shell/qml/OrDivider.qml
    shell/qml/PreferencesFolderError.qml
    shell/qml/SettingsRow.qml
    shell/qml/SettingsTab.qml
    shell/qml/SheetHandle.qml
    shell/qml/SnackBarHost.qml
    shell/qml/SplashScreen.qml
    shell/qml/ThemedSearchBar.qml
    shell/qml/ThinScrollBar.qml
    shell/qml/TintedIcon.qml
)
