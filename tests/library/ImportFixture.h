#pragma once

#include "NavigationManager.h"
#include "PlayRequest.h"
#include "PreferencesStore.h"
#include "SnackBarHelper.h"
#include "Timing.h"
#include "VideoBloc.h"
#include "VideoHistoryDatabaseHelper.h"
#include "WaitingDialog.h"
#include "support/TaskRunner.h"
#include "support/TempHome.h"
#include "support/fake_service/FakeMediaService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtTest>

// A temporary home with a fake media service and a record of what the user was shown: snack bar
// texts, waiting dialog titles, the screens pushed and the order of pushes and pops.
class ImportFixture {
public:
    ImportFixture() {
        service.listen();
        service.useForAllServices();
        QObject::connect(&SnackBarHelper::instance(), &SnackBarHelper::shown, &_context,
                         [this](const QString& message) { messages << message; });
        QObject::connect(&WaitingDialog::instance(), &WaitingDialog::changed, &_context, [this] {
            if (WaitingDialog::instance().isOpen())
                waitingTitles << WaitingDialog::instance().title();
        });
        QObject::connect(&NavigationManager::instance(), &NavigationManager::pushRequested,
                         &_context, [this](const QUrl&, const QVariantMap& properties) {
                             pushed << PlayRequest::fromScreenProperties(properties);
                             navigation << QStringLiteral("push");
                         });
        QObject::connect(&NavigationManager::instance(), &NavigationManager::popRequested,
                         &_context, [this] { navigation << QStringLiteral("pop"); });
    }

    // The history database is closed before its folder goes, once the library has handled what
    // the test asked of it: a statement issued after the closing would open the database again
    // in a folder about to go.
    ~ImportFixture() {
        QTRY_VERIFY_WITH_TIMEOUT(VideoBloc::instance().eventsInHand() == 0, 30000);
        awaitTask(VideoHistoryDatabaseHelper::instance().closeConnection());
    }
    ImportFixture(const ImportFixture&) = delete;
    ImportFixture& operator=(const ImportFixture&) = delete;

    static void storeCredentials() {
        PreferencesStore::instance().setString(QStringLiteral("email"),
                                               QStringLiteral("ann@example.com"));
        PreferencesStore::instance().setString(QStringLiteral("key"), QStringLiteral("K-1"));
    }

    // The names in the application folder, sorted, apart from the history database.
    QStringList appFiles() const {
        QStringList names =
            QDir(home.appFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        names.removeIf([](const QString& name) { return name.startsWith("video_history.db"); });
        return names;
    }

    QString url(const QString& path) const { return service.baseUrl() + path; }

    static QString writeFile(const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }

    TempHome home;
    FakeMediaService service;
    QStringList messages;
    QStringList waitingTitles;
    QList<PlayRequest> pushed;
    QStringList navigation;

private:
    QObject _context;
};
