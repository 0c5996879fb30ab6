#pragma once

#include <QString>

namespace toolkit {

// A caption's letters as shown and read: "&" marks the next letter and is not shown,
// "&&" is one "&".
QString WithoutMnemonic(const QString& caption);

}  // namespace toolkit
