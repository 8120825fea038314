// The subtitle overlay's work per position report with 10,000 cues (the whole overlay update,
// the timeline lookup alone, and the plain scan from the start of the list that parses every
// caption's times, for comparison), and the balancing of a 20-word caption.
//
//   QT_QPA_PLATFORM=offscreen bench_captions_subtitles
//       --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include "CaptionTimeline.h"
#include "SubtitleLineBalancer.h"
#include "SubtitleTiming.h"
#include "SubtitleWidget.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int cueCount = 10'000;
constexpr qint64 reportPeriodMs = 250;

QString timeText(qint64 ms) {
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3'600'000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60'000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// Back-to-back cues of 2.5 s, each a sentence of a dozen words.
QList<GeneratedCaption> cues() {
    QList<GeneratedCaption> captions;
    for (int i = 0; i < cueCount; ++i) {
        const qint64 start = i * 2500LL;
        captions.append({timeText(start), timeText(start + 2400),
                         QStringLiteral("Caption number %1 says what the speaker said just "
                                        "now in a dozen words")
                             .arg(i)});
    }
    return captions;
}

const qint64 filmLengthMs = cueCount * 2500LL;

void overlayUpdatePerReport(benchmark::State& state) {
    SubtitleWidget overlay;
    overlay.setWidth(1920);
    overlay.setFontSize(33);
    overlay.setCaptions(CaptionCue::fromCaptions(cues()));
    qint64 position = 0;
    for (auto _ : state) {
        position = (position + reportPeriodMs) % filmLengthMs;
        overlay.setPosition(position);
    }
    benchmark::DoNotOptimize(overlay.shownText());
}
BENCHMARK(overlayUpdatePerReport)->Unit(benchmark::kMicrosecond);

void timelineLookup(benchmark::State& state) {
    const CaptionTimeline timeline(CaptionCue::fromCaptions(cues()));
    qint64 position = 0;
    for (auto _ : state) {
        position = (position + reportPeriodMs * 1000) % (filmLengthMs * 1000);
        benchmark::DoNotOptimize(timeline.indexAt(position));
    }
}
BENCHMARK(timelineLookup)->Unit(benchmark::kMicrosecond);

// Worst case of the scan: a position near the end of the film.
void scanFromTheStart(benchmark::State& state) {
    const QList<GeneratedCaption> captions = cues();
    const qint64 position = (filmLengthMs - 1000) * 1000;
    for (auto _ : state) {
        int found = -1;
        for (int i = 0; i < captions.size() && found < 0; ++i) {
            const auto start = SubtitleTiming::parseDuration(captions[i].startTime);
            const auto end = SubtitleTiming::parseDuration(captions[i].endTime);
            if (start && end && *start <= position && position <= *end)
                found = i;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(scanFromTheStart)->Unit(benchmark::kMicrosecond);

void balanceTwentyWords(benchmark::State& state) {
    QFont font(QStringLiteral("Proxima Nova"));
    font.setPixelSize(33);
    font.setWeight(QFont::Bold);
    const QString caption = QStringLiteral(
        "When the rain finally stopped we walked down to the harbour and watched the boats "
        "come back in before dark");
    for (auto _ : state)
        benchmark::DoNotOptimize(SubtitleLineBalancer::balanceText(caption, font, 1536));
}
BENCHMARK(balanceTwentyWords)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
