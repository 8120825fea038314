#include "CaptionBanners.h"

#include "Timing.h"

CaptionBanners::CaptionBanners(QObject* parent) : QObject(parent) {
    _revisionBannerTimer.setSingleShot(true);
    connect(&_revisionBannerTimer, &QTimer::timeout, this, [this] { setRevisionComplete(false); });
}

void CaptionBanners::set(bool& flag, bool shown) {
    if (flag == shown)
        return;
    flag = shown;
    emit changed();
}

void CaptionBanners::setGenerating(bool shown) {
    set(_generating, shown);
}

void CaptionBanners::setRevising(bool shown) {
    set(_revising, shown);
}

void CaptionBanners::setRevisionComplete(bool shown) {
    set(_revisionComplete, shown);
}

void CaptionBanners::setDelayed(bool shown) {
    set(_delayed, shown);
}

void CaptionBanners::showRevisionComplete() {
    setRevising(false);
    setRevisionComplete(true);
    _revisionBannerTimer.start(Timing::current().revisionBanner);
}

void CaptionBanners::end() {
    _revisionBannerTimer.stop();
}
