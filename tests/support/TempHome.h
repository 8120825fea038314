#pragma once

#include <QTemporaryDir>

// Points HOME at a fresh temporary folder (and clears the XDG overrides), so the Documents and
// config folders of the program lie inside it; restores the old HOME when destroyed. The
// preferences store is reopened on the new folder.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return _dir.path(); }
    QString documents() const;
    QString appFolder() const; // <Documents>/Korvane/Velo

private:
    QTemporaryDir _dir;
    QByteArray _oldHome;
};
