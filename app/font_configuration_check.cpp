#include "font_configuration_check.h"

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <sys/stat.h>

#include "end_saying.h"

namespace {

// Debian's own configuration is a few kilobytes; a user's with every rule written
// out stays far below this.
constexpr off_t kLargestConfiguration = 16 << 20;

}  // namespace

void EndUnlessFontConfigurationReadable() {
    const QByteArray file = qgetenv("FONTCONFIG_FILE");
    if (file.isEmpty()) return;
    struct stat status {};
    // A configuration that is not there is fontconfig's to report; it reads none.
    if (stat(file.constData(), &status) != 0) return;
    const QString named = QFile::decodeName(file);
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        EndSaying(QStringLiteral("cannot read the font configuration \"%1\" (FONTCONFIG_FILE): "
                                 "it is not a file")
                      .arg(named));
    }
    if (S_ISREG(status.st_mode) && status.st_size > kLargestConfiguration) {
        EndSaying(QStringLiteral("cannot read the font configuration \"%1\" (FONTCONFIG_FILE): "
                                 "it is larger than %2 MiB")
                      .arg(named)
                      .arg(kLargestConfiguration >> 20));
    }
}
