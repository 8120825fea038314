#include "AppError.h"

AppError::AppError(QString message) : _message(std::move(message)), _what(text().toStdString()) {}

QString describeError(const std::exception& error) {
    if (const auto* appError = dynamic_cast<const AppError*>(&error))
        return appError->text();
    return QString::fromUtf8(error.what());
}

QString describeCurrentError() {
    try {
        throw;
    } catch (const std::exception& error) {
        return describeError(error);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
