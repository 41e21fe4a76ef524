#include "DirectionIsolate.h"

#include "QtText.h"

#include <QList>

namespace {

const AnsiString kFirstStrongIsolate = "\u2068";
const AnsiString kPopDirectionalIsolate = "\u2069";

AnsiString Repeated(const AnsiString& piece, int times) {
    AnsiString result;
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}

} // namespace

AnsiString IsolateDirection(const AnsiString& text) {
    bool needed = false;
    int openIsolates = 0;     // opened in text and not closed there
    int unmatchedClosers = 0; // closers in text with no opener before them
    for (const uint c : ToQString(text).toUcs4()) {
        switch (QChar::direction(char32_t{c})) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF: // embeddings and overrides end at the closing isolate
            needed = true;
            break;
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            needed = true;
            ++openIsolates;
            break;
        case QChar::DirPDI:
            needed = true;
            if (openIsolates > 0)
                --openIsolates;
            else
                ++unmatchedClosers;
            break;
        default:
            break;
        }
    }
    if (!needed)
        return text;
    // Each unmatched closer in text ends one of the extra openers instead of the outer one.
    return Repeated(kFirstStrongIsolate, 1 + unmatchedClosers) + text +
           Repeated(kPopDirectionalIsolate, 1 + openIsolates);
}
