#pragma once

#include <QString>
#include <exception>
#include <string>

// Failures that come from outside the program (the network, the file system, the service's
// replies). Their description is their text as it is, without the "Exception: " of AppError.
class ServiceError : public std::exception {
public:
    explicit ServiceError(const QString& text) : _what(text.toStdString()) {}
    const char* what() const noexcept override { return _what.c_str(); }

private:
    std::string _what;
};

// No connection, name resolution, TLS, a broken or oversized transfer.
class TransportError : public ServiceError {
    using ServiceError::ServiceError;
};

// A file to upload that is missing or cannot be read.
class FileReadError : public ServiceError {
    using ServiceError::ServiceError;
};

// A downloaded file that cannot be written where it belongs.
class FileWriteError : public ServiceError {
    using ServiceError::ServiceError;
};

// A reply body that is not the text, JSON or member types the operation expects.
class ReplyFormatError : public ServiceError {
    using ServiceError::ServiceError;
};
