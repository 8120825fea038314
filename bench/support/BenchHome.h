#pragma once

#include <QDir>
#include <QTemporaryDir>

// Points HOME at a temporary folder for the benchmark's lifetime, so its preferences, database and
// media stay out of the user's own. Create it before the application object.
class BenchHome {
public:
    BenchHome() {
        qputenv("HOME", _dir.path().toUtf8());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"})
            qunsetenv(name);
        QDir(_dir.path()).mkpath(QStringLiteral("Documents"));
    }

    QString path() const { return _dir.path(); }

private:
    QTemporaryDir _dir;
};
