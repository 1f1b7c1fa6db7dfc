#pragma once
// The checks every classroom page must pass, for hand-made samples and for the families' real
// sheets alike: the page model inside its margins with nothing drawn over anything else,
// problems and answers numbered in order with no page left nearly empty, and the PDF read
// back problem by problem with every operand and answer as the content has it.

#include <string>
#include <vector>

#include "devices/sheet_content.hpp"
#include "paper/classroom_layout.hpp"

namespace tabulon::testing {

// The problem numbers ("12.") drawn on pages [from, to), in drawing order.
std::vector<int> problemLabels(const ClassroomBook& book, std::size_t from, std::size_t to);
std::vector<int> oneTo(int count);

// Every text and line at least the book's margin (half an inch or more) inside the paper,
// and no two texts, nor a text and a line, overlapping.
void expectInsideMarginsWithoutOverlaps(const ClassroomBook& book);

// Problems 1 to count on the worksheet pages and again in the key; the last worksheet page
// holds at least half as many problems as the page before it.
void expectNumberedInOrderAndSpread(const ClassroomBook& book, int count);

// On every worksheet page the same room after each row of problems (the last row's reaching to
// the bottom margin), within a few points, and never less than the row's work needs: a line a
// digit of a long multiplication's multiplier and one for the sum, a line a digit of a long
// division's quotient (two at least), two for fractions, one for anything else; a line is
// taken as 16 pt, a child's handwriting.
void expectEvenRoomThatHoldsTheWork(const ClassroomBook& book, const SheetContent& content);

// While problems spill onto another page, no page leaves a column empty: only the last page
// may have a short row, and a page of several columns spreads them to the right margin.
void expectNoColumnLeftEmpty(const ClassroomBook& book);

// The classroom PDF of the content read back with pdftotext -raw: each problem's number
// followed by its operands (and "=" for fractions), in order, then after "Answer key" each
// number followed by its answer, denominator and "R" remainder; every number, sign, operator
// and word as the language writes them, a division's in the order of its country's layout.
void expectReadsBackProblemByProblem(const SheetContent& content, const std::string& pdf,
                                     Language language = Language::English);

// Every text in the catalogues' template (po/tabulon.pot), in English; a plural's two forms.
struct CatalogueText {
  std::string singular;
  std::string plural;  // empty for a text without plural forms
};
std::vector<CatalogueText> catalogueTexts();
// The texts the code marks for translation now, extracted afresh (po/update-pot); empty when
// xgettext cannot run.
std::vector<CatalogueText> textsInTheCode();
// A text in the language, for a count where it has plural forms.
std::string translated(Language language, const CatalogueText& text, unsigned long count);

// Words of the English texts that no text of the language's catalogue uses: none of them may
// be left on a page in that language. Placeholders and punctuation are left out.
std::vector<std::string> englishOnlyWords(Language language);

// Every word pdftotext reads from the PDF: what a reader can copy.
std::vector<std::string> rawPdfWords(const std::string& pdf);

}  // namespace tabulon::testing
