#pragma once

#include <QUrl>

// Opens a web page in the user's browser; when that is impossible, says so in a snack bar.
class LinkOpener {
public:
    // Only http and https addresses are handed to the platform.
    static bool open(const QUrl& address);
};
