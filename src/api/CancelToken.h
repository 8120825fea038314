#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <string>

// A cancellation handle for a transfer. Cancelling is one-way: a cancelled token stays cancelled,
// and a transfer started with it fails at once.
class CancelToken : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool isCancelled() const { return _cancelled; }
    QString reason() const { return _reason; }
    // Does nothing when already cancelled.
    void cancel(const QString& reason = QString());

signals:
    void cancelled();

private:
    bool _cancelled = false;
    QString _reason;
};

// Raised by a transfer that its token cancelled.
class TransferCancelled : public std::exception {
public:
    explicit TransferCancelled(const QString& reason) : _what(reason.toStdString()) {}
    const char* what() const noexcept override { return _what.c_str(); }

private:
    std::string _what;
};
