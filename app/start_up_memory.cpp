/*
 * Turns a shortage of memory or an escaped exception at start-up into one message through
 * EndForDisplay. One function probes for room at once; the other installs a handler that acts
 * later.
 */
#include "start_up_memory.h"

#include <QString>
#include <exception>
#include <new>
#include <system_error>

#include <sys/mman.h>

#include "display_failure.h"

void EndUnlessRoomForTheWindows() {
    // Only address space is tested: the 8388608 bytes are never written, so they take no real
    // memory.
    void* room = mmap(nullptr, kRoomForTheWindows, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        EndForDisplay(QStringLiteral("not enough memory for the windows' pictures"));
    munmap(room, kRoomForTheWindows);
}

void EndOnEscapedExceptions() {
    std::set_terminate([] {
        QString what = QStringLiteral("cannot start");
        try {
            // Rethrowing sorts the exception by type, derived classes before std::exception.
            // Without one, as when a joinable thread is destroyed, the plain text stays.
            if (const std::exception_ptr escaped = std::current_exception())
                std::rethrow_exception(escaped);
        } catch (const std::bad_alloc&) {
            what = QStringLiteral("not enough memory to start");
        } catch (const std::system_error& error) {
            what = QStringLiteral("not enough memory to start: %1")
                       .arg(QString::fromLocal8Bit(error.what()));
        } catch (const std::exception& error) {
            what = QStringLiteral("cannot start: %1").arg(QString::fromLocal8Bit(error.what()));
        } catch (...) {
        }
        EndForDisplay(what);
    });
}
