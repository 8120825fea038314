#include "TempHome.h"

#include "PreferencesStore.h"

#include <QCoreApplication>
#include <QDir>

TempHome::TempHome() : _oldHome(qgetenv("HOME")) {
    if (QCoreApplication::organizationName().isEmpty())
        QCoreApplication::setOrganizationName(QStringLiteral("Korvane"));
    if (QCoreApplication::applicationName().isEmpty() ||
        QCoreApplication::applicationName().startsWith(QLatin1String("test_")))
        QCoreApplication::setApplicationName(QStringLiteral("Velo"));
    qputenv("HOME", _dir.path().toUtf8());
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
        qunsetenv(name);
    QDir(_dir.path()).mkpath(QStringLiteral("Documents"));
    PreferencesStore::instance().reopen();
}

TempHome::~TempHome() {
    PreferencesStore::instance().flush();
    qputenv("HOME", _oldHome);
}

QString TempHome::documents() const {
    return QDir(_dir.path()).filePath(QStringLiteral("Documents"));
}

QString TempHome::appFolder() const {
    return QDir(documents()).filePath(QStringLiteral("Korvane/Velo"));
}
