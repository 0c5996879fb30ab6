#pragma once

#include <QString>
#include <memory>
#include <string>

#include "child_process.h"

namespace e2e {

// A private D-Bus session bus, for a program and the tools that talk to it: a
// screen reader's AT-SPI bus is found through it and started on demand. Its
// services keep their sockets in `runtimeFolder`. The bus and every service it
// started are stopped when it goes.
//
//     SessionBus bus(session.File("runtime"), session.File("bus"));
//     Command program = session.ProgramCommand({AQUARIUM_PROGRAM});
//     program.Environment.merge(bus.Environment());
class SessionBus {
public:
    // `logs` names the files (with ".out" and ".err" added) the bus writes to.
    SessionBus(const QString& runtimeFolder, const QString& logs);
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    const std::string& Address() const { return address_; }

    // What a program on this bus needs: DBUS_SESSION_BUS_ADDRESS.
    EnvironmentChanges Environment() const;

private:
    std::unique_ptr<ChildProcess> daemon_;
    std::string address_;
};

}  // namespace e2e
