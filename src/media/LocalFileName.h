#pragma once

#include <QString>

// Names that come from outside (the service's file names, the last segment of a URL) made safe to
// use as one file name inside the application folder: only the last path component is kept, the
// characters Windows refuses in a name become "_", trailing dots and blanks go, a device name of
// Windows ("con.mp4", "LPT1") gets a leading "_", and a name left empty, "." or ".." is replaced
// by `fallback`.
namespace LocalFileName {

QString from(const QString& name, const QString& fallback);
// The last segment of the URL's path, percent-decoded, made safe as above.
QString fromUrl(const QString& url, const QString& fallback);

} // namespace LocalFileName
