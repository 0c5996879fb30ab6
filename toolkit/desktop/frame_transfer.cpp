#include "toolkit/desktop/frame_transfer.h"

#include <QByteArray>
#include <QtGlobal>

namespace toolkit {

void SendFramesThroughSocket() {
    // Qt's X11 platform reads this once, when it connects to the display.
    qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

}  // namespace toolkit
