/*
 * Wraps one mpv handle: create() builds it, sets the options and starts it, and the destructor
 * ends it. Commands and property writes go out asynchronously under the caller's reply id, and
 * their results come back as events. The owner learns of waiting events through the notifier
 * installed by setWakeupTarget() and fetches them through handle(); intProperty() instead waits
 * for its answer.
 */
#include "MpvCore.h"

#include "MpvLibrary.h"
#include "PlaybackError.h"

#include <clocale>
#include <vector>

std::shared_ptr<MpvCore> MpvCore::create(const QVariantMap& options) {
    // libmpv parses numbers with the C locale and refuses to start under any other.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* handle = libmpv().create();
    if (!handle)
        throw PlaybackError(QStringLiteral("The media engine could not be created"));
    // From here on the shared pointer owns the handle, so each throw below also terminates the
    // half-started engine.
    std::shared_ptr<MpvCore> core(new MpvCore(handle));
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        const int status = libmpv().setOptionString(handle, it.key().toUtf8().constData(),
                                                    it.value().toString().toUtf8().constData());
        if (status < 0)
            throw PlaybackError(
                QStringLiteral("The media engine rejected the option %1: %2")
                    .arg(it.key(), QString::fromUtf8(libmpv().errorString(status))));
    }
    const int status = libmpv().initialize(handle);
    if (status < 0)
        throw PlaybackError(QStringLiteral("The media engine could not start: ") +
                            QString::fromUtf8(libmpv().errorString(status)));
    return core;
}

MpvCore::MpvCore(mpv_handle* handle) : _handle(handle) {}

MpvCore::~MpvCore() {
    // The callback is removed before the notifier is cleared and the handle ended, so mpv starts
    // no call into an object about to go.
    libmpv().setWakeupCallback(_handle, nullptr, nullptr);
    if (_wakeup)
        _wakeup->clear();
    libmpv().terminateDestroy(_handle);
}

void MpvCore::setWakeupTarget(QObject* target, std::function<void()> drain) {
    // The old notifier is detached from mpv before it is replaced, since mpv holds only its bare
    // address.
    libmpv().setWakeupCallback(_handle, nullptr, nullptr);
    if (_wakeup)
        _wakeup->clear();
    if (!target)
        return;
    _wakeup = std::make_unique<QueuedNotifier>(target, std::move(drain));
    libmpv().setWakeupCallback(_handle, &QueuedNotifier::forward, _wakeup.get());
}

void MpvCore::commandAsync(const QStringList& arguments, quint64 replyId) {
    std::vector<QByteArray> utf8;
    utf8.reserve(arguments.size());
    for (const QString& argument : arguments)
        utf8.push_back(argument.toUtf8());
    // argv only points into utf8, so the byte arrays are complete before the first pointer is
    // taken; the closing null marks the end for mpv.
    std::vector<const char*> argv;
    for (const QByteArray& argument : utf8)
        argv.push_back(argument.constData());
    argv.push_back(nullptr);
    libmpv().commandAsync(_handle, replyId, argv.data());
}

void MpvCore::setPropertyAsync(const char* name, bool value, quint64 replyId) {
    // mpv reads a flag through an int pointer, so the bool needs a full int.
    int flag = value ? 1 : 0;
    libmpv().setPropertyAsync(_handle, replyId, name, MPV_FORMAT_FLAG, &flag);
}

void MpvCore::setPropertyAsync(const char* name, double value, quint64 replyId) {
    libmpv().setPropertyAsync(_handle, replyId, name, MPV_FORMAT_DOUBLE, &value);
}

void MpvCore::setPropertyTextAsync(const char* name, const QString& value, quint64 replyId) {
    const QByteArray utf8 = value.toUtf8();
    // The string format expects the address of a char pointer, not the text itself.
    const char* data = utf8.constData();
    libmpv().setPropertyAsync(_handle, replyId, name, MPV_FORMAT_STRING, &data);
}

void MpvCore::observe(const char* name, mpv_format format, quint64 group) {
    libmpv().observeProperty(_handle, group, name, format);
}

void MpvCore::unobserve(quint64 group) {
    libmpv().unobserveProperty(_handle, group);
}

qint64 MpvCore::intProperty(const char* name, qint64 fallback) const {
    int64_t value = 0;
    return libmpv().getProperty(_handle, name, MPV_FORMAT_INT64, &value) >= 0 ? value : fallback;
}
