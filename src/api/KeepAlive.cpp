#include "KeepAlive.h"

#include "Log.h"

#include <QAbstractSocket>
#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace KeepAlive {

void enable(QAbstractSocket& socket, std::chrono::milliseconds deadAfter) {
    socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
#ifdef Q_OS_LINUX
    // The system default waits two hours before the first probe. Half the period idle, then
    // three probes spread over the other half.
    const int descriptor = static_cast<int>(socket.socketDescriptor());
    if (descriptor < 0)
        return;
    const int seconds = std::max(2, static_cast<int>(deadAfter.count() / 1000));
    const int idle = seconds / 2;
    const int probes = 3;
    const int interval = std::max(1, (seconds - idle) / probes);
    const unsigned int unacknowledged = static_cast<unsigned int>(deadAfter.count());
    const bool tuned =
        setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) == 0 &&
        setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) == 0 &&
        setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes) == 0 &&
        setsockopt(descriptor, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledged,
                   sizeof unacknowledged) == 0;
    // The stall timer of the transfer still guards it; the system's slower defaults remain.
    if (!tuned)
        Log::line(QStringLiteral("Could not tune TCP keep-alive: ") +
                  QString::fromLocal8Bit(std::strerror(errno)));
#else
    Q_UNUSED(deadAfter);
#endif
}

} // namespace KeepAlive
