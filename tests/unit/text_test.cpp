#include "settings/text.h"

#include <gtest/gtest.h>

#include "settings/config.h"

namespace vistrel {
namespace {

struct ListCase {
  std::string list;
  std::string delim;
  int16_t n;
  std::string field;
  std::string listAfter;
};

class GetListFieldTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(GetListFieldTest, GivesFieldAndNormalisesList) {
  const ListCase& c = GetParam();
  std::string list = c.list;
  EXPECT_EQ(GetListField(list, c.delim, c.n), c.field);
  EXPECT_EQ(list, c.listAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetListFieldTest,
    ::testing::Values(
        // The default list: fields 1..6, then empty for F + 1, past it, and below 1.
        ListCase{",1,2,3,4,5,6,", ",", 1, "1", ",1,2,3,4,5,6,"},
        ListCase{",1,2,3,4,5,6,", ",", 2, "2", ",1,2,3,4,5,6,"},
        ListCase{",1,2,3,4,5,6,", ",", 6, "6", ",1,2,3,4,5,6,"},
        ListCase{",1,2,3,4,5,6,", ",", 7, "", ",1,2,3,4,5,6,"},
        ListCase{",1,2,3,4,5,6,", ",", 8, "", ",1,2,3,4,5,6,"},
        ListCase{",1,2,3,4,5,6,", ",", 0, "", ",1,2,3,4,5,6,"},
        ListCase{",1,2,3,4,5,6,", ",", -3, "", ",1,2,3,4,5,6,"},
        ListCase{",1,2,3,4,5,6,", ",", 32767, "", ",1,2,3,4,5,6,"},
        // Missing outer delimiters are added to the caller's list.
        ListCase{"1,2,3,4,5,6", ",", 1, "1", ",1,2,3,4,5,6,"},
        ListCase{"1,2,3,4,5,6", ",", 6, "6", ",1,2,3,4,5,6,"},
        ListCase{",7,8", ",", 2, "8", ",7,8,"},
        ListCase{"7,8,", ",", 1, "7", ",7,8,"},
        // Empty lists and empty fields.
        ListCase{",", ",", 1, "", ","},
        ListCase{"", ",", 1, "", ","},
        ListCase{",1,,3,", ",", 2, "", ",1,,3,"},
        ListCase{",1,,3,", ",", 3, "3", ",1,,3,"},
        // Fields keep their blanks and any text.
        ListCase{", 4 ,abc,", ",", 1, " 4 ", ", 4 ,abc,"},
        ListCase{", 4 ,abc,", ",", 2, "abc", ", 4 ,abc,"},
        // A delimiter of several characters, compared exactly.
        ListCase{"a::b::c", "::", 2, "b", "::a::b::c::"},
        ListCase{"::a::b::", "::", 3, "", "::a::b::"},
        ListCase{"a:b", "::", 1, "a:b", "::a:b::"},
        // No delimiter: nothing can be taken and the list stays.
        ListCase{"1,2", "", 1, "", "1,2"}));

TEST(TextToBoolTest, ReadsTrueOnlyForTheTwoWordsInAnyCase) {
  for (const char* t : {"true", "True", "TRUE", "tRuE", "verdadeiro", "Verdadeiro", "VERDADEIRO"})
    EXPECT_TRUE(TextToBool(t)) << t;
  for (const char* t : {"False", "false", "", " true", "true ", "1", "-1", "yes", "T", "verdade",
                        "Wahr", "vrai", "truee", "verdadeiros", "Falso"})
    EXPECT_FALSE(TextToBool(t)) << '"' << t << '"';
}

// What is saved must load back as what it stood for, whatever the system's words.
TEST(SavedBoolTextTest, KeepsTheSystemsWordsOnlyWhereTheyReadBack) {
  struct Case {
    const char* yes;
    const char* no;
    const char* savedTrue;
    const char* savedFalse;
  };
  const Case cases[] = {
      {"True", "False", "True", "False"},
      {"Verdadeiro", "Falso", "Verdadeiro", "Falso"},
      {"TRUE", "Nein", "TRUE", "Nein"},
      {"Wahr", "Falsch", "True", "False"},
      {"Vrai", "Faux", "True", "False"},
      {"", "", "True", "False"},
      // A word for false that would load as true gives way as well.
      {"True", "verdadeiro", "True", "False"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SavedBoolText(c.yes, c.no, true), c.savedTrue) << c.yes;
    EXPECT_EQ(SavedBoolText(c.yes, c.no, false), c.savedFalse) << c.yes;
  }
}

TEST(TextToNumberInRangeTest, AcceptsPlainDigitsWithBlanksAround) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  const Case cases[] = {
      {"1", 1},       {"3", 3},         {" 2 ", 2},       {"02", 2},         {"0000003", 3},
      {"0", {}},      {"4", {}},        {"", {}},         {"   ", {}},       {"-1", {}},
      {"+2", {}},     {"2.0", {}},      {"1,5", {}},      {"2a", {}},        {"a2", {}},
      {"1 2", {}},    {"\t2", {}},      {"&H2", {}},      {"99999999999999999999999", {}},
      {"3000000000000000000000000000001", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToNumberInRange(c.text, 1, 3), c.value) << '"' << c.text << '"';
  EXPECT_EQ(TextToNumberInRange("9", 1, 9), 9);
  EXPECT_EQ(TextToNumberInRange("10", 1, 9), std::nullopt);
}

}  // namespace
}  // namespace vistrel
