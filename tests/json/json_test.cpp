#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace platform::json {
namespace {

using namespace std::string_literals;

// What a text reads as: its kind and its text form, or no value.
struct Reading {
  Kind kind;
  std::u16string text;
};

std::optional<Reading> Read(std::u16string_view text) {
  const std::optional<Value> value = Parse(text);
  if (!value) return std::nullopt;
  return Reading{value->kind(), AsText(*value)};
}

struct ParseCase {
  std::u16string text;
  std::optional<Reading> expected;  // nullopt: no value
};

// Prints a UTF-16 text as \x-escaped ASCII for failure messages.
std::string Show(std::u16string_view text) {
  std::string shown;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      char hex[12];
      std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(c));
      shown += hex;
    }
  }
  return shown;
}

void ExpectReadings(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    const std::optional<Reading> got = Read(c.text);
    SCOPED_TRACE(Show(c.text));
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << (got ? Show(got->text) : "no value");
    if (!got) continue;
    EXPECT_EQ(got->kind, c.expected->kind);
    EXPECT_EQ(Show(got->text), Show(c.expected->text));
  }
}

constexpr Kind kObject = Kind::kObject;
constexpr Kind kArray = Kind::kArray;
constexpr Kind kString = Kind::kString;

TEST(JsonParseTest, LenientSyntax) {
  ExpectReadings({
      {u"{\"a\":1}", Reading{kObject, u"{\"a\":1}"}},
      {u" \t\r\n{ \"a\" : [ 1 , 2 ] } ", Reading{kObject, u"{\"a\":[1,2]}"}},
      // Comments wherever blanks may stand.
      {u"// head\n{/* a */\"a\"/* b */:/* c */1// d\n,\"b\":2/**/}",
       Reading{kObject, u"{\"a\":1,\"b\":2}"}},
      {u"[1 // to the end of the line\r,2]", Reading{kArray, u"[1,2]"}},
      // Single quotes, names without quotes, one trailing comma.
      {u"{'a':'it''s'}", std::nullopt},
      {u"{'a':'say \"hi\"'}", Reading{kObject, u"{\"a\":\"say \\\"hi\\\"\"}"}},
      {u"{abc_1:1, $x :2}", Reading{kObject, u"{\"abc_1\":1,\"$x\":2}"}},
      {u"[1,2,]", Reading{kArray, u"[1,2]"}},
      {u"{\"a\":1 ,\n}", Reading{kObject, u"{\"a\":1}"}},
      {u"[1,,]", std::nullopt},
      {u"[,]", std::nullopt},
      {u"[,1]", std::nullopt},
      {u"{,}", std::nullopt},
      // Bare words give strings, up to "," or a closing bracket.
      {u"[abc , d e ]", Reading{kArray, u"[\"abc\",\"d e\"]"}},
      {u"{\"a\": hello world}", Reading{kObject, u"{\"a\":\"hello world\"}"}},
      {u"[+1,.5,NaN]", Reading{kArray, u"[\"+1\",\".5\",\"NaN\"]"}},
      // Words match as they stand, in lower case.
      {u"[true,false,null]", Reading{kArray, u"[true,false,null]"}},
      {u"[True]", Reading{kArray, u"[\"True\"]"}},
      // A run that merely begins with a word is a bare word.
      {u"[trueish,nullable , false_x]", Reading{kArray, u"[\"trueish\",\"nullable\",\"false_x\"]"}},
      {u"{\"a\":true x,\"b\":null/**/}", Reading{kObject, u"{\"a\":\"true x\",\"b\":null}"}},
      {u"[ true /* c */ , false\n]", Reading{kArray, u"[true,false]"}},
      {u"{\"nick\":nullable}", Reading{kObject, u"{\"nick\":\"nullable\"}"}},
      // Empty containers, nested.
      {u"{\"a\":{},\"b\":[]}", Reading{kObject, u"{\"a\":{},\"b\":[]}"}},
      // Whatever follows the top value is not read.
      {u"{\"a\":1} trailing ] garbage", Reading{kObject, u"{\"a\":1}"}},
      {u"{\"a\":1}}]}", Reading{kObject, u"{\"a\":1}"}},
  });
}

