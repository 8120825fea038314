#pragma once

#include <QString>
#include <exception>
#include <string>

// An error the system raises itself. Its text, shown in logs and messages, is "Exception: "
// followed by the message.
class AppError : public std::exception {
public:
    explicit AppError(QString message);

    const QString& message() const { return _message; }
    QString text() const { return QStringLiteral("Exception: ") + _message; }
    const char* what() const noexcept override { return _what.c_str(); }

private:
    QString _message;
    std::string _what;
};

// The description of any caught error: an AppError's text, another exception's what().
QString describeError(const std::exception& error);
QString describeCurrentError();
