/*
 * Expands line templates for one continuing player and one departed player through parseTemplate,
 * lineRoom and expandTemplate, as the helper does. The test checks each directive, literal text
 * and stray '%' signs, padding and cutting to the set widths, and a template long enough to need a
 * large buffer.
 */
#include "output/template_expansion.h"

#include <gtest/gtest.h>

#include "output/expansion_helpers.h"

namespace rating {
namespace {

// The comparisons hold pointers to the fixture's own records, so they are valid only while this
// Fixture stays where it was built. placeWidth is left at its default.
struct Fixture {
  // Orion continues: column5 310.5 from 329.5, column6 420 from 380,
  // weighted 392.625 from 367.375, column7 7 from 8, column sum 7.5 from 6.5.
  LaterRecord now{3, 2, 1.5f, 1, 310.5f, 420, 7};
  EarlierRecord before{329.5f, 380, 6.5f, 8};
  // Rigel departs: column5 420, column6 380, weighted 390, column7 6.
  EarlierRecord gone{420, 380, 0, 6};
  PlayerComparison line, departed;
  ColumnWidths widths;
  Fixture() {
    line.name = "Orion";
    line.newPlace = 3, line.oldPlace = 1;
    line.newRecord = &now, line.oldRecord = &before;
    departed.departed = true;
    departed.name = "Rigel";
    departed.newPlace = 4, departed.oldPlace = 2;
    departed.oldRecord = &gone;
    widths.nameWidth = 6;
    widths.column5Width = 4, widths.column5ChangeWidth = 5;
    widths.column6Width = 3, widths.column6ChangeWidth = 4;
    widths.weightedWidth = 3, widths.weightedChangeWidth = 4;
    widths.column7Width = 1, widths.column7ChangeWidth = 2;
  }
};

// A departed line shows its current values as 0 and each change as minus the earlier value, e.g.
// %p gives -420. %D%W%S%C and the sum pair print nothing for it. A '%' followed by an unknown
// sign, or at the end of the template, is copied as written, and "%%" gives one '%'.
TEST(TemplateExpansion, EveryDirectiveOnContinuingAndDepartedLines) {
  Fixture f;
  struct Case {
    std::string lineTemplate;
    std::string continuing, departed;
  } cases[] = {
      {"plain text, no directives", "plain text, no directives", "plain text, no directives"},
      {"", "", ""},
      {"%N.", "3.", "4."},
      {"%n", "1", "2"},
      {"%R|", "Orion |", "Rigel |"},
      {"%D%W%S%C", "3211", ""},
      {"%T(%t)", " 7.5(1.0)", "()"},
      {"%P|%p", " 310|  -19", "   0| -420"},
      {"%I|%i", "420|  40", "  0|-380"},
      {"%L|%l", "392|  25", "  0|-390"},
      {"%#|%@", "7|-1", "0|-6"},
      {"%%N", "%3", "%4"},
      {"%x", "%x", "%x"},
      {"abc%", "abc%", "abc%"},
      {"100%", "100%", "100%"},
      {"%s%n%x%d%%", "%s1%x%d%%", "%s2%x%d%%"},
      {"\xA0\t%R", "\xA0\tOrion ", "\xA0\tRigel "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lineTemplate);
    EXPECT_EQ(test::expandLine(c.lineTemplate, f.line, f.widths), c.continuing);
    EXPECT_EQ(test::expandLine(c.lineTemplate, f.departed, f.widths), c.departed);
  }
}

// The place is padded after its digits ("3 ."). A name is padded or cut to nameWidth; a width of 0
// leaves out the name entirely.
TEST(TemplateExpansion, WidthsPadAndANarrowColumnCuts) {
  Fixture f;
  struct Case {
    std::string lineTemplate;
    int placeWidth, nameWidth;
    std::string want;
  } cases[] = {
      {"%N.", 2, 6, "3 ."},
      {"%N.", 1, 6, "3."},
      {"%R|", 30, 30, "Orion" + std::string(25, ' ') + "|"},
      {"%R|", 1, 3, "Ori|"},
      {"%R|", 1, 0, "|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lineTemplate);
    f.widths.placeWidth = c.placeWidth;
    f.widths.nameWidth = c.nameWidth;
    EXPECT_EQ(test::expandLine(c.lineTemplate, f.line, f.widths), c.want);
  }
}

TEST(TemplateExpansion, LongTemplatesAreWrittenWhole) {
  Fixture f;
  std::string lineTemplate;
  for (int i = 0; i < 60; ++i) lineTemplate += "%R";
  // Sixty "%R" at name width 6 give 360 bytes, so lineRoom must reserve space for the whole
  // template and not cut it short.
  EXPECT_EQ(test::expandLine(lineTemplate, f.line, f.widths).size(), 360u);
}

}  // namespace
}  // namespace rating