TEST(JsonParseTest, BrokenTextsGiveNoValue) {
  ExpectReadings({
      {u"{\"a\":1", std::nullopt},
      {u"[1", std::nullopt},
      {u"[1 2]", std::nullopt},
      {u"\"abc", std::nullopt},
      {u"{\"a\" 1}", std::nullopt},
      {u"{\"a\":1 \"b\":2}", std::nullopt},
      {u"[1}", std::nullopt},
      {u"{\"a\":1]", std::nullopt},
      {u"{\"a\":}", std::nullopt},
      {u"{:1}", std::nullopt},
      {u"[\"\\u12\"]", std::nullopt},
      {u"[\"\\xG0\"]", std::nullopt},
      {u"[\"abc\\", std::nullopt},
      {u"[1] /* a comment never closed", Reading{kArray, u"[1]"}},
      {u"[1 /* a comment never closed", std::nullopt},
      {u"/* a comment never closed", std::nullopt},
      // Runs of number characters that are no number.
      {u"[-]", std::nullopt},
      {u"[1.]", std::nullopt},
      {u"[1e]", std::nullopt},
      {u"[1e+]", std::nullopt},
      {u"[1-2]", std::nullopt},
      {u"-", std::nullopt},
  });
}

TEST(JsonParseTest, TopValueThatIsNoObject) {
  ExpectReadings({
      {u"", Reading{kString, u""}},
      {u"}]}", Reading{kString, u"}]}"}},
      {u" /* c */ abc def ", Reading{kString, u"abc def "}},
      {u"jsonp_reviews_list({\"a\":1}}]}", Reading{kString, u"jsonp_reviews_list({\"a\":1}}]}"}},
      {u"[1,{\"a\":[]}]", Reading{kArray, u"[1,{\"a\":[]}]"}},
      {u" 42 ", Reading{Kind::kInteger, u"42"}},
      {u"-0.5", Reading{Kind::kFixed, u"-0.5"}},
      {u"'single'", Reading{kString, u"single"}},
      {u"\"double\" more", Reading{kString, u"double"}},
      {u"true", Reading{Kind::kBoolean, u"true"}},
      {u"false", Reading{Kind::kBoolean, u"false"}},
      {u"null", Reading{Kind::kNull, u"null"}},
      {u"nul", Reading{kString, u"nul"}},
      {u"trueish", Reading{kString, u"trueish"}},
      {u"null x", Reading{kString, u"null x"}},
      {u"true}]}", Reading{Kind::kBoolean, u"true"}},
  });
}

TEST(JsonParseTest, EscapesAndUnitZero) {
  ExpectReadings({
      {u"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", Reading{kString, u"\"\\/\b\f\n\r\t"}},
      {u"\"\\x41\\x4a\\q\\'\\ \"", Reading{kString, u"AJq' "}},
      {u"'\\u4e2d\\u6587'", Reading{kString, u"中文"}},
      // A pair of escapes gives the pair's two units; a lone surrogate stays.
      {u"\"\\ud834\\udd1e\"", Reading{kString, u"\xD834\xDD1E"}},
      {u"\"\\udd1e-\\ud834\"", Reading{kString, u"\xDD1E-\xD834"}},
      {u"\"a\\u0000b\"", Reading{kString, u"a\0b"s}},
      // The text ends at its first unit 0.
      {u"ab\0cd"s, Reading{kString, u"ab"}},
      {u"{\"a\":1}\0{"s, Reading{kObject, u"{\"a\":1}"}},
      {u"{\"a\":\"x\0\"}"s, std::nullopt},
      {u"\0{\"a\":1}"s, Reading{kString, u""}},
  });
}

