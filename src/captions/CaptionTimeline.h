#pragma once

#include "CaptionCue.h"

#include <QList>
#include <optional>
#include <vector>

// The cue list's spans as the positions where the shown caption changes. A lookup gives the same
// cue as walking the list and taking the first one whose span holds the position (both ends
// inclusive); an untimed cue never matches.
class CaptionTimeline {
public:
    CaptionTimeline() = default;
    explicit CaptionTimeline(const QList<CaptionCue>& captions);

    // The list index of the caption shown at `positionUs` (microseconds), or -1 for none.
    int indexAt(qint64 positionUs) const;
    // The first position after `positionUs` where the shown caption changes.
    std::optional<qint64> nextChangeAfter(qint64 positionUs) const;

private:
    // The caption shown from _starts[k] up to _starts[k + 1]; -1 for none.
    std::vector<qint64> _starts;
    std::vector<int> _indexes;
};
