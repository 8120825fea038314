#pragma once

#include "VideoHelper.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The views' way into media import: every press starts a fresh VideoHelper. The file is picked
// in the platform's open dialog, which the main window hosts: pickRequested() asks it to open and
// answerPick() brings the choice back.
class MediaImport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The open dialog's filter: every media type an import takes.
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)

public:
    // Not default-constructible, so that QML takes the process-wide instance from create().
    explicit MediaImport(QObject* parent);

    static MediaImport& instance();
    static MediaImport* create(QQmlEngine*, QJSEngine*);

    // Ignored while an import it started is still under way.
    Q_INVOKABLE void pickAndSaveMedia(bool isDark);
    // The same import for a file given from outside the window (command line, drop): the pick
    // step yields `path` instead of asking. Completes when the import ended.
    QCoro::Task<void> importGivenFile(QString path, bool isDark);
    // The dialog's answer: the chosen file, or an empty URL when the user cancelled.
    Q_INVOKABLE void answerPick(const QUrl& file);

    static QStringList nameFilters();

    // Replaces the dialog (tests pick a file without one); an empty provider restores it.
    void setPathProvider(VideoHelper::PathProvider provider);

signals:
    void pickRequested();
    void pickAnswered(const QString& path);
    // An import ended, whatever its outcome.
    void importFinished();

private:
    QCoro::Task<std::optional<QString>> pickInDialog();
    QCoro::Task<void> run(VideoHelper::PathProvider provider, bool isDark);
    QCoro::Task<void> runPressed(VideoHelper::PathProvider provider, bool isDark);

    VideoHelper::PathProvider _provider;
    bool _pressedImportRunning = false;
};
