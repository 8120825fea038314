#pragma once

#include <QString>

struct HttpReply;

// How reply bodies become text.
namespace ReplyText {

// Strict UTF-8: malformed bytes raise ReplyFormatError.
QString utf8(const QByteArray& bytes);
// UTF-8 with malformed bytes shown as U+FFFD, for log lines that must not fail.
QString lenientUtf8(const QByteArray& bytes);
// In the charset that the Content-Type header names; ISO-8859-1 when it names none or one that
// is not known here.
QString byCharset(const HttpReply& reply);

} // namespace ReplyText
