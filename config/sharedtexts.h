#pragma once

#include "config/profilenametable.h"

#include <QString>

#include <vector>

// Hands out one shared copy of texts that recur, such as the captions of switch alternatives
// ("Sommer", "Winter") or of members that many groups have, so that equal texts cost their
// characters once. It remembers a bounded number of distinct texts and starts afresh when they
// are reached, so that a file of distinct texts costs no more than a small table.
class TSharedTexts
{
public:
    // The copy handed out before of a text equal to this one, or this one.
    QString Shared(const QString &text);

private:
    static constexpr qsizetype MaxTexts = 1024;

    // Asked once for every member and alternative while a file loads: the table hashes with
    // NameHash, as Qt's string hash took a fifth of a load of 100,000 entries.
    std::vector<QString> FTexts;
    TProfileNameTable FIndex; // the number of each text in FTexts
};
