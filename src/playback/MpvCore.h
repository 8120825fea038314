#pragma once

#include "QueuedNotifier.h"

#include <QString>
#include <QVariantMap>
#include <memory>
#include <mpv/client.h>

// One libmpv core. Shared between the playback component and the render thread's renderer, so
// that mpv_terminate_destroy runs only after the last render context on it was freed.
class MpvCore {
public:
    // Creates and initializes a core with `options` applied before initialization. Throws
    // PlaybackError when libmpv refuses.
    static std::shared_ptr<MpvCore> create(const QVariantMap& options);
    ~MpvCore();
    MpvCore(const MpvCore&) = delete;
    MpvCore& operator=(const MpvCore&) = delete;

    mpv_handle* handle() const { return _handle; }

    // Where mpv's wakeup callback sends the request to drain events; nullptr stops it.
    void setWakeupTarget(QObject* target, std::function<void()> drain);

    void commandAsync(const QStringList& arguments, quint64 replyId = 0);
    void setPropertyAsync(const char* name, bool value, quint64 replyId = 0);
    void setPropertyAsync(const char* name, double value, quint64 replyId = 0);
    // The property's value as the engine's option text ("2", "no").
    void setPropertyTextAsync(const char* name, const QString& value, quint64 replyId = 0);
    // Changes of `name` come as property change events. Observations made under one `group`
    // end together (unobserve); a new observation reports the value it finds at once.
    void observe(const char* name, mpv_format format, quint64 group = 0);
    void unobserve(quint64 group);
    // Waits for the engine: not for the UI thread while a file opens.
    qint64 intProperty(const char* name, qint64 fallback) const;

private:
    explicit MpvCore(mpv_handle* handle);

    mpv_handle* _handle;
    std::unique_ptr<QueuedNotifier> _wakeup;
};
