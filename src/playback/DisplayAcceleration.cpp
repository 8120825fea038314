#include "DisplayAcceleration.h"

#include <QGuiApplication>

#if defined(Q_OS_LINUX)
#include <QFileInfo>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace DisplayAcceleration {

#if defined(Q_OS_LINUX)

namespace {

bool mesaToldToRenderInSoftware() {
    const QByteArray value = qgetenv("LIBGL_ALWAYS_SOFTWARE").trimmed().toLower();
    return !value.isEmpty() && value != "0" && value != "false";
}

// The NVIDIA driver brings its own direct rendering, which no X extension announces.
bool nvidiaDevicePresent() {
    return QFileInfo::exists(QStringLiteral("/dev/nvidiactl"));
}

bool xServerOffersDirectRendering(xcb_connection_t* connection) {
    // Both questions go out before either answer is awaited: one round trip.
    const char* const extensions[] = {"DRI3", "DRI2"};
    xcb_query_extension_cookie_t cookies[2];
    for (int index = 0; index < 2; ++index)
        cookies[index] = xcb_query_extension(
            connection, static_cast<uint16_t>(std::strlen(extensions[index])), extensions[index]);
    bool offered = false;
    for (const xcb_query_extension_cookie_t& cookie : cookies) {
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
        // No answer means the question could not be settled: assume a graphics processor.
        offered = offered || !reply || reply->present;
        std::free(reply);
    }
    return offered;
}

} // namespace

bool openGlIsSoftwareOnly() {
    if (mesaToldToRenderInSoftware())
        return true;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    return !nvidiaDevicePresent() && !xServerOffersDirectRendering(x11->connection());
}

#else

bool openGlIsSoftwareOnly() {
    return false;
}

#endif

} // namespace DisplayAcceleration
