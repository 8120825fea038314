#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

// Opens a web page in the user's browser; when no program takes it, says so in a snack bar.
class LinkOpener {
public:
    // Only http and https addresses are handed to the platform. Resolves to whether a program
    // took the address.
    static QCoro::Task<bool> open(QUrl address);
};