// Strings and texts are scanned several units at a time: an escape, a closing
// quote or a unit 0 is found at every place of a block and across blocks.
TEST(JsonParseTest, EscapesQuotesAndUnitZeroAnywhereInLongTexts) {
  for (std::size_t length = 1; length <= 40; ++length) {
    for (std::size_t place = 0; place < length; ++place) {
      std::u16string letters(length, u'a');
      std::u16string expected = letters;
      expected[place] = u'"';
      std::u16string escaped = letters;
      escaped.replace(place, 1, u"\\\"");
      ExpectReadings({
          {u"\"" + escaped + u"\"", Reading{kString, expected}},
          {u"\"" + letters.substr(0, place) + u"\"", Reading{kString, letters.substr(0, place)}},
      });
      std::u16string cut = u"\"" + letters + u"\"";
      cut[place + 1] = u'\0';
      ExpectReadings({{cut, std::nullopt}});  // the string never closes
    }
  }
}

TEST(JsonParseTest, LaterDuplicateReplacesTheValueInPlace) {
  ExpectReadings({
      {u"{\"a\":1,\"a\":2}", Reading{kObject, u"{\"a\":2}"}},
      {u"{\"a\":1,\"b\":2,\"a\":{\"c\":3},\"b\":4,\"a\":5}",
       Reading{kObject, u"{\"a\":5,\"b\":4}"}},
      {u"{a:1,'a':2,\"A\":3}", Reading{kObject, u"{\"a\":2,\"A\":3}"}},
      // Same length, same first, middle and last unit, different names.
      {u"{\"axbxc\":1,\"aybyc\":2,\"axbxc\":3}", Reading{kObject, u"{\"axbxc\":3,\"aybyc\":2}"}},
  });
  // An object too large to compare pairwise: names 0..99, then 0..49 again.
  std::u16string text = u"{";
  for (int i = 0; i < 150; ++i) {
    const std::string number = std::to_string(i % 100);
    const std::string member = "\"" + number + "\":" + std::to_string(i) + ",";
    text.append(member.begin(), member.end());
  }
  text += u"}";
  const std::optional<Value> value = Parse(text);
  ASSERT_TRUE(value);
  const auto& members = *value->get_if<Value::Object>();
  ASSERT_EQ(members.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    const std::string name = std::to_string(i);
    EXPECT_EQ(members[static_cast<std::size_t>(i)].name, std::u16string(name.begin(), name.end()));
    EXPECT_EQ(AsInteger(members[static_cast<std::size_t>(i)].value), i < 50 ? i + 100 : i);
  }
}

// `count` nested arrays around `inner`.
std::u16string Nested(int count, std::u16string_view inner) {
  return std::u16string(static_cast<std::size_t>(count), u'[') + std::u16string(inner) +
         std::u16string(static_cast<std::size_t>(count), u']');
}

TEST(JsonParseTest, LevelThirtyOneIsTheDeepest) {
  EXPECT_TRUE(Parse(Nested(32, u"")));      // the innermost array at level 31
  EXPECT_FALSE(Parse(Nested(33, u"")));     // ... at level 32
  EXPECT_TRUE(Parse(Nested(31, u"1")));     // the number at level 31
  EXPECT_FALSE(Parse(Nested(32, u"1")));    // ... at level 32
  EXPECT_FALSE(Parse(Nested(32, u"abc")));  // a bare word too
  // Objects count as arrays do, also in a member nobody reads.
  std::u16string deep = u"{\"maxPage\":1,\"x\":" + Nested(30, u"{\"y\":1}") + u"}";
  EXPECT_FALSE(Parse(deep));
  deep = u"{\"maxPage\":1,\"x\":" + Nested(30, u"{}") + u"}";
  EXPECT_TRUE(Parse(deep));
}

TEST(JsonParseTest, DeepNestingEndsWithoutValue) {
  EXPECT_FALSE(Parse(std::u16string(100000, u'[')));
  EXPECT_FALSE(Parse(Nested(100000, u"")));
  std::u16string objects;
  for (int i = 0; i < 100000; ++i) objects += u"{a:";
  EXPECT_FALSE(Parse(objects));
}

