// Reading a user's subtitle file of 10,000 cues, from its bytes to the overlay's cue list
// (decoding included), for SubRip, WebVTT and ASS. Target: under 20 ms each.
//
//   bench_captions_subtitle_files --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include "SubtitleFileReader.h"
#include "SubtitleTimestamp.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// Each generated file holds this many cues, and readFile compares the reader's count with the same
// constant, so the two cannot drift apart.
constexpr int cueCount = 10'000;

QString assTime(qint64 ms) {
    // ASS times have an unpadded hour and hundredths of a second, so the last field drops the
    // final digit of the milliseconds: 3,592,500 ms becomes 0:59:52.50.
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3'600'000)
        .arg(ms / 60'000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000 / 10, 2, 10, QLatin1Char('0'));
}

// Back-to-back cues of 2.5 s with two lines of text, marked up as each format's files usually are.
QByteArray file(SubtitleFileKind kind) {
    QString text;
    if (kind == SubtitleFileKind::WebVtt)
        text += QStringLiteral("WEBVTT\n\n");
    if (kind == SubtitleFileKind::SubStationAlpha)
        text += QStringLiteral("[Script Info]\nScriptType: v4.00+\n\n[Events]\nFormat: Layer, "
                               "Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
                               "Text\n");
    for (int i = 0; i < cueCount; ++i) {
        // A cue starts every 2,500 ms and lasts 2,400, leaving a 100 ms gap before the next. Cue 1
        // runs from 2,500 to 4,900 ms, and the last one, 9,999, ends at 24,999,900.
        const qint64 start = i * 2500LL;
        const qint64 end = start + 2400;
        const QString words = QStringLiteral("Caption number %1 says what the speaker").arg(i);
        const QString more = QStringLiteral("said just now, in a dozen words");
        switch (kind) {
        case SubtitleFileKind::SubRip:
            // SubRip puts a comma before the milliseconds, hence the replaced dots. The first arg
            // fills %1, then the four-argument call fills %2 to %5 in one pass.
            text += QStringLiteral("%1\r\n%2 --> %3\r\n<i>%4</i>\r\n%5\r\n\r\n")
                        .arg(i + 1)
                        .arg(SubtitleTimestamp::formatWebVtt(start).replace('.', ','),
                             SubtitleTimestamp::formatWebVtt(end).replace('.', ','), words, more);
            break;
        case SubtitleFileKind::WebVtt:
            text += QStringLiteral("%1 --> %2 line:85%\n<v Ann>%3</v>\n%4 &amp; more\n\n")
                        .arg(SubtitleTimestamp::formatWebVtt(start),
                             SubtitleTimestamp::formatWebVtt(end), words, more);
            break;
        case SubtitleFileKind::SubStationAlpha:
            // The Format line names ten fields with Text last, so nine commas come before the
            // words, with Name and Effect left empty. The comma inside the second line of words
            // therefore belongs to the text.
            text += QStringLiteral("Dialogue: 0,%1,%2,Default,,0,0,0,,{\\i1}%3{\\i0}\\N%4\n")
                        .arg(assTime(start), assTime(end), words, more);
            break;
        }
    }
    return text.toUtf8();
}

void readFile(benchmark::State& state, SubtitleFileKind kind) {
    // Built once outside the loop, so generating and encoding the text is not timed.
    const QByteArray bytes = file(kind);
    for (auto _ : state) {
        const SubtitleFileContent content = SubtitleFileReader::read(bytes, kind);
        if (content.cues.size() != cueCount)
            state.SkipWithError("not every cue was read");
        benchmark::DoNotOptimize(content.cues.constData());
    }
    // Total over all iterations, from which the library derives bytes per second.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK_CAPTURE(readFile, subRip, SubtitleFileKind::SubRip)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readFile, webVtt, SubtitleFileKind::WebVtt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readFile, ass, SubtitleFileKind::SubStationAlpha)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
