// Caption files: the subtitle files a user opens, the captions saved as .srt and .vtt files and
// read back, and the cue lists kept in the preferences store. Whatever the bytes, a reader gives
// cues or one of its own errors; cues written by the program come back as they went.

#include "AppError.h"
#include "CaptionListJson.h"
#include "FuzzFolder.h"
#include "FuzzInput.h"
#include "ServiceErrors.h"
#include "SrtFormat.h"
#include "SubtitleFileReader.h"
#include "SubtitleFileWriter.h"
#include "TimedCueLines.h"

#include <QDir>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

void requireReadable(const SubtitleFileContent& content) {
    require(content.ok() == !content.cues.isEmpty());
    for (const CaptionCue& cue : content.cues)
        require(cue.isTimed() && cue.startMs >= 0 && !cue.text.isEmpty());
}

QString serviceTime(qint64 ms) {
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

quint32 number(FuzzInput& input, int bytes) {
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | input.byte();
    return value;
}

// SubRip has no escapes: its texts are drawn from characters that mean nothing to its reader
// (no digits, tags or arrows), with blanks and line breaks.
QString subRipText(const QByteArray& bytes) {
    static const QString alphabet = QStringLiteral("abcXYZ ,.!?'\u00e9\u00fc\u4e2d\t\n\r");
    QString text;
    for (const char byte : bytes)
        text += alphabet[quint8(byte) % alphabet.size()];
    return text;
}

// The text a reader shows for a written cue: its lines trimmed, the empty ones left out.
QString shownText(const QString& text) {
    QStringList lines;
    for (const QStringView line : TimedCueLines::splitLines(text)) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed().toString());
    }
    return lines.join(QLatin1Char('\n'));
}

// Cues saved as `fileName` and read back: each timed cue with a text to show, in order.
void saveAndRead(FuzzInput& input, const QString& fileName, bool subRip) {
    QList<GeneratedCaption> cues;
    QList<CaptionCue> expected;
    const int count = input.byte() % 8;
    for (int i = 0; i < count; ++i) {
        const qint64 start = number(input, 4) % (100LL * 3600 * 1000);
        const qint64 end = start + number(input, 2) % 20000;
        const QByteArray piece = input.piece();
        const QString text = subRip ? subRipText(piece) : QString::fromUtf8(piece);
        cues.append(GeneratedCaption{serviceTime(start), serviceTime(end), text});
        const QString shown = shownText(text);
        // WebVTT leaves out cues of no length; SubRip keeps them.
        if (!shown.isEmpty() && (subRip || end > start))
            expected.append(CaptionCue{start, end, shown});
    }
    const QString path = QDir(fuzzFolder()).filePath(fileName);
    SubtitleFileWriter::save(path, cues);
    const SubtitleFileContent content = SubtitleFileReader::readFile(path);
    requireReadable(content);
    require(content.cues == expected);
    if (!expected.isEmpty())
        require(content.encoding == QLatin1String("UTF-8") && !content.encodingAssumed);
}

void readStored(FuzzInput& input) {
    const QString text = input.text();
    const QList<GeneratedCaption> cues = CaptionListJson::fromStoredText(text, QStringLiteral("k"));
    require(CaptionListJson::fromStoredText(CaptionListJson::storedText(cues),
                                            QStringLiteral("k")) == cues);
    SrtFormat::read(SrtFormat::write(cues));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers log what they do; only the fuzzer's own report is wanted.
    return std::freopen("/dev/null", "w", stdout) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const quint8 mode = input.byte();
    try {
        switch (mode % 4) {
        case 0: {
            const auto kind = SubtitleFileKind(input.byte() % 3);
            requireReadable(SubtitleFileReader::read(input.rest(), kind));
            break;
        }
        case 1:
            saveAndRead(input, QStringLiteral("saved.srt"), true);
            break;
        case 2:
            saveAndRead(input, QStringLiteral("saved.vtt"), false);
            break;
        default:
            readStored(input);
            break;
        }
    } catch (const ServiceError&) {
        require(mode % 4 == 3);
    } catch (const AppError&) {
        require(mode % 4 == 3);
    }
    return 0;
}
