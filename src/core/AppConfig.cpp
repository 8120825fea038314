#include "AppConfig.h"

#include "AppFolders.h"

#include <QDir>
#include <QSettings>

namespace {

struct Entry {
    QString AppConfig::*field;
    const char* key;
    const char* environment;
    const char* fallback;
};

const Entry entries[] = {
    {&AppConfig::conversionBaseUrl, "conversion_base_url", "VELO_CONVERSION_BASE_URL",
     "https://convert.korvane.com"},
    {&AppConfig::uploadBaseUrl, "upload_base_url", "VELO_UPLOAD_BASE_URL",
     "https://upload.korvane.com"},
    {&AppConfig::captionsBaseUrl, "captions_base_url", "VELO_CAPTIONS_BASE_URL",
     "https://captions.korvane.com"},
    {&AppConfig::languagesBaseUrl, "languages_base_url", "VELO_LANGUAGES_BASE_URL",
     "https://languages.korvane.com"},
    {&AppConfig::contentBaseUrl, "content_base_url", "VELO_CONTENT_BASE_URL",
     "https://content.korvane.com"},
    {&AppConfig::feedbackUrl, "feedback_url", "VELO_FEEDBACK_URL",
     "https://feedback.korvane.com/velo"},
    {&AppConfig::contactUrl, "contact_url", "VELO_CONTACT_URL", "https://korvane.com/contact"},
    {&AppConfig::youtubeMainDomain, "youtube_main_domain", "VELO_YOUTUBE_MAIN_DOMAIN",
     "youtube.com"},
    {&AppConfig::youtubeShortDomain, "youtube_short_domain", "VELO_YOUTUBE_SHORT_DOMAIN",
     "youtu.be"},
};

} // namespace

QString AppConfig::configFilePath() {
    return QDir(AppFolders::configFolder()).filePath(QStringLiteral("config.ini"));
}

QList<AppConfig::Setting> AppConfig::settings() {
    QList<Setting> all;
    for (const Entry& entry : entries)
        all.append({QLatin1String(entry.key), QLatin1String(entry.environment),
                    QLatin1String(entry.fallback)});
    return all;
}

AppConfig AppConfig::load() {
    const QSettings file(configFilePath(), QSettings::IniFormat);
    AppConfig config;
    for (const Entry& entry : entries) {
        QString value =
            file.value(QLatin1String(entry.key), QLatin1String(entry.fallback)).toString();
        const QString fromEnvironment = qEnvironmentVariable(entry.environment);
        if (!fromEnvironment.isEmpty())
            value = fromEnvironment;
        config.*entry.field = value;
    }
    return config;
}
