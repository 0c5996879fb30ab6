#include "font_configuration.h"

#include <fontconfig/fontconfig.h>

namespace toolkit {

// Fontconfig keeps what it has read for the whole process, so Qt's own call later
// finds it ready. A failure here only means that Qt tries again itself.
FontConfigurationLoader::FontConfigurationLoader() : loader_([] { FcInit(); }) {}

void FontConfigurationLoader::Wait() {
    if (loader_.joinable()) loader_.join();
}

}  // namespace toolkit
