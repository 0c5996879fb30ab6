/*
 * Copies a caption in one pass, skipping each "&" that marks a letter.
 */
#include "toolkit/drawing/mnemonic.h"

namespace toolkit {

QString WithoutMnemonic(const QString& caption) {
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A last "&" marks nothing and stays: "A&&B&" gives "A&B&".
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        text += caption[i];
    }
    return text;
}

}  // namespace toolkit
