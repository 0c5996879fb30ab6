/*
 * Replaces the abort that follows an uncaught exception with one line on stderr and an exit with
 * status 1, through EndSaying.
 */
#include "escaped_exceptions.h"

#include <QString>
#include <exception>
#include <new>
#include <system_error>

#include "end_saying.h"

void EndOnEscapedExceptions() {
    std::set_terminate([] {
        QString what = QStringLiteral("cannot start");
        try {
            // Rethrowing lets the catch clauses sort by type, derived types before std::exception.
            // With no current exception the pointer is null and the general line stays.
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
        EndSaying(what);
    });
}
