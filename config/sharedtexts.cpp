/*
 * Returns an earlier equal text from a NameHash-indexed table of up to MaxTexts entries, emptying
 * the table once it is full.
 */
#include "config/sharedtexts.h"

QString TSharedTexts::Shared(const QString &text)
{
    const quint32 hash = NameHash::Of(text);
    if (const auto known = FIndex.find(hash, [&](quint32 k) { return FTexts[k] == text; }))
        return FTexts[*known];
    // The first call also lands here, so the table is sized before its first add.
    if (FTexts.empty() || qsizetype(FTexts.size()) == MaxTexts) {
        FTexts.clear();
        FTexts.reserve(MaxTexts);
        FIndex.reset(MaxTexts);
    }
    FIndex.add(hash, quint32(FTexts.size()));
    FTexts.push_back(text);
    return text;
}
