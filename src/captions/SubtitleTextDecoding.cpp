/*
 * Turns a subtitle file's bytes into text by trying the surest evidence first: a byte order mark,
 * then a strict UTF-8 decode, then a single-byte guess marked as assumed.
 */
#include "SubtitleTextDecoding.h"

#include <QStringDecoder>

namespace {

struct ByteOrderMark {
    QByteArrayView bytes;
    QStringConverter::Encoding encoding;
    const char* name;
};

SubtitleTextDecoding::DecodedText decodeWith(QStringDecoder decoder, QByteArrayView bytes,
                                             const QString& name, bool assumed) {
    return {decoder.decode(bytes), name, assumed};
}

} // namespace

namespace SubtitleTextDecoding {

DecodedText decode(const QByteArray& bytes) {
    static const ByteOrderMark marks[] = {
        {QByteArrayView("\xEF\xBB\xBF", 3), QStringConverter::Utf8, "UTF-8"},
        {QByteArrayView("\xFF\xFE", 2), QStringConverter::Utf16LE, "UTF-16LE"},
        {QByteArrayView("\xFE\xFF", 2), QStringConverter::Utf16BE, "UTF-16BE"}};
    const QByteArrayView view(bytes);
    for (const ByteOrderMark& mark : marks) {
        // The mark is cut off before decoding so that it does not become part of the first line. A
        // mark settles the encoding even if later bytes turn out to be malformed.
        if (view.startsWith(mark.bytes))
            return decodeWith(QStringDecoder(mark.encoding, QStringConverter::Flag::Stateless),
                              view.sliced(mark.bytes.size()), QLatin1String(mark.name), false);
    }
    // Stateless makes a sequence cut off at the end count as an error too. Plain ASCII and empty
    // input pass as UTF-8; a lone 0xE9 followed by a letter does not, and falls through to the
    // guess.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(view);
    if (!utf8.hasError())
        return {text, QStringLiteral("UTF-8"), false};
    // Every byte means a character in both, so the guess always yields a text.
    QStringDecoder windows1252("windows-1252", QStringConverter::Flag::Stateless);
    if (windows1252.isValid())
        return decodeWith(std::move(windows1252), view, QStringLiteral("windows-1252"), true);
    return decodeWith(QStringDecoder(QStringConverter::Latin1), view, QStringLiteral("ISO-8859-1"),
                      true);
}

} // namespace SubtitleTextDecoding
