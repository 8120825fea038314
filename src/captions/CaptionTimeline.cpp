#include "CaptionTimeline.h"

#include <algorithm>
#include <functional>
#include <queue>

namespace {

// A caption enters at `at` (its start) or leaves there (one microsecond after its end).
struct Edge {
    qint64 at;
    int index;
    bool entering;
};

} // namespace

CaptionTimeline::CaptionTimeline(const QList<CaptionCue>& captions) {
    std::vector<Edge> edges;
    edges.reserve(2 * captions.size());
    for (int index = 0; index < captions.size(); ++index) {
        const CaptionCue& cue = captions[index];
        if (!cue.isTimed())
            continue;
        edges.push_back({cue.startMs * 1000, index, true});
        edges.push_back({cue.endMs * 1000 + 1, index, false});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.at < b.at; });

    // Sweep the edges keeping the covering captions in a min-heap of list indexes; captions
    // that left are dropped lazily when they reach the top.
    std::priority_queue<int, std::vector<int>, std::greater<>> covering;
    std::vector<bool> left(captions.size(), false);
    for (std::size_t i = 0; i < edges.size();) {
        const qint64 at = edges[i].at;
        for (; i < edges.size() && edges[i].at == at; ++i) {
            if (edges[i].entering)
                covering.push(edges[i].index);
            else
                left[edges[i].index] = true;
        }
        while (!covering.empty() && left[covering.top()])
            covering.pop();
        const int shown = covering.empty() ? -1 : covering.top();
        if (_indexes.empty() ? shown != -1 : _indexes.back() != shown) {
            _starts.push_back(at);
            _indexes.push_back(shown);
        }
    }
}

int CaptionTimeline::indexAt(qint64 positionUs) const {
    const auto after = std::upper_bound(_starts.begin(), _starts.end(), positionUs);
    if (after == _starts.begin())
        return -1;
    return _indexes[(after - _starts.begin()) - 1];
}

std::optional<qint64> CaptionTimeline::nextChangeAfter(qint64 positionUs) const {
    const auto after = std::upper_bound(_starts.begin(), _starts.end(), positionUs);
    if (after == _starts.end())
        return std::nullopt;
    return *after;
}
