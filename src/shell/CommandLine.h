#pragma once

#include <QString>
#include <QStringList>

// What one start of the program was asked to do, read from its arguments: open files (the usual
// case), print the usage or the version, or refuse an option it does not know. Qt's own options
// (-platform, -reverse ...) are accepted and left to the toolkit.
class CommandLine {
public:
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };

    // `arguments` starts with the program, as QCoreApplication::arguments() does.
    static CommandLine parse(const QStringList& arguments);

    Action action() const { return _action; }
    // The files and URLs named, as given (made absolute by ExternalFiles).
    const QStringList& files() const { return _files; }

    // For an action other than Run: prints its text (the usage and version to standard output, a
    // refusal to standard error) and returns the process's exit code.
    int answer() const;

    static QString helpText();
    static QString version();
    static QString versionText();
    // The refusal printed for an unknown option or a missing value.
    QString refusalText() const;

private:
    Action _action = Action::Run;
    QStringList _files;
    QString _error;
};
