#pragma once

#include <QList>
#include <QString>

// Addresses the program talks to. Read from "config.ini" in the application config folder; each
// value can be overridden by an environment variable (so tests point the clients at 127.0.0.1).
//
//   key                     environment variable           default
//   conversion_base_url     VELO_CONVERSION_BASE_URL       https://convert.korvane.com
//   upload_base_url         VELO_UPLOAD_BASE_URL           https://upload.korvane.com
//   captions_base_url       VELO_CAPTIONS_BASE_URL         https://captions.korvane.com
//   languages_base_url      VELO_LANGUAGES_BASE_URL        https://languages.korvane.com
//   content_base_url        VELO_CONTENT_BASE_URL          https://content.korvane.com
//   feedback_url            VELO_FEEDBACK_URL              https://feedback.korvane.com/velo
//   contact_url             VELO_CONTACT_URL               https://korvane.com/contact
//   youtube_main_domain     VELO_YOUTUBE_MAIN_DOMAIN       youtube.com
//   youtube_short_domain    VELO_YOUTUBE_SHORT_DOMAIN      youtu.be
struct AppConfig {
    QString conversionBaseUrl;
    QString uploadBaseUrl;
    QString captionsBaseUrl;
    QString languagesBaseUrl;
    // The service's host of shared images (the fallback thumbnails).
    QString contentBaseUrl;
    QString feedbackUrl;
    QString contactUrl;
    QString youtubeMainDomain;
    QString youtubeShortDomain;

    // One configuration value: its key in the file, the variable that overrides it, its default.
    struct Setting {
        QString key;
        QString environmentVariable;
        QString fallback;
    };

    // Read afresh on each call: the file and the environment may change between tests.
    static AppConfig load();
    static QList<Setting> settings();
    static QString configFilePath();
};
