#include "codepage/gbk_user_defined.h"

namespace codepage {
namespace {

// One user-defined area: its rows of lead bytes and the second bytes of a row.
struct UserDefinedArea {
  unsigned char lead_first;
  unsigned char lead_last;
  unsigned char second_first;
  unsigned char second_last;
};

// In the order Windows numbers their cells from U+E000 on.
constexpr UserDefinedArea kAreas[] = {
    {0xAA, 0xAF, 0xA1, 0xFE},
    {0xF8, 0xFE, 0xA1, 0xFE},
    {0xA1, 0xA7, 0x40, 0xA0},
};

constexpr char16_t kFirstUnit = u'\uE000';
constexpr unsigned char kNoSecondByte = 0x7F;

}  // namespace

void ForEachGbkUserDefinedCell(
    const std::function<void(unsigned char lead, unsigned char second, char16_t unit)>& cell) {
  char16_t unit = kFirstUnit;
  for (const UserDefinedArea& area : kAreas) {
    for (unsigned lead = area.lead_first; lead <= area.lead_last; ++lead) {
      for (unsigned second = area.second_first; second <= area.second_last; ++second) {
        if (second == kNoSecondByte) continue;
        cell(static_cast<unsigned char>(lead), static_cast<unsigned char>(second), unit++);
      }
    }
  }
}

}  // namespace codepage
