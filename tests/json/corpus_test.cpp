// The public JSONTestSuite parsing corpus: every file that the standard
// accepts reads as the standard reads it (nlohmann::json serves as the
// reference), and no file of the corpus, accepted or not, upsets the reader.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "tests/support/file_bytes.h"

namespace platform::json {
namespace {

namespace fs = std::filesystem;

// Accepted files whose reading differs from the standard's by the reader's
// own rules, with the reason. None does today: numbers with a fraction or an
// exponent become fixed-point or double by the reader's kind rules, which
// ExpectSameReading allows for, and no accepted file holds a unit 0 (where
// the reader stops).
const std::set<std::string> kReadDifferently = {};

// Returns the corpus files whose names begin with `prefix`, sorted; fails the
// test when the corpus folder is missing or holds none.
std::vector<fs::path> CorpusFiles(const std::string& prefix) {
  const fs::path folder = VORMELIS_JSON_TEST_SUITE;
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".json") {
      files.push_back(entry.path());
    }
  }
  EXPECT_FALSE(error) << "cannot read the JSONTestSuite corpus at " << folder << ": "
                      << error.message();
  EXPECT_FALSE(files.empty()) << "no " << prefix << " files in " << folder;
  std::sort(files.begin(), files.end());
  return files;
}

// Returns the UTF-16 form of UTF-8 bytes; a byte that begins no well-formed
// sequence becomes U+FFFD.
std::u16string Utf16(std::string_view utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC2 ? 2
                                              : 0;
    char32_t code = length == 1   ? lead
                    : length == 2 ? lead & 0x1F
                    : length == 3 ? lead & 0x0F
                                  : lead & 0x07;
    bool valid = length != 0 && length <= 4 && i + length <= utf8.size() && lead <= 0xF4;
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += u'\xFFFD';
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
    i += length;
  }
  return out;
}

// Expects `ours` to be what the standard reads `reference` as. Numbers with
// a fraction or an exponent may be fixed-point or double by our kind rules.
void ExpectSameReading(const Value& ours, const nlohmann::json& reference, const std::string& at) {
  SCOPED_TRACE(at);
  switch (reference.type()) {
    case nlohmann::json::value_t::null:
      EXPECT_EQ(ours.kind(), Kind::kNull);
      return;
    case nlohmann::json::value_t::boolean:
      ASSERT_EQ(ours.kind(), Kind::kBoolean);
      EXPECT_EQ(*ours.get_if<bool>(), reference.get<bool>());
      return;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      if (ours.kind() == Kind::kDouble) {  // beyond the 64-bit range
        EXPECT_EQ(*ours.get_if<double>(), reference.get<double>());
        return;
      }
      ASSERT_EQ(ours.kind(), Kind::kInteger);
      EXPECT_EQ(*ours.get_if<std::int64_t>(), reference.get<std::int64_t>());
      return;
    case nlohmann::json::value_t::number_float:
      if (ours.kind() == Kind::kFixed) {
        EXPECT_EQ(ours.get_if<Fixed>()->ten_thousandths,
                  std::llround(reference.get<double>() * kFixedScale));
        return;
      }
      ASSERT_EQ(ours.kind(), Kind::kDouble);
      EXPECT_EQ(*ours.get_if<double>(), reference.get<double>());
      return;
    case nlohmann::json::value_t::string:
      ASSERT_EQ(ours.kind(), Kind::kString);
      EXPECT_EQ(*ours.get_if<std::u16string>(), Utf16(reference.get<std::string>()));
      return;
    case nlohmann::json::value_t::array: {
      const Value::Array* elements = AsArray(ours);
      ASSERT_NE(elements, nullptr);
      ASSERT_EQ(elements->size(), reference.size());
      for (std::size_t i = 0; i < elements->size(); ++i) {
        ExpectSameReading((*elements)[i], reference[i], at + "[" + std::to_string(i) + "]");
      }
      return;
    }
    case nlohmann::json::value_t::object: {
      const Value::Object* members = ours.get_if<Value::Object>();
      ASSERT_NE(members, nullptr);
      ASSERT_EQ(members->size(), reference.size());
      for (const auto& [name, value] : reference.items()) {
        const Value* member = ours.Find(Utf16(name));
        ASSERT_NE(member, nullptr) << "member " << name;
        ExpectSameReading(*member, value, at + "." + name);
      }
      return;
    }
    default:
      FAIL() << "unexpected reference kind";
  }
}

TEST(JsonTestSuiteTest, AcceptedFilesReadAsTheStandardReadsThem) {
  for (const fs::path& file : CorpusFiles("y_")) {
    const std::string name = file.filename().string();
    if (kReadDifferently.count(name) != 0) continue;
    const std::string bytes = tests::support::ReadFileBytes(file);
    const std::optional<Value> ours = Parse(Utf16(bytes));
    ASSERT_TRUE(ours) << name;
    ExpectSameReading(*ours, nlohmann::json::parse(bytes), name);
  }
}

TEST(JsonTestSuiteTest, EveryFileReadsWithoutHarm) {
  std::size_t read = 0;
  for (const char* prefix : {"y_", "n_", "i_"}) {
    for (const fs::path& file : CorpusFiles(prefix)) {
      const std::optional<Value> value = Parse(Utf16(tests::support::ReadFileBytes(file)));
      if (value) (void)AsText(*value);
      ++read;
    }
  }
  EXPECT_GT(read, 0u);
}

}  // namespace
}  // namespace platform::json
