#pragma once

#include <chrono>

class QAbstractSocket;

// TCP keep-alive on a connected socket, tuned so that a peer that vanished while the program
// waits (the service working on an upload) is noticed after about `deadAfter`, and so that data
// left unacknowledged for that long fails the connection too.
namespace KeepAlive {

void enable(QAbstractSocket& socket, std::chrono::milliseconds deadAfter);

} // namespace KeepAlive
