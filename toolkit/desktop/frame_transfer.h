#pragma once

namespace toolkit {

// How painted frames travel to the X server. Through shared memory, Qt waits for the
// server with a round trip before it paints again over the area it last sent, which
// wakes the process three times for each tick of the swim clock instead of once.
// The few thousand pixels a tick repaints cost nothing to send through the socket.
// Call before the application object is created; other platforms ignore it.
void SendFramesThroughSocket();

}  // namespace toolkit