struct NumberCase {
  std::u16string text;
  Kind kind;
  std::u16string as_text;
  std::optional<std::int64_t> as_integer;  // nullopt: out of the 64-bit range
};

TEST(JsonNumberTest, KindsTextsAndIntegers) {
  const NumberCase cases[] = {
      {u"0", Kind::kInteger, u"0", 0},
      {u"-0", Kind::kInteger, u"0", 0},
      {u"-12", Kind::kInteger, u"-12", -12},
      {u"007", Kind::kInteger, u"7", 7},
      {u"4294967301", Kind::kInteger, u"4294967301", 4294967301},
      {u"9223372036854775807", Kind::kInteger, u"9223372036854775807", INT64_MAX},
      {u"-9223372036854775808", Kind::kInteger, u"-9223372036854775808", INT64_MIN},
      // Up to four decimals: fixed-point, exact; a half rounds to even.
      {u"12.5", Kind::kFixed, u"12.5", 12},
      {u"12.50", Kind::kFixed, u"12.5", 12},
      {u"3.0", Kind::kFixed, u"3", 3},
      {u"5.0", Kind::kFixed, u"5", 5},
      {u"-0.25", Kind::kFixed, u"-0.25", 0},
      {u"0.0001", Kind::kFixed, u"0.0001", 0},
      {u"-0.0", Kind::kFixed, u"0", 0},
      {u"2.5", Kind::kFixed, u"2.5", 2},
      {u"3.5", Kind::kFixed, u"3.5", 4},
      {u"-2.5", Kind::kFixed, u"-2.5", -2},
      {u"-3.5", Kind::kFixed, u"-3.5", -4},
      {u"2.5001", Kind::kFixed, u"2.5001", 3},
      {u"-2.4999", Kind::kFixed, u"-2.4999", -2},
      {u"922337203685477.5807", Kind::kFixed, u"922337203685477.5807", 922337203685478},
      // More than four decimals or an exponent: double, 15 significant digits.
      {u"1.234567", Kind::kDouble, u"1.234567", 1},
      {u"0.000015", Kind::kDouble, u"1.5E-5", 0},
      {u"1e20", Kind::kDouble, u"1E20", std::nullopt},
      {u"1E+20", Kind::kDouble, u"1E20", std::nullopt},
      {u"1e5", Kind::kDouble, u"100000", 100000},
      {u"0.0001234", Kind::kDouble, u"0.0001234", 0},
      {u"1e-4", Kind::kDouble, u"0.0001", 0},
      {u"-9.99999e-5", Kind::kDouble, u"-9.99999E-5", 0},
      {u"1e15", Kind::kDouble, u"1E15", 1000000000000000},
      {u"999999999999999e0", Kind::kDouble, u"999999999999999", 999999999999999},
      {u"9999999999999999e0", Kind::kDouble, u"1E16", 10000000000000000},
      {u"0.1e1", Kind::kDouble, u"1", 1},
      {u"123.456789", Kind::kDouble, u"123.456789", 123},
      {u"-1.5e300", Kind::kDouble, u"-1.5E300", std::nullopt},
      {u"2.5e0", Kind::kDouble, u"2.5", 2},
      {u"3.5e0", Kind::kDouble, u"3.5", 4},
      {u"-2.5e0", Kind::kDouble, u"-2.5", -2},
      {u"0e5", Kind::kDouble, u"0", 0},
      {u"-0e5", Kind::kDouble, u"0", 0},
      {u"0.30000000000000004e0", Kind::kDouble, u"0.3", 0},
      // Beyond the range of its kind: the nearest double.
      {u"9223372036854775808", Kind::kDouble, u"9.22337203685478E18", std::nullopt},
      {u"-9223372036854775809", Kind::kDouble, u"-9.22337203685478E18", INT64_MIN},
      {u"922337203685477.5808", Kind::kDouble, u"922337203685478", 922337203685478},
      {u"1e400", Kind::kDouble, u"INF", std::nullopt},
      {u"-1e400", Kind::kDouble, u"-INF", std::nullopt},
      {u"1e-400", Kind::kDouble, u"0", 0},
      {u"9223372036854774784e0", Kind::kDouble, u"9.22337203685477E18", 9223372036854774784},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(Show(c.text));
    const std::optional<Value> value = Parse(c.text);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->kind(), c.kind);
    EXPECT_EQ(Show(AsText(*value)), Show(c.as_text));
    EXPECT_EQ(AsInteger(*value), c.as_integer);
  }
}

