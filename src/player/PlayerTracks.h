#pragma once

#include "CaptionCue.h"
#include "EntryChoices.h"
#include "EntrySubtitleFiles.h"
#include "VideoPlaybackComponent.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <utility>

class SubtitleTrackExtraction;

// The tracks and subtitle files of the entry a player screen shows: the audio track played, the
// subtitles drawn by the overlay from a text track of the file or a subtitle file of the entry, a
// second subtitle line, and the subtitle delay; every choice is remembered for the entry
// (EntryChoices) and applied at its next opening. Sources are named by codes: "track:<stream
// index>", "file:<path>", and for the second line also "service:<English language name>" (the
// service's captions stored for the media).
class PlayerTracks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A player screen state owns its tracks")
    // The text subtitle tracks of the file, then the entry's subtitle files: maps of "code",
    // "kind" ("track" or "file"), "languageName", "title", "number" and "fileName".
    Q_PROPERTY(QVariantList sources READ sources NOTIFY sourcesChanged)
    // The sources, then the service's stored captions ("kind" "service").
    Q_PROPERTY(QVariantList secondLineSources READ secondLineSources NOTIFY sourcesChanged)
    // "" while the overlay shows the service's captions or nothing.
    Q_PROPERTY(QString primaryCode READ primaryCode NOTIFY primaryChanged)
    Q_PROPERTY(QList<CaptionCue> primaryCues READ primaryCues NOTIFY primaryChanged)
    Q_PROPERTY(QString secondaryCode READ secondaryCode NOTIFY secondaryChanged)
    Q_PROPERTY(QList<CaptionCue> secondaryCues READ secondaryCues NOTIFY secondaryChanged)
    // Positive: the subtitles come later.
    Q_PROPERTY(qint64 delayMs READ delayMs NOTIFY delayChanged)
    // The delay in seconds for the views, signed, two decimals: "+0.15", "−0.05", "0.00".
    Q_PROPERTY(QString delaySeconds READ delaySeconds NOTIFY delayChanged)
    // True for a moment after each change of the delay.
    Q_PROPERTY(bool delayShown READ delayShown NOTIFY delayShownChanged)

public:
    static constexpr qint64 delayStepMs = 50;

    explicit PlayerTracks(QObject* parent = nullptr);
    ~PlayerTracks() override;

    // Lists the entry's subtitle files and looks up the identity its choices are kept under;
    // `shownFile`, one of those files, or the text track of stream index `shownTrack` is shown as
    // if the user had picked it.
    void start(const QString& mediaPath, const QString& contentUrl,
               const QString& shownFile = QString(), int shownTrack = -1);
    void setController(VideoPlaybackComponent* controller);
    // The media's hash became known.
    void setIdentity(const QString& identity);
    // The screen is gone: FFmpeg runs end, later results are not shown.
    void end();
    // The service's captions were chosen, or turned off: the overlay leaves the local source.
    void serviceChosen(bool off);
    // The service stored captions: the second line may take them.
    void serviceCaptionsChanged();

    QVariantList sources() const;
    QVariantList secondLineSources() const;
    QString primaryCode() const { return _primary; }
    QList<CaptionCue> primaryCues() const { return _cues.value(_primary); }
    QString secondaryCode() const { return _secondary; }
    QList<CaptionCue> secondaryCues() const { return _cues.value(_secondary); }
    qint64 delayMs() const { return _delayMs; }
    QString delaySeconds() const;
    bool delayShown() const { return _delayShown; }
    const EntryChoices& choices() const { return _choices; }

    // Codes the overlay can take as its main source ("track:", "file:").
    Q_INVOKABLE static bool isSourceCode(const QString& code);
    Q_INVOKABLE void chooseAudioTrack(int id);
    // "" shows no local source.
    Q_INVOKABLE void choosePrimary(const QString& code);
    // "" removes the second line.
    Q_INVOKABLE void chooseSecondary(const QString& code);
    // By `steps` of delayStepMs.
    Q_INVOKABLE void shiftDelay(int steps);
    // Keeps the file with the entry (EntrySubtitleFiles) and shows it.
    Q_INVOKABLE void openSubtitleFile(const QUrl& file);

signals:
    void sourcesChanged();
    void primaryChanged();
    void secondaryChanged();
    void delayChanged();
    void delayShownChanged();

private:
    void identityLookedUp(const QString& identity);
    // Takes the choices kept under `identity`.
    void adopt(const QString& identity);
    void listFiles(const QString& selectCode);
    void applyFiles(const QList<EntrySubtitleFiles::File>& files, const QString& selectCode);
    void applyRemembered();
    bool sourceExists(const QString& code) const;
    std::optional<MediaTrack> subtitleTrack(int streamIndex) const;
    void setPrimary(const QString& code);
    void setSecondary(const QString& code);
    void load(const QString& code);
    void loaded(const QString& code, const QList<CaptionCue>& cues);
    void loadFailed(const QString& code, const QString& error);
    void remember();
    QStringList storedServiceLanguages() const;

    bool _active = true;
    QString _mediaPath;
    QPointer<VideoPlaybackComponent> _controller;
    QString _identity;
    EntryChoices _choices;
    bool _choicesReady = false;
    // The user chose something before the remembered choices were read.
    bool _userChose = false;
    bool _restoredAudio = false;
    bool _restoredSubtitle = false;
    bool _restoredSecondLine = false;
    bool _filesListed = false;
    // The track code to show once the engine lists the track; "" when none is waited for.
    QString _shownTrack;
    QList<EntrySubtitleFiles::File> _files;
    QHash<QString, QList<CaptionCue>> _cues;
    QSet<QString> _loading;
    // Files whose assumed encoding was told already.
    QSet<QString> _encodingTold;
    QList<QPointer<SubtitleTrackExtraction>> _extractions;
    QString _primary;
    QString _secondary;
    qint64 _delayMs = 0;
    bool _delayShown = false;
    QTimer _delayNotice;
};
