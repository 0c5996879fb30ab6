#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace e2e {

// A number a longer run is asked for through the environment, as the README shows;
// `fallback` when it is not set.
inline long EnvOr(const char* name, long fallback) {
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? fallback : value.toLong();
}

}  // namespace e2e