TEST(JsonIntegerTest, StringsReadAsWholeIntegers) {
  const std::pair<std::u16string, std::int64_t> cases[] = {
      {u"5", 5},
      {u"  7", 7},
      {u"7 ", 0},
      {u"", 0},
      {u" ", 0},
      {u"+5", 5},
      {u"-5", -5},
      {u"+-5", 0},
      {u"- 5", 0},
      {u"\t5", 0},
      {u"5a", 0},
      {u"1.0", 0},
      {u"0x1F", 31},
      {u"0XfF", 255},
      {u"$ff", 255},
      {u"-0x10", -16},
      {u"0x", 0},
      {u"$", 0},
      {u"0xG", 0},
      {u"9223372036854775807", INT64_MAX},
      {u"9223372036854775808", 0},
      {u"-9223372036854775808", INT64_MIN},
      {u"0x7FFFFFFFFFFFFFFF", INT64_MAX},
      {u"0xFFFFFFFFFFFFFFFF", 0},
      {u"４", 0},  // a full-width digit is no digit
  };
  for (const auto& [text, integer] : cases) {
    SCOPED_TRACE(Show(text));
    EXPECT_EQ(WholeInteger(text), integer);
    EXPECT_EQ(AsInteger(Value(text)), integer);
  }
}

TEST(JsonIntegerTest, OtherKinds) {
  EXPECT_EQ(AsInteger(Value(true)), 1);
  EXPECT_EQ(AsInteger(Value(false)), 0);
  EXPECT_EQ(AsInteger(Value(nullptr)), 0);
  EXPECT_EQ(AsInteger(*Parse(u"{\"a\":5}")), 0);
  EXPECT_EQ(AsInteger(*Parse(u"[5]")), 0);
}

TEST(JsonTextTest, CompactFormHasThreeEscapesAndNoBlanks) {
  ExpectReadings({
      {u"{ \"nick\" : \"中\\\"\\\\/\\n\\u0000\" }",
       Reading{kObject, u"{\"nick\":\"中\\\"\\\\/\n\\u0000\"}"}},
      {u"{\"a\\\"b\":[1, 2.5, 1e20, true, null, {}, [], \"x\"]}",
       Reading{kObject, u"{\"a\\\"b\":[1,2.5,1E20,true,null,{},[],\"x\"]}"}},
      {u"[\"\\ud800\"]", Reading{kArray, u"[\"\xD800\"]"}},
  });
}

