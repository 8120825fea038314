#pragma once

#include <QString>

// The text of caption lines as the full-text index sees it, and the queries and highlights that go
// with it. Case and accents are folded away (NFKD without its marks, case-folded), Arabic
// harakat and tatweel included; every CJK character stands alone, between blanks, so that a word
// is found inside a run of characters that no blank separates.
namespace CaptionSearchText {

// What the index's tokenizer is given for a line.
QString forIndex(const QString& text);

// The FTS5 query for what the user typed: each Latin, Arabic or other word of two letters or more
// as a word prefix, each CJK run as the phrase of its characters, all of them required. Empty when
// nothing searchable was typed.
QString matchQuery(const QString& typed);

// `text` as escaped rich text with the parts `typed` matches in bold and `colour`.
QString highlighted(const QString& text, const QString& typed, const QString& colour);

} // namespace CaptionSearchText
