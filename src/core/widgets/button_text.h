#pragma once

#include <QString>

// Text for a button or a tab as it should read. Qt takes an "&" there as the mark of an Alt key
// ("& Account" would show as " Account" with the blank underlined), and this program's buttons have
// no such keys: every "&" is doubled so it shows as itself.
class ButtonText {
public:
    static QString literal(QString text);
    // What `literal` made of a text, back as it reads.
    static QString shown(QString text);
};