TEST(JsonSelectionTest, KeepsWhatItNamesAndRefusesWhatTheWholeParseRefuses) {
  static constexpr Selection::Kept kInner[] = {{u"b"}};
  static constexpr Selection kInnerSelection{kInner};
  static constexpr Selection::Kept kTop[] = {{u"a"}, {u"list", &kInnerSelection}};
  const Selection keep{kTop};
  const struct {
    std::u16string text;
    std::optional<std::u16string> kept;  // nullopt: no value
  } cases[] = {
      {u"{\"a\":1,\"x\":{\"y\":[1,'s',\"\\u0041\",bare]},"
       u"\"list\":[{\"b\":{\"c\":2},\"d\":3},7,[{\"b\":1,\"e\":2}]]}",
       u"{\"a\":1,\"list\":[{\"b\":{\"c\":2}},7,[{\"b\":1}]]}"},
      // A later member of a kept name replaces the value in the first one's place.
      {u"{\"list\":[],\"a\":1,\"z\":0,\"list\":[{\"b\":2}]}", u"{\"list\":[{\"b\":2}],\"a\":1}"},
      // What is left out is still read: its faults refuse the text.
      {u"{\"a\":1,\"x\":\"\\u00G0\"}", std::nullopt},
      {u"{\"a\":1,\"x\":[1,,2]}", std::nullopt},
      {u"{\"a\":1,\"x\":-}", std::nullopt},
      {u"{\"a\":1,\"x\":\"\\x4\"}", std::nullopt},
      {u"{\"a\":1,\"x\":\"ab\\", std::nullopt},
      // Escapes in names and in strings left out are resolved as anywhere else.
      {u"{\"\\u0061\":5,\"x\":\"q\\\"}\",\"x\\ty\":'\\x41'}", u"{\"a\":5}"},
      {u"{\"a\":1,\"x\":1 /* never closed}", std::nullopt},
      {u"{\"a\":1,\"x\":" + Nested(31, u"") + u"}", u"{\"a\":1}"},
      {u"{\"a\":1,\"x\":" + Nested(32, u"") + u"}", std::nullopt},
      // Values that are not objects are kept whole; an array's elements are
      // read under the selection.
      {u"[{\"a\":1,\"q\":2},3]", u"[{\"a\":1},3]"},
      {u"'text'", u"text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.text));
    const std::optional<Value> whole = Parse(c.text);
    const std::optional<Value> kept = Parse(c.text, keep);
    EXPECT_EQ(kept.has_value(), whole.has_value());
    EXPECT_EQ(kept ? std::optional(AsText(*kept)) : std::nullopt, c.kept);
  }
}

TEST(JsonLookupTest, DottedPaths) {
  const std::optional<Value> page =
      Parse(u"{\"user\":{\"nick\":\"abc\",\"rank\":null,\"a.b\":1},\"s\":\"x\",\"n\":[{\"k\":1}]}");
  ASSERT_TRUE(page);
  const Value* nick = Lookup(*page, u"user.nick");
  ASSERT_NE(nick, nullptr);
  EXPECT_EQ(AsText(*nick), u"abc");
  // A member whose value is null is found.
  const Value* rank = Lookup(*page, u"user.rank");
  ASSERT_NE(rank, nullptr);
  EXPECT_EQ(rank->kind(), Kind::kNull);
  EXPECT_EQ(AsText(*rank), u"null");
  EXPECT_EQ(Lookup(*page, u"user"), page->Find(u"user"));
  // No member, wrong case, a step into a string or an array, a name with a dot.
  EXPECT_EQ(Lookup(*page, u"user.userId"), nullptr);
  EXPECT_EQ(Lookup(*page, u"User.nick"), nullptr);
  EXPECT_EQ(Lookup(*page, u"user.nick "), nullptr);
  EXPECT_EQ(Lookup(*page, u"s.length"), nullptr);
  EXPECT_EQ(Lookup(*page, u"n.k"), nullptr);
  EXPECT_EQ(Lookup(*page, u"n.0"), nullptr);
  EXPECT_EQ(Lookup(*page, u"user.a.b"), nullptr);
  EXPECT_EQ(Lookup(*Parse(u"12"), u"maxPage"), nullptr);
}

TEST(JsonArrayTest, ElementsInTextOrder) {
  const std::optional<Value> value = Parse(u"[3,'b',[]]");
  ASSERT_TRUE(value);
  const Value::Array* array = AsArray(*value);
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->size(), 3u);
  EXPECT_EQ(AsInteger((*array)[0]), 3);
  EXPECT_EQ(AsText((*array)[1]), u"b");
  EXPECT_EQ(AsArray((*array)[2])->size(), 0u);
  EXPECT_EQ(AsArray(*Parse(u"{}")), nullptr);
  EXPECT_EQ(AsArray(*Parse(u"'[1]'")), nullptr);
}

}  // namespace
}  // namespace platform::json
