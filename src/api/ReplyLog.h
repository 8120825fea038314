#pragma once

#include "ServiceCredentials.h"

#include <QString>

// Replies as they appear in log lines: redacted and cut to a size a reader can use. A reply may
// be tens of MiB; callers build these texts on a worker, never on the UI thread.
namespace ReplyLog {

constexpr qsizetype maxTextBytes = 4096;

// How many characters of a rendering are enough for `capped`: the cap plus the longest escaped
// spelling of the key, so a key that straddles the cut is still found and masked.
qsizetype neededLength(const ServiceCredentials& credentials);

// `text` with the key masked; when its UTF-8 form is longer than maxTextBytes (or `text` is a
// rendering stopped at neededLength), its first maxTextBytes followed by "… (N bytes)", N being
// the size of the whole reply body.
QString capped(const QString& text, qint64 replyBytes, const ServiceCredentials& credentials);

} // namespace ReplyLog
